#include "lists/IconImageList.h"

#include <utility>

bool IconImageList::mbPut(int index, HICON icon)
{
    if (index < 0 || !icon)
        return false;

    // A slot of -1 appends.
    if (index < std::ssize(moSlots))
        return (moSlots[index] = ImageList_ReplaceIcon(*this, moSlots[index], icon)) >= 0;

    while (index >= std::ssize(moSlots))
    {
        const int slot = ImageList_ReplaceIcon(*this, moFreeSlots.empty() ? -1 : moFreeSlots.front(), icon);
        if (slot < 0)
            return false;
        if (!moFreeSlots.empty())
            moFreeSlots.pop_front();
        moSlots.push_back(slot);
    }
    return true;
}

void IconImageList::mvFree(int index)
{
    if (miSlotOf(index) >= 0)
        moFreeSlots.push_back(std::exchange(moSlots[index], -1));
}

int IconImageList::miSlotOf(int index) const
{
    return index >= 0 && index < std::ssize(moSlots) ? moSlots[index] : -1;
}

UniqueIcon IconImageList::moGetIcon(int index) const
{
    const int slot = miSlotOf(index);
    return UniqueIcon(slot < 0 ? nullptr : ImageList_GetIcon(*this, slot, ILD_NORMAL));
}
