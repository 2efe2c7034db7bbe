#include "framework/Window.h"

#include "framework/UserHandles.h"

namespace
{
constexpr UINT iQuietly = SWP_NOZORDER | SWP_NOACTIVATE;
} // namespace

std::wstring Window::moGetText() const
{
    std::wstring text(GetWindowTextLengthW(mhWindow), L'\0');
    text.resize(GetWindowTextW(mhWindow, text.data(), static_cast<int>(text.size()) + 1));
    return text;
}

void Window::mvInvalidate() const
{
    if (mhWindow) // null would repaint the whole screen
        RedrawWindow(mhWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

RECT Window::moGetBounds() const
{
    RECT bounds{};
    GetWindowRect(mhWindow, &bounds);
    if (miStyle() & WS_CHILD)
        MapWindowPoints(nullptr, moParent(), reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

RECT Window::moGetClientRect() const
{
    RECT client{};
    GetClientRect(mhWindow, &client);
    return client;
}

void Window::mvMoveTo(int x, int y) const
{
    SetWindowPos(mhWindow, nullptr, x, y, 0, 0, iQuietly | SWP_NOSIZE);
}

void Window::mvMoveBy(int dx, int dy) const
{
    const RECT bounds = moGetBounds();
    mvMoveTo(bounds.left + dx, bounds.top + dy);
}

void Window::mvResize(int width, int height) const
{
    SetWindowPos(mhWindow, nullptr, 0, 0, width, height, iQuietly | SWP_NOMOVE);
}

void Window::mvGrowBy(int dx, int dy) const
{
    const RECT bounds = moGetBounds();
    mvResize(giWidth(bounds) + dx, giHeight(bounds) + dy);
}

void Window::mvPlaceBefore(HWND sibling) const
{
    SetWindowPos(mhWindow, GetWindow(sibling, GW_HWNDPREV), 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

int Window::miChooseFromMenu(std::span<const std::wstring> items) const
{
    const UniqueMenu menu(CreatePopupMenu());
    for (size_t index = 0; index < items.size(); ++index)
        AppendMenuW(menu.get(), MF_STRING, index + 1, items[index].c_str());
    return miChooseFromMenu(menu.get());
}

int Window::miChooseFromMenu(HMENU menu) const
{
    RECT place{};
    GetWindowRect(mhWindow, &place);
    return TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, place.left, place.top, 0, moParent(), nullptr) -
           1;
}

int Window::miMessageBox(const std::wstring& text, UINT style, std::wstring caption) const
{
    const Window owner = GetAncestor(mhWindow, GA_ROOT);
    if (caption.empty())
        caption = owner.moGetText();
    return MessageBoxW(owner, text.c_str(), caption.c_str(), style);
}
