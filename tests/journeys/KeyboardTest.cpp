#include "tests/journeys/SetupFixture.h"

namespace
{
// A key through the dialog manager, as the message loop hands it on, with the modifiers held down meanwhile.
void gvPress(Window dialog, WPARAM key, std::initializer_list<BYTE> held = {})
{
    BYTE before[256] = {};
    GetKeyboardState(before);
    BYTE during[256] = {};
    std::ranges::copy(before, during);
    for (const BYTE modifier : held)
        during[modifier] = 0x80;
    SetKeyboardState(during);
    User::mzPress(dialog, key);
    SetKeyboardState(before);
}

std::wstring goDescribeFocus()
{
    return L"focus on control " + std::to_wstring(GetDlgCtrlID(GetFocus()));
}

// Puts the text into an edit, tabs in and out of it, both ways, and expects the focus to have moved at each key
// and the text to be as it was.
void gvTabThrough(Window edit, const std::wstring& text)
{
    const int id = GetDlgCtrlID(edit);
    const Window root = GetAncestor(edit, GA_ROOT);
    ASSERT_TRUE(IsWindowVisible(edit) && edit.mbIsEnabled()) << "control " << id;
    edit.mvSetText(text);
    const HWND before = GetNextDlgTabItem(root, edit, TRUE);
    SetFocus(before);
    for (const bool back : {false, true})
    {
        const auto held = back ? std::initializer_list<BYTE>{VK_SHIFT} : std::initializer_list<BYTE>{};
        gvPress(root, VK_TAB, held);
        EXPECT_EQ(GetFocus(), edit) << "in, control " << id << (back ? " back, " : ", ") << goDescribeFocus();
        gvPress(root, VK_TAB, held);
        EXPECT_NE(GetFocus(), edit) << "out, control " << id << (back ? " back" : "");
    }
    // A combo box with images gives the focus to the combo box inside it.
    EXPECT_TRUE(GetFocus() == before || IsChild(before, GetFocus()))
        << "control " << id << ", " << goDescribeFocus();
    EXPECT_TRUE(edit.moGetText() == text) << "control " << id << ": " << goEncode(edit.moGetText());
}

void gvPutOnClipboard(const std::wstring& text)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    wmemcpy(static_cast<wchar_t*>(GlobalLock(memory)), text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

// Ctrl+V in the edit, in place of all its text.
void gvPasteInto(Window edit, const std::wstring& text)
{
    gvPutOnClipboard(text);
    SetFocus(edit);
    edit.mlSend(EM_SETSEL, 0, -1);
    gvPress(GetAncestor(edit, GA_ROOT), 'V', {VK_CONTROL});
}

// An edit, what it is given, and the setting that the task then holds, as mvExpectStored reads it; none for
// an edit whose text the task stores elsewhere.
struct EditRow
{
    int miEdit;
    std::wstring moText;
    std::wstring moStored;
    int miEnabledBy = 0; // a button to click first
};

using EditRows = std::vector<EditRow>;
} // namespace

class KeyboardTest : public SetupTest
{
protected:
    static void mzTabThroughAll(Window dialog, const EditRows& rows)
    {
        for (const EditRow& row : rows)
        {
            if (row.miEnabledBy)
                User::mzClick(dialog.moItem(row.miEnabledBy));
            gvTabThrough(dialog.moItem(row.miEdit), row.moText);
        }
    }

    void mvExpectStoredAll(const EditRows& rows) const
    {
        for (const EditRow& row : rows)
        {
            if (!row.moStored.empty())
                mvExpectStored(row.moStored);
        }
    }

    // In a modal dialog that a button of a set-up page opens, which OK then closes.
    void mvInDialogOf(const wchar_t* page, int button, const std::function<void(Window)>& work)
    {
        moUser.mvOnNextDialog([&](Window dialog) {
            work(dialog);
            User::mzClick(dialog.moItem(IDOK));
        });
        mvEdit(page, [&](Window shown) { User::mzClick(shown.moItem(button)); });
    }

