/*
 * Puts a sizing grip into a dialog's bottom right corner and passes presses on it to the dialog.
 * mvCreate makes the window, then takes its size from the visual theme if there is one;
 * mvMoveToCorner has to be called when the dialog's size changes. Painting chooses between three
 * looks: classic lines, the theme's gripper, or dots when the theme cannot draw. The size in
 * miWidth and miHeight is shared by placing and painting.
 */
#include "print/SizeGrip.h"

#include "framework/UserHandles.h"
#include "print/WindowsVersion.h"
#include "res/Resource.h"

#include <uxtheme.h>
#include <vssym32.h>

#include <optional>
#include <utility>

namespace
{
// The status bar's gripper, in its one state.
constexpr int iGripperPart = SP_GRIPPER;
constexpr int iGripperState = 0;

// Older themes had this grey, which the drawn grip replaces by one that shows on them.
constexpr COLORREF iOldShadow = 0x0099A8AC;
constexpr COLORREF iVisibleShadow = 0x00A1B5B8;

bool gbIsOldWindows()
{
    // True up to NT 4 and for 5.0, which is Windows 2000; 5.1 is already new enough.
    const OSVERSIONINFOW version = goWindowsVersion();
    return version.dwPlatformId == VER_PLATFORM_WIN32_NT &&
           (version.dwMajorVersion <= 4 || (version.dwMajorVersion == 5 && version.dwMinorVersion == 0));
}

// The gripper's size in the window's theme; none when the window has no theme or the theme cannot say.
std::optional<SIZE> goMeasureGripper(HWND window, decltype(OpenThemeData)* open,
                                     decltype(CloseThemeData)* close, decltype(GetThemePartSize)* partSize)
{
    const HTHEME theme = open(window, L"STATUS");
    if (!theme)
        return std::nullopt;
    SIZE size{};
    // This stands when no device context is to be had, so that the theme is still closed and no
    // size is given.
    HRESULT measured = E_FAIL;
    if (const HDC device = GetDC(window))
    {
        measured = partSize(theme, device, iGripperPart, iGripperState, nullptr, TS_TRUE, &size);
        ReleaseDC(window, device);
    }
    close(theme);
    return SUCCEEDED(measured) ? std::optional(size) : std::nullopt;
}
} // namespace

SizeGrip::SizeGrip()
{
    // The whole grip reports itself as a bottom right corner, which makes the system show the
    // diagonal cursor and send presses as non-client ones.
    mvOnMessage(WM_NCHITTEST, [](const Message&, const Rest&) -> LRESULT { return HTBOTTOMRIGHT; });
    // The corner shows the sizing cursor, but sizing the grip itself would size nothing: the press becomes one
    // on the dialog's own corner, from which the system sizes the dialog as from its frame.
    mvOnMessage(WM_NCLBUTTONDOWN, [this](const Message& message, const Rest&) -> LRESULT {
        moParent().mlSend(WM_NCLBUTTONDOWN, HTBOTTOMRIGHT, message.miSecond);
        return 0;
    });
    mvOnMessage(WM_PAINT, [this](const Message&, const Rest&) { return OnPaint(), 0; });
}

SizeGrip::~SizeGrip()
{
    if (mhWindow)
        DestroyWindow(mhWindow);
}

void SizeGrip::mvCreate(Window dialog)
{
    const RECT client = dialog.moGetClientRect();
    const HWND grip =
        CreateWindowExW(0, WC_STATICW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, client.right - miWidth,
                        client.bottom - miHeight, miWidth, miHeight, dialog,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_SIZE_GRIP)), nullptr, nullptr);
    // Without a window the grip stays unattached, and mvMoveToCorner and the destructor then do
    // nothing.
    if (!grip)
        return;
    // Attaching comes first, since measuring the theme and resizing need the window's handle.
    mvAttach(grip);
    // The classic look needs both: no usable theme library and an old Windows.
    mbClassic = !mbSizeFromTheme(true) && gbIsOldWindows();
}

