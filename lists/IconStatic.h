// A static control that shows an icon and a line of text at its bottom, on a flat background.
#pragma once

#include "framework/SubclassedWindow.h"
#include "util/ImageListXP.h"

class IconStatic : public SubclassedWindow
{
public:
    IconStatic();

    // The icon and the font stay the caller's, and each may be null. A negative inset means none, and a
    // negative text position means just behind the icon.
    void mvSetIcon(std::wstring text, HICON icon, SIZE iconSize, int verticalInset, int textX, HFONT font);

    [[nodiscard]] RECT moGetIconRect() const;

private:
    void OnPaint(HDC device) const;

    ImageListXP moImages;
    std::wstring moText;
    SIZE moIconSize{};
    HFONT mhFont = nullptr;
    int miVerticalInset = -1;
    int miTextX = 0;
};
