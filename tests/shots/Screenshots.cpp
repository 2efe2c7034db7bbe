// Pictures of every window of the add-in, for the documents and for a look at the layout.
// Run by scripts/screenshots, which names the folder in SCREENSHOTS.
#include "tests/journeys/SetupFixture.h"
#include "tests/support/Image.h"

#include <gdiplus.h>

#include <deque>

namespace
{
// The encoder of Windows' imaging library for PNG files.
constexpr CLSID oPngEncoder = {0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};

void gvLetWindowsPaint()
{
    const DWORD end = GetTickCount() + 150;
    MSG message;
    while (GetTickCount() < end)
    {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(10);
    }
}

// Takes what the screen shows of the window, with its frame, once it has painted on top of all others.
void gvSaveShot(Window window, const std::wstring& name)
{
    static const std::wstring folder = _wgetenv(L"SCREENSHOTS") ? _wgetenv(L"SCREENSHOTS") : L".";
    const HWND root = GetAncestor(window, GA_ROOT);
    SetWindowPos(root, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    RedrawWindow(root, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    gvLetWindowsPaint();

    const RECT bounds = Window(root).moGetBounds();
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP picture = CreateCompatibleBitmap(screen, giWidth(bounds), giHeight(bounds));
    const HGDIOBJ previous = SelectObject(memory, picture);
    BitBlt(memory, 0, 0, giWidth(bounds), giHeight(bounds), screen, bounds.left, bounds.top, SRCCOPY);
    SelectObject(memory, previous);
    {
        Gdiplus::Bitmap image(picture, nullptr);
        EXPECT_EQ(image.Save((folder + L"\\" + name + L".png").c_str(), &oPngEncoder, nullptr), Gdiplus::Ok)
            << name;
    }
    DeleteObject(picture);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    SetWindowPos(root, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The names under which the add-in's next message boxes are shot; what to do once each is answered.
std::deque<std::pair<std::wstring, std::function<void()>>> goBoxShots;

// Shows the box for real, shoots it once it is up and answers it with OK.
int WINAPI giShowAndShootBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT style)
{
    if (goBoxShots.empty())
    {
        ADD_FAILURE() << "An unexpected box: " << goEncode(text);
        return IDOK;
    }
    const auto [name, then] = std::move(goBoxShots.front());
    goBoxShots.pop_front();
    static std::wstring shot;
    shot = name;
    SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR timer, DWORD) {
        KillTimer(nullptr, timer);
        const Window box = GetActiveWindow();
        gvSaveShot(box, shot);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    const int answer = MessageBoxW(owner, text, caption, style);
    if (then)
        then();
    return answer;
}

class Screenshots : public SetupTest
{
protected:
    Screenshots() { Gdiplus::GdiplusStartup(&miToken, &moStartup, nullptr); }
    ~Screenshots() override { Gdiplus::GdiplusShutdown(miToken); }

    // Every page of the task, each shown in turn.
    void mvShootPages(const std::wstring& prefix)
    {
        auto dialog = moOpen();
        for (const auto& page : dialog.moGetPages())
        {
            std::wstring name = page.moName;
            std::erase_if(name, [](wchar_t letter) { return !iswalnum(letter); });
            gvSaveShot(dialog.moShowPage(page.moName), prefix + name);
        }
        dialog.mvPressCancel();
    }

    // The option dialog of a format, opened from the conversion page.
    void mvShootOptions(int format, const std::wstring& name, const std::function<void(Window)>& work = {})
    {
        moVariables[L"FileFormat"] = format;
        moUser.mvOnNextDialog([&](Window frame) {
            gvSaveShot(frame, L"options-" + name);
            if (work)
                work(mzPanelOf(frame));
            frame.mlSend(WM_COMMAND, IDCANCEL);
        });
        auto dialog = moOpen();
        User::mzClick(dialog.moShowPage(moConversion).moItem(IDC_FORMAT_OPTIONS));
        dialog.mvPressCancel();
    }

private:
    Gdiplus::GdiplusStartupInput moStartup;
    ULONG_PTR miToken = 0;
};
} // namespace

TEST_F(Screenshots, ConvertPages)
{
    mvShootPages(L"convert-");
    for (const auto& [format, name] : {std::pair{1, L"3dpdf"}, {9, L"dwg"}, {10, L"vistrel"}, {18, L"step"}})
    {
        moVariables[L"FileFormat"] = format;
        auto dialog = moOpen();
        gvSaveShot(dialog.moShowPage(moConversion), L"convert-ConversionSettings-" + std::wstring(name));
        dialog.mvPressCancel();
    }
}

TEST_F(Screenshots, ScriptPage)
{
    moVariables.erase(L"__type");
    mvShootPages(L"script-");
}

TEST_F(Screenshots, PrintPages)
{
    moVariables[L"__type"] = 2;
    mvShootPages(L"print-");
}

// Both tabs, at the smallest size and enlarged.
TEST_F(Screenshots, PrintPrompt)
{
    moStore.moPutFile(L"p.qvnprt", "configuration = Default");
    moStore.moPutFile(L"a.qvnasm", "reference = p.qvnprt");
    moStore.moPutFile(L"d.qvndrw", "reference = a.qvnasm");
    mpInstance->moVariables = {{L"__type", 2}, {L"__printer_autoselectrefstype", 3}};
    moUser.mvOnNextDialog([](Window prompt) {
        const Window tabs = prompt.moItem(IDC_PROMPT_TABS);
        for (const auto& [grow, size] : {std::pair{0, L"small"}, {200, L"large"}})
        {
            prompt.mvGrowBy(grow, grow);
            for (const auto& [tab, name] : {std::pair{0, L"files"}, {1, L"margins"}})
            {
                User::mzChooseTab(tabs, tab);
                gvSaveShot(prompt, goFormat(L"print-prompt-%s-%s", name, size));
            }
        }
        prompt.mlSend(WM_COMMAND, IDCANCEL);
    });
    host::LaunchPrompt(mpAddIn, *mpVault, *mpInstance, {mpVault->moSelect(L"a.qvnasm")});
}

TEST_F(Screenshots, OptionDialogs)
{
    const std::pair<int, const wchar_t*> formats[] = {
        {3, L"acis"},       {5, L"pdf"},   {6, L"tif"},  {10, L"vistrel"}, {13, L"iges"},
        {17, L"parasolid"}, {18, L"step"}, {19, L"stl"}, {22, L"vrml"},
    };
    for (const auto& [format, name] : formats)
        mvShootOptions(format, name);
    mvShootOptions(9, L"dwg", [](Window options) {
        RECT header{};
        GetWindowRect(options.moItem(IDC_DXF_COLLAPSED), &header);
        SetCursorPos(header.left + 3, header.bottom - 3);
        options.moItem(IDC_DXF_COLLAPSED).mlSend(WM_LBUTTONDOWN);
        gvSaveShot(options, L"options-dwg-expanded");
    });
}

TEST_F(Screenshots, ConvertPrompts)
{
    const std::pair<host::Variables, const wchar_t*> cases[] = {
        {{{L"FileFormat", 0}}, L"format"},
        {{{L"PromptOutput", true}, {L"SourceRefs", 5}}, L"path"},
        {{{L"OutputConfs", 3}, {L"OutputSheets", 3}, {L"FileFormat", 10}}, L"configurations"},
        {{{L"FileFormat", 1}, {L"AsmThemeAndViewsChecks", 13}, {L"PartThemeAndViewsChecks", 13}}, L"3dpdf"},
    };
    moStore.moPutFile(L"a.qvnprt", "");
    moStore.moPutFile(L"b.qvnasm", "");
    for (const auto& [open, name] : cases)
    {
        // Everything else is left to the administrator.
        mpInstance->moVariables = {{L"__type", 1},       {L"FileFormat", 5},  {L"PromptOutput", false},
                                   {L"SourceRefs", 2},   {L"OutputConfs", 2}, {L"FileConfs", 4},
                                   {L"OutputSheets", 2}, {L"FileSheets", 4}};
        for (const auto& [variable, value] : open)
            mpInstance->moVariables[variable] = value;
        host::LaunchPrompt prompt(mpAddIn, *mpVault, *mpInstance,
                                  {mpVault->moSelect(L"a.qvnprt"), mpVault->moSelect(L"b.qvnasm")});
        ASSERT_TRUE(prompt.mbIsOpen()) << name;
        gvSaveShot(prompt, L"prompt-" + std::wstring(name));
        prompt.mvPressCancel();
    }
}

TEST_F(Screenshots, SelectionAndDetails)
{
    moStore.moPutFile(L"a.qvnprt", "");
    moStore.moPutFile(LR"(Sub\b.qvndrw)", "");
    mpInstance->moVariables = {{L"__type", 1}};
    mpVault->moPickFiles = [](HWND, const std::wstring&) { return Texts{L"a.qvnprt", LR"(Sub\b.qvndrw)"}; };
    moUser.mvOnNextDialog([&](Window dialog) {
        User::mzClick(dialog.moItem(IDC_ADD_FILES));
        gvSaveShot(dialog, L"selection");
        dialog.mlSend(WM_COMMAND, IDCANCEL);
    });
    host::LaunchPrompt launch(mpAddIn, *mpVault, *mpInstance, {});

    const auto entry = [](int id, const wchar_t* path, int version, const wchar_t* more) {
        return goFormat(LR"(<sel><doc_id>%d</doc_id><path>C:\Scratch\Vault\%s</path><ver>%d</ver>%s</sel>)", id,
                        path, version, more);
    };
    mpInstance->moVariables[L"__selection_list"] = L"<sels>" +
                                                   entry(2, L"a.qvnprt", 0, L"<extra>Plotter</extra>") +
                                                   entry(3, LR"(Sub\b.qvndrw)", 1, L"") + L"</sels>";
    mpInstance->moVariables[L"__output_list"] =
        L"<sels>" + entry(2, L"a.qvnprt", 1, LR"(<conf>Default</conf><extra>C:\Scratch\Vault\a.pdf</extra>)") +
        L"</sels>";
    for (const auto& [type, status, name] : {std::tuple{1, TaskStatus::Finished, L"converted"},
                                             {2, TaskStatus::Finished, L"printed"},
                                             {3, TaskStatus::Running, L"selected"}})
    {
        mpInstance->moVariables[L"__type"] = type;
        mpInstance->miStatus = status;
        const host::DetailsPane pane(mpAddIn, *mpVault, *mpInstance);
        gvSaveShot(pane.moGetPages().at(0).moWindow, L"details-" + std::wstring(name));
    }
}

// The boxes that tell of options that could not be read or stored.
TEST_F(Screenshots, OptionMessages)
{
    const HMODULE addIn = GetModuleHandleW(host::goAddInFile);
    Image(addIn).mvRedirect("MessageBoxW", reinterpret_cast<void*>(giShowAndShootBox));
    moVariables.insert({{L"AcisOutputAsUnit", L"x"}, {L"TifImageType", L"grey"}, {L"StlOutputAs", L"maybe"}});

    goBoxShots.emplace_back(L"message-options-unread-on-store", nullptr);
    moOpen().mvPressOk();
    for (const auto& [name, value] : {std::pair{L"AcisOutputAsUnit", L"x"}, {L"TifImageType", L"grey"}})
        moVariables[name] = value;

    goBoxShots.emplace_back(L"message-options-unread-in-dialog", [&] {
        moUser.mvOnNextDialog([](Window frame) {
            goBoxShots.emplace_back(L"message-option-not-stored", nullptr);
            const auto failing = goFailCalls(L"Task.SetValue", E_FAIL, L"AcisVersion");
            User::mzClick(frame.moItem(IDOK));
            frame.mlSend(WM_COMMAND, IDCANCEL);
        });
    });
    moVariables[L"FileFormat"] = 3;
    auto dialog = moOpen();
    User::mzClick(dialog.moShowPage(moConversion).moItem(IDC_FORMAT_OPTIONS));
    dialog.mvPressCancel();
    EXPECT_THAT(goBoxShots, IsEmpty());
    User::mzSitAt(addIn);
}
