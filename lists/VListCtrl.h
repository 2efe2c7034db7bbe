// An owner-data report list whose rows are objects. Nothing is copied into the list view.
#pragma once

#include "framework/Controls.h"
#include "framework/SubclassedWindow.h"
#include "lists/VListCtrlItem.h"

#include <deque>

constexpr UINT WM_VLIST_REDRAW = 0x7FFF;

// lParam is a path. Appends its icon to the small image list, and answers the number of images then.
constexpr UINT WM_VLIST_ADDFILEICON = WM_USER + 101;

class VListCtrl : public SubclassedWindow
{
public:
    VListCtrl();
    ~VListCtrl() override;

    [[nodiscard]] ListView moView() const { return *this; }

    void mvAddItem(VListCtrlItem* row) { moItems.emplace_back(row); }

    // To be called after rows were added, hidden or shown.
    void mvUpdateItemCount() const;

    // Among the visible rows, null for an index beyond them. Among all rows, such an index is raised.
    [[nodiscard]] RefPtr<VListCtrlItem> mpGetItem(int index, bool visibleOnly) const;

    [[nodiscard]] bool mbHitTest(POINT point, int& row, int& column) const;

    // 0 sorts again as before.
    void mvSort(int key);

    int mlEventMask = 0;

private:
    void mvOnGetDispInfo(LVITEMW& item) const;
    void mvOnColumnClick(int column);

    // The mouse and keys. Each handler below is true when the list view is not to see the message.
    void mvHandleInput();
    bool OnLButtonDown(const Message& message) { return mbOnButton(LeftButtonDown, message, message.miFirst); }
    bool OnLButtonUp(const Message& message) { return mbOnButton(LeftButtonUp, message, message.miFirst); }
    bool OnRButtonDown(const Message& message) { return mbOnButton(RightButtonDown, message, message.miFirst); }
    bool OnRButtonUp(const Message& message) { return mbOnButton(RightButtonUp, message, message.miFirst); }
    bool OnLButtonDblClk(const Message& message) { return mbOnButton(LeftDoubleClick, message, 0); }
    bool OnContextMenu(const Message& message);
    bool OnChar(const Message& message);
    bool OnKeyDown(const Message& message);
    bool OnMouseMove(const Message& message);
    bool OnTimer(const Message& message);

    // After the list view has scrolled.
    void OnMouseWheel(const Message& message);
    void OnVScroll(const Message& message);

    bool mbOnButton(VListEvent event, const Message& message, WPARAM keys);
    bool mbSendEvent(VListEvent event, const VListCtrlItem::Hit& hit) const;
    [[nodiscard]] std::optional<VListCtrlItem::Hit> moHitCell(POINT point, WPARAM keys);
    [[nodiscard]] int miCountVisibleRows() const;
    int miAddFileIcon(const wchar_t* path) const;

    std::deque<RefPtr<VListCtrlItem>> moItems;
    int mlSortKey = 1;
};
