// The grip in the bottom right corner of a sizable dialog: the theme's, or a drawn one without a theme.
#pragma once

#include "framework/SubclassedWindow.h"
#include "framework/UserHandles.h"

class SizeGrip final : public SubclassedWindow
{
public:
    SizeGrip();
    ~SizeGrip() override;

    // In the corner of the dialog's client area.
    void mvCreate(Window dialog);
    void mvMoveToCorner() const;

private:
    // Whether the themed grip can be drawn. With resize, the grip also takes the theme's size.
    bool mbSizeFromTheme(bool resize);
    // Takes the theme's size of the grip; a window smaller than that grows, and the dialog lays itself out
    // again.
    void mvTakeSize(SIZE size);
    void OnPaint() const;
    [[nodiscard]] bool mbPaintThemed(HDC device, const RECT& client) const;
    static void mzPaintClassic(HDC device, const RECT& client);
    static void mzPaintDots(HDC device, const RECT& client);

    bool mbClassic = true;
    UniqueModule mhThemes;
    int miWidth = 14;
    int miHeight = 14;
};
