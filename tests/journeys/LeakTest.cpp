// Every page and dialog, opened and closed again and again, gives back all it took of the system and the host.
#include "tests/journeys/SetupFixture.h"
#include "util/OutputFormat.h"

namespace
{
// What the process holds of the system and the host.
struct Holdings
{
    DWORD miGdiObjects; // Wine answers 0 for both, and only Windows counts them
    DWORD miUserObjects;
    int miTopLevelWindows;
    int miChildWindows;
    long miHostObjects; // each stand-in holds a lock on the test program

    bool operator==(const Holdings&) const = default;
};

void PrintTo(const Holdings& held, std::ostream* stream)
{
    *stream << "GDI " << held.miGdiObjects << ", USER " << held.miUserObjects << ", windows "
            << held.miTopLevelWindows << " + " << held.miChildWindows << ", host objects "
            << held.miHostObjects;
}

BOOL CALLBACK gbCountChild(HWND, LPARAM count)
{
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

BOOL CALLBACK gbCountOwnWindow(HWND window, LPARAM held)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId())
    {
        auto& holdings = *reinterpret_cast<Holdings*>(held);
        ++holdings.miTopLevelWindows;
        EnumChildWindows(window, gbCountChild, reinterpret_cast<LPARAM>(&holdings.miChildWindows));
    }
    return TRUE;
}

Holdings goTakeStock()
{
    Holdings held{GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS),
                  GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), 0, 0, ModuleLock::mzCount()};
    EnumWindows(gbCountOwnWindow, reinterpret_cast<LPARAM>(&held));
    return held;
}

} // namespace

class LeakTest;

struct Opening
{
    const char* mpName;
    void (LeakTest::*mpOpenAndClose)();
};

class LeakTest : public SetupTest, public testing::WithParamInterface<Opening>
{
public:
    LeakTest()
    {
        moStore.moPutFile(L"a.qvnprt", "");
        mpInstance->moVariables = {
            {L"__type", 1},
            {L"FileFormat", 0},
            {L"__selection_list", LR"(<sels><sel><doc_id>1</doc_id><path>C:\Scratch\Vault\a.qvnprt</path>)"
                                  LR"(<ver>1</ver></sel></sels>)"},
            {L"__output_list", LR"(<sels><sel><doc_id>1</doc_id><path>C:\Scratch\Vault\a.qvnprt</path>)"
                               LR"(<ver>1</ver><extra>D:\a.pdf</extra></sel></sels>)"}};
    }

    void mvVisitConvertPages() { mvVisitPages(1); }
    void mvVisitPrintPages() { mvVisitPages(2); }
    void mvVisitScriptPage() { mvVisitPages(3); }
    void mvCancelScriptDialog() { mvCancelDialogBehind(moOutput, IDC_ADVANCED_SCRIPT); }

    void mvCancelPrintScriptDialog()
    {
        moVariables = {{L"__type", 2}};
        mvCancelDialogBehind(L"Files", IDC_PRINT_SCRIPT);
    }

    template <OutputFormat Format>
    void mvCancelOptions()
    {
        moVariables = {{L"__type", 1}, {L"FileFormat", static_cast<int>(Format)}};
        mvCancelDialogBehind(moConversion, IDC_FORMAT_OPTIONS);
    }

    // Goes through every page of the task's properties and confirms them.
    void mvVisitPages(int type)
    {
        moVariables = {{L"__type", type}};
        auto dialog = moOpen();
        const std::vector<host::Frame::Page> pages = dialog.moGetPages();
        EXPECT_FALSE(pages.empty());
        for (const host::Frame::Page& page : pages)
            dialog.moShowPage(page.moName);
        dialog.mvPressOk();
    }

    // Opens the modal dialog behind a button of a page and cancels it. The pages stay open from the first
    // round on, so that the rounds count only what the dialog takes.
    void mvCancelDialogBehind(const wchar_t* page, int button)
    {
        if (!moProperties)
            moProperties.emplace(mpAddIn, *mpVault, *mpTask);
        moUser.mvOnNextDialog([](Window dialog) { User::mzClick(dialog.moItem(IDCANCEL)); });
        User::mzClick(moProperties->moShowPage(page).moItem(button));
    }

    void mvCancelSelection()
    {
        mpInstance->moVariables[L"__type"] = 3;
        moUser.mvOnNextDialog([](Window dialog) { User::mzClick(dialog.moItem(IDCANCEL)); });
        EXPECT_TRUE(host::LaunchPrompt(mpAddIn, *mpVault, *mpInstance, {}).mbCancelled);
    }

