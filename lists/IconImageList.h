// The icon cache's images of one size. Its indexes are logical: each list maps them to slots of its own.
#pragma once

#include "framework/UserHandles.h"
#include "util/ImageListXP.h"

#include <boost/enable_shared_from_this.hpp>

#include <deque>
#include <vector>

class IconImageList : public ImageListXP, public boost::enable_shared_from_this<IconImageList>
{
public:
    // Indexes below it that the list has not seen yet get the same image.
    bool mbPut(int index, HICON icon);
    void mvFree(int index);

    // -1 and null for an index without an image.
    [[nodiscard]] int miSlotOf(int index) const;
    [[nodiscard]] UniqueIcon moGetIcon(int index) const;

private:
    std::vector<int> moSlots; // by logical index
    std::deque<int> moFreeSlots;
};
