#include "lists/IconStatic.h"

#include <algorithm>

namespace
{
COLORREF giBackgroundColour()
{
    static const bool classicLook = [] {
        OSVERSIONINFOW version{};
        version.dwOSVersionInfoSize = sizeof version;
        return GetVersionExW(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT &&
               version.dwMajorVersion == 5;
    }();
    return classicLook ? GetSysColor(COLOR_BTNFACE) : RGB(241, 245, 251);
}
} // namespace

IconStatic::IconStatic()
{
    mvOnMessage(WM_PAINT, [this](const Message&, const Rest&) {
        PAINTSTRUCT paint;
        OnPaint(BeginPaint(mhWindow, &paint));
        EndPaint(mhWindow, &paint);
        return 0;
    });
}

void IconStatic::mvSetIcon(std::wstring text, HICON icon, SIZE iconSize, int verticalInset, int textX,
                           HFONT font)
{
    moText = std::move(text);
    moIconSize = iconSize;
    mhFont = font;
    miVerticalInset = verticalInset;
    miTextX = textX;
    moImages.mbCreate(iconSize);
    moImages.miAdd(icon);

    const RECT bounds = moGetBounds();
    if (mhWindow)
        InvalidateRect(moParent(), &bounds, TRUE);
    mvInvalidate();
}

RECT IconStatic::moGetIconRect() const
{
    const int bottom = moGetClientRect().bottom;
    return {0, bottom - moIconSize.cy + std::max(miVerticalInset, 0), moIconSize.cx, bottom};
}

void IconStatic::OnPaint(HDC device) const
{
    const int saved = SaveDC(device);
    RECT area = moGetClientRect();
    SetDCBrushColor(device, giBackgroundColour());
    FillRect(device, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));

    const RECT icon = moGetIconRect();
    if (moImages && ImageList_GetImageCount(moImages) > 0)
        ImageList_Draw(moImages, 0, device, icon.left, icon.top, ILD_NORMAL);

    // Centred on the icon by the height of the window's own font, whichever font draws it.
    const auto length = static_cast<int>(moText.size());
    SIZE extent{};
    SelectObject(device, reinterpret_cast<HFONT>(mlSend(WM_GETFONT)));
    GetTextExtentPoint32W(device, moText.c_str(), length, &extent);
    const int offset = std::max<int>((giHeight(icon) - extent.cy) / 2, 0);

    if (mhFont)
        SelectObject(device, mhFont);
    SetTextAlign(device, TA_BOTTOM);
    SetBkMode(device, TRANSPARENT);
    area.left = miTextX < 0 ? moIconSize.cx + 2 : miTextX;
    ExtTextOutW(device, area.left, area.bottom - offset, ETO_CLIPPED, &area, moText.c_str(), length, nullptr);
    RestoreDC(device, saved);
}
