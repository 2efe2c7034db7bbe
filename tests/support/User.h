// A user at the keyboard and mouse, played through the messages that real input would cause.
#pragma once

#include "framework/Controls.h"
#include "tests/support/Fixtures.h"

#include <deque>

class User
{
public:
    User();
    User(const User&) = delete;
    User& operator=(const User&) = delete;
    ~User();

    // From now on the module's message boxes and menus are answered without being shown.
    static void mzSitAt(HMODULE module);

    // What to do with the next modal dialog, which the action must close.
    void mvOnNextDialog(std::function<void(Window)> action) { moDialogActions.push_back(std::move(action)); }

    // Each fails the test when the control is hidden or disabled.
    static void mzClick(Window control);
    // In place of what is there; a line break presses Enter.
    static void mzType(Window edit, const std::wstring& text);
    static void mzChoose(Window combo, const std::wstring& item);
    static void mzChooseTab(Window tabs, int index);
    static void mzClickCell(Window list, int row, int column = 0);

    // Sends a key the way of the message loop, to the window that has the focus.
    static void mzPress(Window dialog, WPARAM key);

    [[nodiscard]] static Texts mzItemsOf(Window combo);
    [[nodiscard]] static Texts mzTabsOf(Window tabs);
    [[nodiscard]] static Texts mzRowsOf(Window list); // the cells of each, joined by bars
    [[nodiscard]] static bool mzIsChecked(Window button) { return button.mlSend(BM_GETCHECK) == BST_CHECKED; }

    [[nodiscard]] Texts moTakeMessages() { return std::exchange(moMessages, {}); }

    int miAnswer = IDOK;       // to message boxes
    std::wstring moMenuChoice; // the path of an item, with backslashes
    Texts moLastMenu;          // the paths of all items

private:
    static int WINAPI mzMessageBox(HWND, const wchar_t* text, const wchar_t*, UINT);
    static int WINAPI mzTrackPopupMenu(HMENU menu, UINT, int, int, int, HWND, const RECT*);
    static void CALLBACK mzLookForDialog(HWND, UINT, UINT_PTR, DWORD);
    int miReadMenu(HMENU menu, const std::wstring& prefix);

    static inline User* mpCurrent = nullptr;
    std::deque<std::function<void(Window)>> moDialogActions;
    Texts moMessages; // must all be taken by the end of the test
    UINT_PTR miTimer;
};