void SizeGrip::mvMoveToCorner() const
{
    if (!mhWindow)
        return;
    const RECT client = moParent().moGetClientRect();
    SetWindowPos(mhWindow, nullptr, client.right - miWidth, client.bottom - miHeight, miWidth, miHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

bool SizeGrip::mbSizeFromTheme(bool resize)
{
    // The library is loaded at the first need and kept for painting. The search is limited to the
    // system directory, so a file of that name elsewhere is not picked up.
    if (!mhThemes)
        mhThemes.reset(LoadLibraryExW(L"UxTheme.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
    if (!mhThemes)
        return false;
    // Without resizing, the answer is only whether the library is loaded.
    if (!resize)
        return true;

    auto* open = gpGetExport<decltype(OpenThemeData)>(mhThemes, "OpenThemeData");
    auto* close = gpGetExport<decltype(CloseThemeData)>(mhThemes, "CloseThemeData");
    auto* partSize = gpGetExport<decltype(GetThemePartSize)>(mhThemes, "GetThemePartSize");
    if (!open || !close || !partSize)
    {
        // A library that lacks one of the functions is dropped and counts as no themes.
        mhThemes.reset();
        return false;
    }

    // A theme that cannot be measured leaves the default size, and the result is still true.
    if (const std::optional<SIZE> size = goMeasureGripper(mhWindow, open, close, partSize))
        mvTakeSize(*size);
    return true;
}

void SizeGrip::mvTakeSize(SIZE size)
{
    // A measured 16 by 16 makes a grip of 17 by 16.
    miWidth = size.cx + 1;
    miHeight = size.cy;
    const RECT bounds = moGetBounds();
    // The window only grows here. A smaller size changes just the two members, and mbPaintThemed
    // then draws in the window's bottom right part.
    if (giWidth(bounds) < miWidth || giHeight(bounds) < miHeight)
    {
        SetWindowPos(mhWindow, nullptr, bounds.left, bounds.top, miWidth, miHeight,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        const RECT client = moParent().moGetClientRect();
        // The client size is unchanged; the message makes the dialog run its sizing code again
        // with the larger grip.
        moParent().mlSend(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
        // The bounds are read anew, because the dialog may have moved the grip while handling the
        // message.
        RECT grip = moGetBounds();
        InvalidateRect(moParent(), &grip, TRUE);
        UpdateWindow(moParent());
    }
}

void SizeGrip::OnPaint() const
{
    PAINTSTRUCT paint;
    // BeginPaint validates the window; without it and the matching EndPaint, WM_PAINT would keep
    // coming.
    const HDC device = BeginPaint(mhWindow, &paint);
    const RECT client = moGetClientRect();
    if (mbClassic)
        mzPaintClassic(device, client);
    else if (!mbPaintThemed(device, client))
        mzPaintDots(device, client);
    EndPaint(mhWindow, &paint);
}

bool SizeGrip::mbPaintThemed(HDC device, const RECT& client) const
{
    auto* open = gpGetExport<decltype(OpenThemeData)>(mhThemes, "OpenThemeData");
    auto* close = gpGetExport<decltype(CloseThemeData)>(mhThemes, "CloseThemeData");
    auto* draw = gpGetExport<decltype(DrawThemeBackground)>(mhThemes, "DrawThemeBackground");
    // A missing function and a window without a theme both give null here, and OnPaint falls back
    // to the dots.
    const HTHEME theme = open && close && draw ? open(mhWindow, L"STATUS") : nullptr;
    if (!theme)
        return false;
    const RECT grip{client.right - miWidth, client.bottom - miHeight, client.right, client.bottom};
    const bool drawn = SUCCEEDED(draw(theme, device, iGripperPart, iGripperState, &grip, &client));
    close(theme);
    return drawn;
}

// Three groups of diagonal lines, from the bottom left towards the top right.
void SizeGrip::mzPaintClassic(HDC device, const RECT& client)
{
    // In a client area of 16 by 16, offset 1 runs from 1,14 towards 15,0 and offset 5 from 5,14
    // towards 15,4. Each highlight line has two shadow lines next to it.
    const std::pair<int, std::initializer_list<int>> lines[] = {{COLOR_BTNHIGHLIGHT, {1, 5, 9}},
                                                                {COLOR_BTNSHADOW, {2, 3, 6, 7, 10, 11}}};
    for (const auto& [colour, offsets] : lines)
    {
        const UniquePen pen(CreatePen(PS_SOLID, 1, GetSysColor(colour)));
        const HGDIOBJ previous = SelectObject(device, pen);
        for (const int offset : offsets)
        {
            MoveToEx(device, client.left + offset, client.bottom - 2, nullptr);
            LineTo(device, client.right - 1, client.top + offset - 1);
        }
        // The pen must be out of the device before its owner deletes it at the end of the round.
        SelectObject(device, previous);
    }
}

void SizeGrip::mzPaintDots(HDC device, const RECT& client)
{
    const COLORREF systemShadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF shadow = systemShadow == iOldShadow ? iVisibleShadow : systemShadow;
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    // Six dots form a triangle, four pixels apart: one in the top row, two in the middle, three at
    // the bottom. In 16 by 16 the top one is at 11,3.
    const POINT dots[] = {{client.right - 5, client.bottom - 13}, {client.right - 5, client.bottom - 9},
                          {client.right - 9, client.bottom - 9},  {client.right - 5, client.bottom - 5},
                          {client.right - 9, client.bottom - 5},  {client.right - 13, client.bottom - 5}};
    for (const auto& [x, y] : dots)
    {
        // Each dot is a square of two by two shadow pixels, with three highlight pixels around its
        // lower right corner. For a dot at 11,11 the highlight lies at 12,13, at 13,12 and at
        // 13,13.
        for (const POINT pixel : {POINT{x, y}, {x, y + 1}, {x + 1, y}, {x + 1, y + 1}})
            SetPixel(device, pixel.x, pixel.y, shadow);
        for (const POINT pixel : {POINT{x + 1, y + 2}, {x + 2, y + 1}, {x + 2, y + 2}})
            SetPixel(device, pixel.x, pixel.y, highlight);
    }
}
