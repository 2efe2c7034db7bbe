/*
 * Plays a user by sending controls the messages that input would cause and by answering the
 * module's dialogs, message boxes and menus. The static callbacks reach the answers and the queued
 * actions through mpCurrent, so a User must exist while they run. A modal dialog dispatches its
 * thread's messages, which lets the timer act on it while the code that opened it is still
 * blocked. Messages not taken and actions not used fail the test at destruction.
 */
#include "tests/support/User.h"

#include "standins/host/HostResource.h"
#include "tests/support/Image.h"

namespace
{
constexpr wchar_t oSeenMark[] = L"SeenByUser";

void gvExpectUsable(Window control)
{
    EXPECT_TRUE(IsWindowVisible(control) && control.mbIsEnabled()) << "control " << GetDlgCtrlID(control);
}

LRESULT glNotifyParent(Window control, UINT code)
{
    NMHDR header{control, static_cast<UINT_PTR>(GetDlgCtrlID(control)), code};
    return control.moParent().mlSend(WM_NOTIFY, header.idFrom, &header);
}
} // namespace

// The timer fires only when this thread dispatches messages, so it can't call back before
// mpCurrent is set.
User::User() : miTimer(SetTimer(nullptr, 0, 10, mzLookForDialog))
{
    mpCurrent = this;
}

User::~User()
{
    KillTimer(nullptr, miTimer);
    EXPECT_THAT(moMessages, IsEmpty());
    EXPECT_TRUE(moDialogActions.empty());
}

void User::mzSitAt(HMODULE module)
{
    Image(module).mvRedirect("MessageBoxW", reinterpret_cast<void*>(mzMessageBox));
    Image(module).mvRedirect("TrackPopupMenu", reinterpret_cast<void*>(mzTrackPopupMenu));
}

void User::mzClick(Window control)
{
    gvExpectUsable(control);
    control.mlSend(BM_CLICK);
}

void User::mzType(Window edit, const std::wstring& text)
{
    gvExpectUsable(edit);
    // Selects the whole text and replaces it with nothing, so that typing starts in an empty edit.
    edit.mlSend(EM_SETSEL, 0, -1);
    edit.mlSend(EM_REPLACESEL, TRUE, L"");
    // In "a\r\nb" the \r presses Enter and the \n is skipped; a \n on its own types nothing.
    for (const wchar_t character : text)
    {
        // A line ends as the Enter key ends it, with the key and then its character.
        if (character == L'\n')
            continue;
        if (character == L'\r')
            edit.mlSend(WM_KEYDOWN, VK_RETURN, 1);
        edit.mlSend(WM_CHAR, character, 1);
    }
}

void User::mzChoose(Window combo, const std::wstring& item)
{
    gvExpectUsable(combo);
    const Texts items = mzItemsOf(combo);
    const auto found = std::ranges::find(items, item);
    // For an unknown item this fails the test and leaves the function, with the selection as it
    // was.
    ASSERT_NE(found, items.end()) << goEncode(item);
    ComboBox(combo).mvSelect(static_cast<int>(found - items.begin()));
    // Windows sends no CBN_SELCHANGE when code sets the selection, so the parent is told here.
    combo.moParent().mlSend(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                            static_cast<HWND>(combo));
}

void User::mzChooseTab(Window tabs, int index)
{
    gvExpectUsable(tabs);
    // Windows sends neither tab notification when code changes the tab. A nonzero answer to the
    // first is the parent's refusal, and the old tab stays.
    if (glNotifyParent(tabs, TCN_SELCHANGING) != FALSE)
        return;
    TabControl(tabs).mvSelect(index);
    glNotifyParent(tabs, TCN_SELCHANGE);
}

