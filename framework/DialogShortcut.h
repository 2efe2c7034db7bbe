// A shortcut of Alt and a letter that belongs to one window and the windows in it, for as long as the object
// lives. No other window or program sees it, and the letter never reaches the system's menu keys.
#pragma once

#include "framework/Platform.h"

#include <functional>

class DialogShortcut
{
public:
    // The window's dialog manager meets the key before any control could take it for a mnemonic. The key is
    // taken whether or not the action finds anything to do.
    DialogShortcut(HWND window, wchar_t letter, std::function<void()> action);
    DialogShortcut(const DialogShortcut&) = delete;
    DialogShortcut& operator=(const DialogShortcut&) = delete;
    ~DialogShortcut();

private:
    static LRESULT CALLBACK mzFilter(int code, WPARAM, LPARAM message) noexcept;
    [[nodiscard]] bool mbClaims(const MSG& message) const;

    HWND mhWindow;
    wchar_t miLetter;
    std::function<void()> moAction;
};
