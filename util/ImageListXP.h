// The owner of an image list.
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

    bool mbCreate(SIZE imageSize, UINT flags = ILC_COLOR32 | ILC_MASK, int initialSize = 1,
                  int growth = 0) noexcept
    {
        mvDestroy();
        mhList = ImageList_Create(imageSize.cx, imageSize.cy, flags, initialSize, growth);
        return mhList != nullptr;
    }

    // Appends a copy, and gives its index; -1 without an icon.
    int miAdd(HICON icon) const noexcept { return icon ? ImageList_AddIcon(mhList, icon) : -1; }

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
