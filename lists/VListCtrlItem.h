// One row of a VListCtrl: answers for its own texts, images, order and events.
#pragma once

#include "util/RefObj.h"

#include <string_view>

class VListCtrl;

// Each is a bit of the list's event mask, and the code that a row receives.
enum VListEvent : int
{
    LeftButtonDown = 1,
    LeftButtonUp = 2,
    RightButtonDown = 4,
    RightButtonUp = 8,
    ContextMenu = 16,
    LeftDoubleClick = 32,
    SpaceKey = 64, // arrives as LeftButtonUp
};

class VListCtrlItem : public RefObj
{
public:
    // Where something happened. The row counts the visible rows only.
    struct Hit
    {
        VListCtrl& moList;
        int miRow;
        int miColumn;
        POINT moPoint; // in client coordinates; for ContextMenu as the message gave it
        UINT miKeys;
    };

    virtual void mvGetText(int column, wchar_t* buffer, int capacity) const = 0;
    [[nodiscard]] virtual int miGetImage(int column) const { return miGetRowImage(column); }
    [[nodiscard]] virtual int miGetRowImage(int) const { return -1; }

    // The key is the column plus one, and negative for descending order.
    [[nodiscard]] virtual int miCompare(const VListCtrlItem& other, int key) const;

    // True keeps the message from the list view.
    virtual bool mbOnEvent(VListEvent, const Hit&) { return false; }
    virtual bool mbOnMouseMove(const Hit&, const RECT& /*cell*/) { return false; }
    virtual bool mbOnHover(const Hit&, const RECT& /*cell*/) { return false; }
    virtual void mvOnDelete() {}

    // Only a list's first row hears of these.
    virtual void mvOnVScroll(VListCtrl&, UINT /*code*/) {}
    virtual void mvOnMouseWheel(VListCtrl&, UINT /*keys*/, short /*delta*/) {}

    bool mbVisible = true;

protected:
    // Cuts the text to fit, and terminates it.
    static void mzCopyText(std::wstring_view text, wchar_t* buffer, int capacity);
};
