// Keeps an edit's text to what the user put there by the keys that mean it: Tab and Shift+Tab move the focus
// on, as they do from any other control, and a paste into one line is taken whole.
//
// A rich edit tells the dialog manager that it wants the Tab key, and some systems' rich edits then move the
// focus and also put a tab in place of the selection that the focus left behind.
#pragma once

#include "framework/SubclassedWindow.h"

#include <string>

class EditKeys final : public SubclassedWindow
{
public:
    EditKeys();

    // For a text of many lines in which a tab means something: Ctrl+Tab puts one at the caret.
    void mvLetCtrlTabInsert() { mbCtrlTabInserts = true; }

    // An edit control of either kind.
    [[nodiscard]] static bool mzIsEdit(HWND window);

private:
    [[nodiscard]] bool mbInsertsTab() const { return mbCtrlTabInserts && GetKeyState(VK_CONTROL) < 0; }
    [[nodiscard]] bool mbIsOneLineRichEdit() const;
    [[nodiscard]] static bool mzIsPasteKey(WPARAM key);
    void mvPaste() const;

    bool mbCtrlTabInserts = false;
};
