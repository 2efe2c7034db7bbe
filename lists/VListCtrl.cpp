#include "lists/VListCtrl.h"

#include "lists/IconCache.h"

#include <windowsx.h>

#include <algorithm>

namespace
{
constexpr UINT_PTR iHoverTimer = 7;
constexpr UINT iHoverMilliseconds = 300;
constexpr int iMostColumns = 20;
constexpr wchar_t iControlA = 1;

POINT goPointOf(LPARAM coordinates)
{
    return {GET_X_LPARAM(coordinates), GET_Y_LPARAM(coordinates)};
}
} // namespace

VListCtrl::VListCtrl()
{
    mvOnNotify<NMLVDISPINFOW>(miReflected, LVN_GETDISPINFOW,
                              [this](auto& request) { mvOnGetDispInfo(request.item); });
    mvOnNotify<NMLISTVIEW>(miReflected, LVN_COLUMNCLICK,
                           [this](auto& click) { mvOnColumnClick(click.iSubItem); });
    mvOnMessage(WM_VLIST_ADDFILEICON, [this](const Message& message, const Rest&) {
        return miAddFileIcon(reinterpret_cast<const wchar_t*>(message.miSecond));
    });
    mvOnMessage(WM_VLIST_REDRAW, [this](const Message&, const Rest&) {
        mvInvalidate();
        UpdateWindow(mhWindow);
        return 0;
    });
    mvHandleInput();
    mvAfterOthers(WM_MOUSEWHEEL, [this](const Message& message) { OnMouseWheel(message); });
    mvAfterOthers(WM_VSCROLL, [this](const Message& message) { OnVScroll(message); });
}

void VListCtrl::mvHandleInput()
{
    constexpr std::pair<UINT, bool (VListCtrl::*)(const Message&)> handlers[] = {
        {WM_LBUTTONDOWN, &VListCtrl::OnLButtonDown},
        {WM_LBUTTONUP, &VListCtrl::OnLButtonUp},
        {WM_RBUTTONDOWN, &VListCtrl::OnRButtonDown},
        {WM_RBUTTONUP, &VListCtrl::OnRButtonUp},
        {WM_LBUTTONDBLCLK, &VListCtrl::OnLButtonDblClk},
        {WM_CONTEXTMENU, &VListCtrl::OnContextMenu},
        {WM_CHAR, &VListCtrl::OnChar},
        {WM_KEYDOWN, &VListCtrl::OnKeyDown},
        {WM_MOUSEMOVE, &VListCtrl::OnMouseMove},
        {WM_TIMER, &VListCtrl::OnTimer},
    };
    for (const auto& [id, handler] : handlers)
        mvOnMessage(id, [this, handler = handler](const Message& message, const Rest& rest) {
            return (this->*handler)(message) ? 0 : rest();
        });
}

VListCtrl::~VListCtrl()
{
    moItems.clear();
    mlSend(LVM_SETITEMCOUNT, 0, LVSICF_NOINVALIDATEALL);
}

void VListCtrl::mvUpdateItemCount() const
{
    mlSend(LVM_SETITEMCOUNT, miCountVisibleRows(), LVSICF_NOINVALIDATEALL);
    mvInvalidate();
}

RefPtr<VListCtrlItem> VListCtrl::mpGetItem(int index, bool visibleOnly) const
{
    if (!visibleOnly)
    {
        if (index < 0 || index >= std::ssize(moItems))
            gvRaise(E_INVALIDARG);
        return moItems[index];
    }

    const auto row =
        std::ranges::find_if(moItems, [&](const auto& item) { return item->mbVisible && index-- == 0; });
    return row == moItems.end() ? nullptr : *row;
}

bool VListCtrl::mbHitTest(POINT point, int& row, int& column) const
{
    column = 0;
    if (!(miStyle() & LVS_REPORT))
    {
        LVHITTESTINFO hit{point, 0, 0, 0, 0};
        row = static_cast<int>(mlSend(LVM_HITTEST, 0, &hit));
        return row >= 0;
    }

    const auto top = static_cast<int>(mlSend(LVM_GETTOPINDEX));
    const int end = std::min(miCountVisibleRows(), top + static_cast<int>(mlSend(LVM_GETCOUNTPERPAGE)));
    for (row = top; row < end; ++row)
    {
        const RECT bounds = moView().moCellRect(row, 0);
        if (point.y >= bounds.bottom)
            continue;
        if (point.y < bounds.top || point.x < bounds.left)
            return false;

        int edge = bounds.left;
        for (column = 0; column < iMostColumns; ++column)
        {
            edge += moView().miColumnWidth(column);
            if (point.x < edge)
                return true;
        }
        MessageBeep(UINT_MAX);
    }
    return false;
}

void VListCtrl::mvSort(int key)
{
    mlSortKey = key != 0 ? key : mlSortKey;
    std::ranges::stable_sort(moItems, [this](const auto& left, const auto& right) {
        return left->miCompare(*right, mlSortKey) < 0;
    });
    mvInvalidate();
}

void VListCtrl::mvOnGetDispInfo(LVITEMW& item) const
{
    const auto row = mpGetItem(item.iItem, true);
    if (row && (item.mask & LVIF_TEXT))
        row->mvGetText(item.iSubItem, item.pszText, item.cchTextMax);
    if (row && (item.mask & LVIF_IMAGE))
        item.iImage = row->miGetImage(item.iSubItem);
}

