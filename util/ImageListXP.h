// The owner of an image list of full-colour images with transparency.
#pragma once

#include "framework/Platform.h"

#include <commctrl.h>

class ImageListXP
{
public:
    ImageListXP() = default;
    ImageListXP(const ImageListXP&) = delete;
    ImageListXP& operator=(const ImageListXP&) = delete;
    ~ImageListXP() { mvDestroy(); }

    bool mbCreate(SIZE imageSize) noexcept
    {
        mvDestroy();
        mhList = ImageList_Create(imageSize.cx, imageSize.cy, ILC_COLOR32 | ILC_MASK, 1, 0);
        return mhList != nullptr;
    }

    operator HIMAGELIST() const noexcept { return mhList; }

private:
    void mvDestroy() noexcept
    {
        if (mhList)
        {
            ImageList_RemoveAll(mhList);
            ImageList_Destroy(mhList);
        }
    }

    HIMAGELIST mhList = nullptr;
};
