#include "lists/VListCtrlItem.h"

#include <shlwapi.h>

int VListCtrlItem::miCompare(const VListCtrlItem& other, int key) const
{
    constexpr int capacity = 256;
    wchar_t own[capacity] = {};
    wchar_t others[capacity] = {};
    mvGetText(std::abs(key) - 1, own, capacity);
    other.mvGetText(std::abs(key) - 1, others, capacity);

    const int order = StrCmpNIW(own, others, capacity);
    return key < 0 ? -order : order;
}

void VListCtrlItem::mzCopyText(std::wstring_view text, wchar_t* buffer, int capacity)
{
    if (capacity > 0)
        buffer[text.copy(buffer, capacity - 1)] = L'\0';
}
