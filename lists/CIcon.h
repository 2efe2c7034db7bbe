// An icon made of two images of one image list: a base, and an overlay on top of it.
#pragma once

#include "framework/UserHandles.h"

#include <commctrl.h>

class CIcon
{
public:
    CIcon(HIMAGELIST images, int base, int overlay);

    // Null when the two could not be merged.
    operator HICON() const { return mhIcon.get(); }

private:
    [[nodiscard]] static UniqueIcon mpMergeWithGdiPlus(HIMAGELIST images, int base, int overlay);

    UniqueIcon mhIcon;
};