    // A convert task's launch prompt for one part, which shows its output path.
    host::LaunchPrompt moLaunch()
    {
        mpInstance->moVariables = {{L"__type", 1}, {L"FileFormat", 5}, {L"SourceRefs", 2}};
        moStore.moPutFile(L"a.qvnprt", "");
        return {mpAddIn, *mpVault, *mpInstance, {mpVault->moSelect(L"a.qvnprt")}};
    }
};

TEST_F(KeyboardTest, TabMovesOnFromEveryEditOfTheConvertSetUpAndLeavesItsText)
{
    const std::wstring path = LR"(\Out\<Filename>)";
    const EditRows menu = {{IDC_MENU_TEXT, L"Convert it", L""}, {IDC_STATUS_TEXT, L"Converting", L""}};
    const EditRows configurations = {{IDC_CONF_NAME, L"Def*", LR"(NamedConf="Def*")", IDC_CONFS_NAMED}};
    const EditRows assembly = {
        {IDC_ASM_THEME, LR"(\Themes\Asm)", LR"(Asm3DPDFThemePath="\Themes\Asm\theme.xml")"}};
    const EditRows part = {
        {IDC_PART_THEME, LR"(\Themes\Part)", LR"(Part3DPDFThemePath="\Themes\Part\theme.xml")"}};
    const EditRows output = {{IDC_PATH, path, L"OutputPath=\"" + path + L'"'},
                             {IDC_PATH2, path + L"_2", L"OutputPath2=\"" + path + L"_2\""},
                             {IDC_LOG_FOLDER, LR"(\Logs\Mine)", LR"(ErrorLogPath="\Logs\Mine")"}};
    mvEdit(L"Menu Command", [&](Window page) { mzTabThroughAll(page, menu); });
    moVariables[L"FileFormat"] = 5;
    mvEdit(moConversion, [&](Window page) { mzTabThroughAll(mzPanelOf(page), configurations); });
    moVariables[L"FileFormat"] = 1;
    mvEdit(moConversion, [&](Window page) {
        mzTabThroughAll(mzPanelOf(page), assembly);
        User::mzChooseTab(page.moItem(IDC_3D_TABS), 1);
        mzTabThroughAll(mzPanelOf(page), part);
    });
    mvEdit(moOutput, [&](Window page) { mzTabThroughAll(page, output); });

    for (const EditRows* rows : {&configurations, &assembly, &part, &output})
        mvExpectStoredAll(*rows);
    ASSERT_THAT(mpTask->moMenuCommands, SizeIs(1));
    EXPECT_EQ(mpTask->moMenuCommands[0].moMenuText, L"Convert it");
    EXPECT_EQ(mpTask->moMenuCommands[0].moStatusText, L"Converting");
}

TEST_F(KeyboardTest, TabMovesOnFromEveryEditOfTheOptionDialogs)
{
    const std::vector<std::pair<int, EditRows>> formats = {
        {9,
         {{IDC_DXF_MAP, LR"(<VaultPath>\Maps\a.txt)", LR"(MapFilePath="<VaultPath>\Maps\a.txt")",
           IDC_DXF_USE_MAP},
          {IDC_DXF_MERGE_DISTANCE, L"0.25", LR"(Dxf_End_Point_Merging="0.25")", IDC_DXF_MERGE}}},
        {19,
         {{IDC_STL_DEVIATION, L"50.0 %", L"StlCustomDeviation=50.0", IDC_STL_CUSTOM},
          {IDC_STL_ANGLE, L"10.00000000 deg", L"StlCustomAngle=10.0"}}},
    };
    for (const auto& [format, rows] : formats)
    {
        moVariables[L"FileFormat"] = format;
        moUser.mvOnNextDialog([&](Window frame) {
            mzTabThroughAll(mzPanelOf(frame), rows);
            User::mzClick(frame.moItem(IDOK));
        });
        User::mzClick(moOpen().moShowPage(moConversion).moItem(IDC_FORMAT_OPTIONS));
        mvExpectStoredAll(rows);
    }
}

// In the script page and in the dialog that the output page opens for the macro of a convert task.
TEST_F(KeyboardTest, TabMovesOnFromTheMacroAndCtrlTabPutsOneAtTheCaret)
{
    const std::wstring macro = L"Sub main()\r\nEnd Sub\r\n";
    const std::wstring indented = L"Sub main()\r\n\tEnd Sub\r\n";
    const auto tabThroughMacro = [&](Window dialog) {
        const Window box = dialog.moItem(IDC_SCRIPT);
        gvTabThrough(box, macro);
        SetFocus(box);
        box.mlSend(EM_SETSEL, 11, 11); // before "End": the rich edit counts a line break as one character
        gvPress(GetAncestor(box, GA_ROOT), VK_TAB, {VK_CONTROL});
        EXPECT_EQ(GetFocus(), box);
        EXPECT_TRUE(box.moGetText() == indented) << goEncode(box.moGetText());
    };

    moVariables = {{L"__type", 3}};
    mvEdit(L"Script", tabThroughMacro);
    EXPECT_TRUE(moVariables[L"__script"].moAsText() == indented)
        << goEncode(moVariables[L"__script"].moAsText());

    moVariables = {{L"__type", 1}};
    mvInDialogOf(moOutput, IDC_ADVANCED_SCRIPT, tabThroughMacro);
    EXPECT_TRUE(moVariables[L"__script"].moAsText() == indented)
        << goEncode(moVariables[L"__script"].moAsText());
}

TEST_F(KeyboardTest, TabMovesOnFromEveryEditOfThePrintSetUp)
{
    const EditRows printer = {
        {IDC_PRINTER_CHOICES, L"Office\r\nLab", L"__printer_prnamelist=\"Office\r\nLab\"", IDC_PRINTER_ASK}};
    const EditRows paper = {{IDC_SCALE, L"150", L"__printer_scalevalue=150", IDC_SCALE_FIXED}};
    const EditRows margins = [] {
        EditRows rows = {{IDC_MARGIN_TOP, L"1.5", L"__printer_margintop=1.5f", IDC_MARGINS_FIXED},
                         {IDC_MARGIN_BOTTOM, L"2.5", L"__printer_marginbottom=2.5f"},
                         {IDC_MARGIN_LEFT, L"3.5", L"__printer_marginleft=3.5f"},
                         {IDC_MARGIN_RIGHT, L"4.5", L"__printer_marginright=4.5f"}};
        for (const auto& [edit, name, enabledBy] :
             {std::tuple{IDC_HEADER_LEFT, L"headerleft", IDC_HEADER_FIXED},
              {IDC_HEADER_CENTER, L"headercenter", 0},
              {IDC_HEADER_RIGHT, L"headerright", 0},
              {IDC_FOOTER_LEFT, L"footerleft", IDC_FOOTER_FIXED},
              {IDC_FOOTER_CENTER, L"footercenter", 0},
              {IDC_FOOTER_RIGHT, L"footerright", 0}})
            rows.push_back({edit, std::wstring(name) + L"\r\n<Filename>",
                            L"__printer_" + std::wstring(name) + L"=\"" + name + L"\r\n<Filename>\"",
                            enabledBy});
        return rows;
    }();
    const EditRows files = {{IDC_PRINT_LOG_FOLDER, LR"(\Logs\Print)", LR"(ErrorLogPath="\Logs\Print")"}};
    moVariables = {{L"__type", 2}};
    mvEdit(L"Printer", [&](Window page) { mzTabThroughAll(page, printer); });
    mvEdit(L"Paper Size, Scale and Orientation", [&](Window page) { mzTabThroughAll(page, paper); });
    mvEdit(L"Margins", [&](Window page) { mzTabThroughAll(page, margins); });
    mvEdit(L"Files", [&](Window page) { mzTabThroughAll(page, files); });
    for (const EditRows* rows : {&printer, &paper, &margins, &files})
        mvExpectStoredAll(*rows);
}

TEST_F(KeyboardTest, TabMovesOnFromThePathOfTheLaunchPrompt)
{
    host::LaunchPrompt prompt = moLaunch();
    gvTabThrough(prompt.moShowPage(moConversion).moItem(IDC_PATH), LR"(\Out\<Filename>)");
    prompt.mvPressOk();
    EXPECT_EQ(mpInstance->moVariables[L"OutputPath"].moAsText(), LR"(\Out\<Filename>)");
}

// No file or folder name holds a control character; the run would only fail on it later.
TEST_F(KeyboardTest, APathThatHoldsAControlCharacterIsRefusedWithTheFieldsName)
{
    const std::wstring refusal = L" may not hold a tab, a line break or any other control character.";
    struct Row
    {
        int miEdit;
        const wchar_t* mpText;
        const wchar_t* mpVariable;
        const wchar_t* mpField;
    };
    const Row outputs[] = {
        {IDC_PATH, L"\\Out\t<Filename>", L"OutputPath", L"The primary output path"},
        {IDC_PATH2, L"\\Out\x1f<Filename>", L"OutputPath2", L"The secondary output path"},
        {IDC_LOG_FOLDER, L"\\Logs\r\n", L"ErrorLogPath", L"The error logs folder"},
        {IDC_LOG_FOLDER, L"\\Logs\n\\Mine", L"ErrorLogPath", L"The error logs folder"},
    };
    for (const Row& row : outputs)
    {
        auto dialog = moOpen();
        const Window page = dialog.moShowPage(moOutput);
        page.moItem(row.miEdit).mvSetText(row.mpText);
        dialog.mvPressOk();
        EXPECT_TRUE(dialog.mbIsOpen()) << row.mpField;
        EXPECT_EQ(GetFocus(), page.moItem(row.miEdit)) << row.mpField;
        EXPECT_THAT(moUser.moTakeMessages(), ElementsAre(row.mpField + refusal));
        EXPECT_FALSE(moVariables.contains(row.mpVariable)) << row.mpField;
        dialog.mvPressCancel();
    }

    moVariables[L"FileFormat"] = 9;
    moUser.mvOnNextDialog([&](Window frame) {
        const Window options = mzPanelOf(frame);
        User::mzClick(options.moItem(IDC_DXF_USE_MAP));
        options.moItem(IDC_DXF_MAP).mvSetText(L"a\tb.txt");
        User::mzClick(frame.moItem(IDOK));
        EXPECT_TRUE(frame.mbIsShown());
        EXPECT_THAT(moUser.moTakeMessages(), ElementsAre(L"The map file path" + refusal));
        User::mzClick(frame.moItem(IDCANCEL));
    });
    User::mzClick(moOpen().moShowPage(moConversion).moItem(IDC_FORMAT_OPTIONS));
    EXPECT_FALSE(moVariables.contains(L"EnableMapFile"));

    moVariables = {{L"__type", 2}};
    auto dialog = moOpen();
    dialog.moShowPage(L"Files").moItem(IDC_PRINT_LOG_FOLDER).mvSetText(L"\\Logs\n");
    dialog.mvPressOk();
    EXPECT_TRUE(dialog.mbIsOpen());
    EXPECT_THAT(moUser.moTakeMessages(), ElementsAre(L"The error log folder" + refusal));
    EXPECT_FALSE(moVariables.contains(L"ErrorLogPath"));
    dialog.mvPressCancel();
}

// The host keeps its prompt open for the user to mend the path, and the task is not launched with it.
TEST_F(KeyboardTest, ALaunchPromptWhosePathIsRefusedStaysOpenAndStoresNothing)
{
    host::LaunchPrompt prompt = moLaunch();
    const Window page = prompt.moShowPage(moConversion);
    page.moItem(IDC_PATH).mvSetText(L"\\Out\t<Filename>");
    prompt.mvPressOk();
    EXPECT_TRUE(prompt.mbIsOpen());
    EXPECT_THAT(moUser.moTakeMessages(),
                ElementsAre(testing::StartsWith(L"The output file path may not hold")));
    EXPECT_FALSE(mpInstance->moVariables.contains(L"OutputPath"));

    page.moItem(IDC_PATH).mvSetText(LR"(\Out\<Filename>)");
    prompt.mvPressOk();
    EXPECT_FALSE(prompt.mbIsOpen());
    EXPECT_FALSE(prompt.mbCancelled);
    EXPECT_EQ(mpInstance->moVariables[L"OutputPath"].moAsText(), LR"(\Out\<Filename>)");
}

// A one-line edit keeps the first line of a paste, as it does of any text it is given, however long the rest.
TEST_F(KeyboardTest, APastedPathIsStoredAsTheEditShowsIt)
{
    std::wstring lines;
    for (int line = 0; lines.size() < 40'000; ++line)
        lines += LR"(\Out\)" + std::to_wstring(line) + L'\n';

    auto dialog = moOpen();
    const Window path = dialog.moShowPage(moOutput).moItem(IDC_PATH);
    gvPasteInto(path, lines);
    EXPECT_TRUE(path.moGetText() == LR"(\Out\0)") << goEncode(path.moGetText().substr(0, 100));
    dialog.mvPressOk();
    EXPECT_EQ(moVariables[L"OutputPath"].moAsText(), LR"(\Out\0)");

    // What the paste leaves of a tab is refused as a typed one.
    auto prompt = moLaunch();
    gvPasteInto(prompt.moShowPage(moConversion).moItem(IDC_PATH), L"\\Out\t<Filename>\r\n\\Other");
    prompt.mvPressOk();
    EXPECT_TRUE(prompt.mbIsOpen());
    EXPECT_THAT(moUser.moTakeMessages(),
                ElementsAre(testing::StartsWith(L"The output file path may not hold")));
    prompt.mvPressCancel();
}
