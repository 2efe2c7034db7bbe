// A window handle with the everyday operations. It owns nothing, and without a window does nothing.
#pragma once

#include "framework/Platform.h"

#include <span>
#include <string>
#include <type_traits>

[[nodiscard]] constexpr int giWidth(const RECT& rectangle)
{
    return rectangle.right - rectangle.left;
}

[[nodiscard]] constexpr int giHeight(const RECT& rectangle)
{
    return rectangle.bottom - rectangle.top;
}

// Hosts pass window handles as 32-bit numbers.
[[nodiscard]] inline HWND ghWindowFromLong(long handle)
{
    return static_cast<HWND>(LongToHandle(handle));
}

class Window
{
public:
    Window(HWND window = nullptr) noexcept : mhWindow(window) {}

    operator HWND() const noexcept { return mhWindow; }

    // Takes numbers, pointers and handles alike.
    template <class First = int, class Second = int>
    LRESULT mlSend(UINT message, First first = 0, Second second = 0) const
    {
        return mhWindow ? SendMessageW(mhWindow, message, mzAs<WPARAM>(first), mzAs<LPARAM>(second)) : 0;
    }

    [[nodiscard]] Window moItem(int id) const { return GetDlgItem(mhWindow, id); }
    [[nodiscard]] Window moParent() const { return GetParent(mhWindow); }
    [[nodiscard]] LONG_PTR miStyle() const { return GetWindowLongPtrW(mhWindow, GWL_STYLE); }

    [[nodiscard]] std::wstring moGetText() const;
    void mvSetText(const std::wstring& text) const { SetWindowTextW(mhWindow, text.c_str()); }

    // The window's own state, whatever that of its parents.
    [[nodiscard]] bool mbIsShown() const { return (miStyle() & WS_VISIBLE) != 0; }
    [[nodiscard]] bool mbIsEnabled() const { return IsWindowEnabled(mhWindow); }
    void mvShow(bool show = true) const { ShowWindow(mhWindow, show ? SW_SHOWNA : SW_HIDE); }
    void mvEnable(bool enable = true) const { EnableWindow(mhWindow, enable); }
    void mvInvalidate() const;

    // In the parent's client coordinates; on the screen for a top-level window.
    [[nodiscard]] RECT moGetBounds() const;
    [[nodiscard]] RECT moGetClientRect() const;
    void mvMoveTo(int x, int y) const;
    void mvMoveBy(int dx, int dy) const;
    void mvResize(int width, int height) const;
    void mvGrowBy(int dx, int dy) const;

    // Puts the window directly before a sibling: in the tab order, and on the screen.
    void mvPlaceBefore(HWND sibling) const;

    // Opens a menu at the window's top left corner. Gives the index of the chosen item, or -1.
    [[nodiscard]] int miChooseFromMenu(std::span<const std::wstring> items) const;
    [[nodiscard]] int miChooseFromMenu(HMENU menu) const; // whose ids are the indexes plus one

    // Without a caption, a message box is titled like the dialog that it belongs to.
    int miMessageBox(const std::wstring& text, UINT style = MB_OK | MB_ICONEXCLAMATION,
                     std::wstring caption = {}) const;

protected:
    HWND mhWindow;

private:
    template <class Parameter, class Value>
    static Parameter mzAs(Value value)
    {
        if constexpr (std::is_pointer_v<Value> || std::is_null_pointer_v<Value>)
            return reinterpret_cast<Parameter>(value);
        else
            return static_cast<Parameter>(value);
    }
};