    void mvCancelPrompt()
    {
        host::LaunchPrompt prompt(mpAddIn, *mpVault, *mpInstance, {mpVault->moSelect(L"a.qvnprt")});
        EXPECT_TRUE(prompt.mbIsOpen());
        prompt.mvPressCancel();
    }

    // Both tabs of the print prompt, seen and unseen.
    void mvCancelPrintPrompt()
    {
        mpInstance->moVariables[L"__type"] = 2;
        mpInstance->moVariables[L"__printer_prname"] = L"Office";
        mpInstance->moVariables[L"__printer_showprintdlg"] = true;
        moUser.mvOnNextDialog([](Window prompt) {
            User::mzChooseTab(prompt.moItem(IDC_PROMPT_TABS), 1);
            User::mzChooseTab(prompt.moItem(IDC_PROMPT_TABS), 0);
            User::mzClick(prompt.moItem(IDCANCEL));
        });
        EXPECT_TRUE(
            host::LaunchPrompt(mpAddIn, *mpVault, *mpInstance, {mpVault->moSelect(L"a.qvnprt")}).mbCancelled);
        mpInstance->moVariables[L"__printer_showprintdlg"] = false;
        EXPECT_FALSE(
            host::LaunchPrompt(mpAddIn, *mpVault, *mpInstance, {mpVault->moSelect(L"a.qvnprt")}).mbCancelled);
        mpInstance->moVariables[L"__type"] = 1;
    }

    void mvShowDetails()
    {
        mpInstance->miStatus = TaskStatus::Failed;
        EXPECT_THAT(host::DetailsPane(mpAddIn, *mpVault, *mpInstance).moGetPages(), SizeIs(1));
    }

    void TearDown() override
    {
        if (moProperties)
            moProperties->mvPressCancel();
        moProperties.reset();
    }

    std::optional<host::PropertiesDialog> moProperties;
};

namespace
{
using enum OutputFormat;

const Opening oOpenings[] = {
    {"ConvertPages", &LeakTest::mvVisitConvertPages},
    {"ScriptPage", &LeakTest::mvVisitScriptPage},
    {"ScriptDialog", &LeakTest::mvCancelScriptDialog},
    {"PrintPages", &LeakTest::mvVisitPrintPages},
    {"PrintScriptDialog", &LeakTest::mvCancelPrintScriptDialog},
    {"PdfOptions", &LeakTest::mvCancelOptions<Pdf>},
    {"VistrelOptions", &LeakTest::mvCancelOptions<Vistrel>},
    {"VrmlOptions", &LeakTest::mvCancelOptions<Vrml>},
    {"AcisOptions", &LeakTest::mvCancelOptions<Acis>},
    {"ParasolidOptions", &LeakTest::mvCancelOptions<Parasolid>},
    {"ParasolidBinaryOptions", &LeakTest::mvCancelOptions<ParasolidBinary>},
    {"IgesOptions", &LeakTest::mvCancelOptions<Iges>},
    {"StepOptions", &LeakTest::mvCancelOptions<Step>},
    {"StlOptions", &LeakTest::mvCancelOptions<Stl>},
    {"TifOptions", &LeakTest::mvCancelOptions<Tif>},
    {"PhotoshopOptions", &LeakTest::mvCancelOptions<Photoshop>},
    {"DwgOptions", &LeakTest::mvCancelOptions<Dwg>},
    {"DxfOptions", &LeakTest::mvCancelOptions<Dxf>},
    {"Selection", &LeakTest::mvCancelSelection},
    {"Details", &LeakTest::mvShowDetails},
    {"ConvertPrompt", &LeakTest::mvCancelPrompt},
    {"PrintPrompt", &LeakTest::mvCancelPrintPrompt},
};
} // namespace

// The first openings fill the caches of the system, the host's libraries and the add-in, which then stay.
TEST_P(LeakTest, GivesBackWhatItTakes)
{
    constexpr int iWarmUps = 2;
    constexpr int iRounds = 20;
    for (int round = 0; round < iWarmUps; ++round)
        (this->*GetParam().mpOpenAndClose)();
    const Holdings before = goTakeStock();
    for (int round = 0; round < iRounds; ++round)
        (this->*GetParam().mpOpenAndClose)();
    EXPECT_EQ(goTakeStock(), before);
    EXPECT_THAT(moUser.moTakeMessages(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(, LeakTest, testing::ValuesIn(oOpenings),
                         [](const auto& opening) { return opening.param.mpName; });