void User::mzClickCell(Window list, int row, int column)
{
    gvExpectUsable(list);
    const RECT cell = ListView(list).moCellRect(row, column, LVIR_LABEL);
    const LPARAM point = MAKELPARAM(cell.left + 3, cell.top + 3);

    // The list waits for the release while it handles the press.
    PostMessageW(list, WM_LBUTTONUP, 0, point);
    list.mlSend(WM_LBUTTONDOWN, MK_LBUTTON, point);
    // Handles what the click has posted, so that its effects are in place on return.
    for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);)
        DispatchMessageW(&message);
}

void User::mzPress(Window dialog, WPARAM key)
{
    // Posted rather than sent, so that IsDialogMessageW sees the key first and can treat Tab,
    // Enter or Escape as dialog navigation. The range of the loop includes the WM_CHAR that
    // TranslateMessage posts.
    PostMessageW(GetFocus(), WM_KEYDOWN, key, 1);
    for (MSG message; PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE);)
    {
        if (!IsDialogMessageW(dialog, &message))
        {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

Texts User::mzItemsOf(Window combo)
{
    Texts items;
    for (int index = 0; index < ComboBox(combo).miCount(); ++index)
        items.push_back(ComboBox(combo).moTextAt(index));
    return items;
}

Texts User::mzTabsOf(Window tabs)
{
    Texts names;
    for (int index = 0; index < TabControl(tabs).miCount(); ++index)
    {
        wchar_t name[MAX_PATH] = {};
        const TCITEMW item{TCIF_TEXT, 0, 0, name, MAX_PATH, 0, 0};
        tabs.mlSend(TCM_GETITEMW, index, &item);
        names.emplace_back(name);
    }
    return names;
}

Texts User::mzRowsOf(Window list)
{
    const ListView view = list;
    Texts rows;
    for (int row = 0; row < view.miCount(); ++row)
    {
        rows.push_back(view.moCellText(row));
        for (int column = 1; column < view.miColumnCount(); ++column)
            rows.back() += L'|' + view.moCellText(row, column);
    }
    return rows;
}

int WINAPI User::mzMessageBox(HWND, const wchar_t* text, const wchar_t*, UINT)
{
    mpCurrent->moMessages.emplace_back(text);
    return mpCurrent->miAnswer;
}

int WINAPI User::mzTrackPopupMenu(HMENU menu, UINT, int, int, int, HWND, const RECT*)
{
    mpCurrent->moLastMenu.clear();
    return mpCurrent->miReadMenu(menu, {});
}

// Gives the id of the chosen item, or 0.
int User::miReadMenu(HMENU menu, const std::wstring& prefix)
{
    int chosen = 0;
    for (int index = 0; index < GetMenuItemCount(menu); ++index)
    {
        wchar_t text[MAX_PATH] = {};
        GetMenuStringW(menu, index, text, MAX_PATH, MF_BYPOSITION);
        // An item Copy in the submenu Edit is listed as Edit\Copy and chosen when moMenuChoice is
        // that path. A submenu without the choice adds 0, and its own title isn't listed.
        if (const HMENU subMenu = GetSubMenu(menu, index))
            chosen += miReadMenu(subMenu, prefix + text + L'\\');
        else if (moLastMenu.emplace_back(prefix + text) == moMenuChoice)
            chosen = static_cast<int>(GetMenuItemID(menu, index));
    }
    return chosen;
}

void CALLBACK User::mzLookForDialog(HWND, UINT, UINT_PTR, DWORD)
{
    const Window dialog = GetActiveWindow();
    // Leaves the queue alone until a shown dialog is active that has no IDC_HOST_PAGES control and
    // hasn't had its action yet.
    if (mpCurrent->moDialogActions.empty() || !dialog.mbIsShown() || dialog.moItem(IDC_HOST_PAGES) ||
        GetPropW(dialog, oSeenMark))
        return;

    // The mark is set and the action taken off the queue before it runs. An action may dispatch
    // messages itself, and the timer would otherwise find the same dialog and start on it again.
    SetPropW(dialog, oSeenMark, static_cast<HWND>(dialog));
    const auto action = std::move(mpCurrent->moDialogActions.front());
    mpCurrent->moDialogActions.pop_front();
    action(dialog);
}