void VListCtrl::mvOnColumnClick(int column)
{
    mvSort(std::abs(mlSortKey) == column + 1 ? -mlSortKey : column + 1);
}

bool VListCtrl::mbOnButton(VListEvent event, const Message& message, WPARAM keys)
{
    VListCtrlItem::Hit hit{*this, 0, 0, goPointOf(message.miSecond), static_cast<UINT>(keys)};
    return (mlEventMask & event) && mbHitTest(hit.moPoint, hit.miRow, hit.miColumn) && mbSendEvent(event, hit);
}

bool VListCtrl::OnContextMenu(const Message& message)
{
    if (!(mlEventMask & ContextMenu))
        return false;

    VListCtrlItem::Hit hit{*this, moView().miFirstSelected(), 0, goPointOf(message.miSecond), 0};
    const bool byKeyboard = hit.moPoint.x == -1 && hit.moPoint.y == -1;
    POINT client = hit.moPoint;
    ScreenToClient(mhWindow, &client);
    return (byKeyboard || mbHitTest(client, hit.miRow, hit.miColumn)) && mbSendEvent(ContextMenu, hit);
}

bool VListCtrl::OnChar(const Message& message)
{
    if (message.miFirst == iControlA && GetKeyState(VK_CONTROL) < 0)
    {
        moView().mvSelect(-1);
        return true;
    }

    if (message.miFirst == L' ' && (mlEventMask & SpaceKey))
    {
        const int row = moView().miFirstSelected();
        const RECT icon = moView().moCellRect(row, 0, LVIR_ICON);
        mbSendEvent(LeftButtonUp, {*this, row, 0, {icon.left + 1, icon.top + 1}, 0});
    }
    return false;
}

bool VListCtrl::OnKeyDown(const Message& message)
{
    const bool deletes = message.miFirst == VK_DELETE && LOWORD(message.miSecond) == 1;
    if (const auto row = deletes ? mpGetItem(moView().miFirstSelected(), true) : nullptr)
        row->mvOnDelete();
    return false;
}

bool VListCtrl::OnMouseMove(const Message& message)
{
    const auto hit = moHitCell(goPointOf(message.miSecond), message.miFirst);
    if (!hit)
        return false;

    SetTimer(mhWindow, iHoverTimer, iHoverMilliseconds, nullptr);
    return mpGetItem(hit->miRow, true)
        ->mbOnMouseMove(*hit, moView().moCellRect(hit->miRow, hit->miColumn, LVIR_ICON));
}

bool VListCtrl::OnTimer(const Message& message)
{
    if (message.miFirst != iHoverTimer)
        return false;

    KillTimer(mhWindow, iHoverTimer);
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(mhWindow, &cursor);
    if (const auto hit = moHitCell(cursor, 0))
        mpGetItem(hit->miRow, true)->mbOnHover(*hit, moView().moCellRect(hit->miRow, hit->miColumn, LVIR_ICON));
    return true;
}

void VListCtrl::OnMouseWheel(const Message& message)
{
    if (!moItems.empty())
        mpGetItem(0, false)->mvOnMouseWheel(*this, GET_KEYSTATE_WPARAM(message.miFirst),
                                            GET_WHEEL_DELTA_WPARAM(message.miFirst));
}

void VListCtrl::OnVScroll(const Message& message)
{
    if (!moItems.empty())
        mpGetItem(0, false)->mvOnVScroll(*this, LOWORD(message.miFirst));
}

bool VListCtrl::mbSendEvent(VListEvent event, const VListCtrlItem::Hit& hit) const
{
    const auto row = mpGetItem(hit.miRow, true);
    return row && row->mbOnEvent(event, hit);
}

// Nothing unless the point lies in a cell that has a row.
std::optional<VListCtrlItem::Hit> VListCtrl::moHitCell(POINT point, WPARAM keys)
{
    LVHITTESTINFO cell{point, 0, -1, -1, 0};
    mlSend(LVM_SUBITEMHITTEST, 0, &cell);
    if (cell.iSubItem < 0 || !mpGetItem(cell.iItem, true))
        return std::nullopt;
    return VListCtrlItem::Hit{*this, cell.iItem, cell.iSubItem, point, static_cast<UINT>(keys)};
}

int VListCtrl::miCountVisibleRows() const
{
    return static_cast<int>(std::ranges::count_if(moItems, [](const auto& item) { return item->mbVisible; }));
}

int VListCtrl::miAddFileIcon(const wchar_t* path) const
{
    const auto own = reinterpret_cast<HIMAGELIST>(mlSend(LVM_GETIMAGELIST, LVSIL_SMALL));
    if (!own)
        return 0;

    IconCache cache;
    const int index = cache.miGetFileIconIndex(path ? path : L"");
    const auto images = cache.moGetImageList(IconCache::mzPixelsOf(e_ledraImageUseType::SmallList));
    if (const UniqueIcon icon = images ? images->moGetIcon(index) : nullptr)
        ImageList_AddIcon(own, icon.get());
    return ImageList_GetImageCount(own);
}
