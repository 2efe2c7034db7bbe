#include "lists/LayoutDialog.h"

#include "framework/ScopeExit.h"
#include "framework/UserHandles.h"
#include "framework/Variant.h"
#include "vault/ErrorText.h"

#include <uxtheme.h>

#include <algorithm>
#include <vector>

namespace
{
// In dialog units, as the templates space their boxes.
constexpr int iBoxPadding = 5;
constexpr int iBoxGap = 4;

bool gbLiesIn(const RECT& inner, const RECT& outer)
{
    return inner.top > outer.top && inner.top < outer.bottom && inner.left >= outer.left &&
           inner.right <= outer.right;
}
} // namespace

void gvUseTabBackground(HWND panel)
{
    static const HMODULE themes = LoadLibraryExW(L"uxtheme.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (auto* enable = gpGetExport<decltype(EnableThemeDialogTexture)>(themes, "EnableThemeDialogTexture"))
        enable(panel, ETDT_ENABLETAB);
}

RECT goFollowAnchors(RECT bounds, int anchors, SIZE growth)
{
    const auto follow = [anchors](LONG& start, LONG& end, LONG grown, int first, int last) {
        end += anchors & last ? grown : 0;
        start += (anchors & last) && !(anchors & first) ? grown : 0;
    };
    follow(bounds.left, bounds.right, growth.cx, StrWnd::Left, StrWnd::Right);
    follow(bounds.top, bounds.bottom, growth.cy, StrWnd::Top, StrWnd::Bottom);
    return bounds;
}

LayoutDialog::LayoutDialog(int templateId, const wchar_t* layoutName)
    : Dialog(templateId), mpLayoutName(layoutName)
{
    mvOnClick(ID_HELP, [this] { mvShowHelp(mpLayoutName); });
    mvAfterOthersWhileLaidOut(WM_SIZE, [this](const Message&) { OnSize(); });
    mvAfterOthersWhileLaidOut(WM_GETMINMAXINFO, [this](const Message& message) {
        if (miStyle() & WS_THICKFRAME)
            reinterpret_cast<MINMAXINFO*>(message.miSecond)->ptMinTrackSize = moSmallestSize;
    });
    mvAfterOthersWhileLaidOut(WM_DESTROY, [this](const Message&) {
        mpLayout->mvDeInitialize();
        moAnchored.clear();
    });
}

// Only while the layout is there to work on.
void LayoutDialog::mvAfterOthersWhileLaidOut(UINT id, std::function<void(const Message&)> work)
{
    mvAfterOthers(id, [this, work = std::move(work)](const Message& message) {
        if (mpLayout && mpLayout->mbIsStrWndInitialized())
            work(message);
    });
}

void LayoutDialog::OnInitDialog()
{
    moSmallestSize = {giWidth(moGetBounds()), giHeight(moGetBounds())};
    mpLayout.reset(gpCreateStrWnd());
    gvPushDefaultFile(goTextFile);
    const ScopeExit popDefaultFile([] { gvPopDefaultFile(); });
    mpLayout->mbInitStrWnd(mhWindow, mpLayoutName);
}

void LayoutDialog::OnSize() const
{
    mpLayout->mvUpdateFixedCtrls();
    mpLayout->mvFlushWindowSize(true);
    for (const auto& [window, anchors, bounds, parentClient] : moAnchored)
    {
        const RECT client = window.moParent().moGetClientRect();
        const RECT place = goFollowAnchors(
            bounds, anchors, {client.right - parentClient.right, client.bottom - parentClient.bottom});
        // A combo box is as high as its list, so a size is set only when it is meant to change.
        window.mvMoveTo(place.left, place.top);
        const auto stretches = [anchors = anchors](int sides) { return (anchors & sides) == sides; };
        if (stretches(StrWnd::Left | StrWnd::Right) || stretches(StrWnd::Top | StrWnd::Bottom))
            window.mvResize(giWidth(place), giHeight(place));
    }
}

void LayoutDialog::mvShowFailure(HRESULT code)
{
    miMessageBox(goText(gvGetErrorText(code)));
}

void LayoutDialog::mvAnchor(std::initializer_list<int> ids, int anchors) const
{
    for (const int id : ids)
        mpLayout->mvFixCtrl(id, anchors);
}

void LayoutDialog::mvAnchor(Window window, int anchors)
{
    moAnchored.push_back({window, anchors, window.moGetBounds(), window.moParent().moGetClientRect()});
}

void LayoutDialog::mvDefineGroup(int group, std::initializer_list<int> ids) const
{
    for (const int id : ids)
        mpLayout->mvAddToGroup(group, moItem(id));
}

int LayoutDialog::miStackBoxes(std::initializer_list<int> boxes) const
{
    RECT spacing{0, 0, iBoxGap, iBoxPadding};
    MapDialogRect(mhWindow, &spacing);
    int top = moItem(*boxes.begin()).moGetBounds().top;
    for (const int id : boxes)
    {
        const Window box = moItem(id);
        if (!box.mbIsShown())
            continue;

        const RECT bounds = box.moGetBounds();
        std::vector<Window> contents;
        for (Window child = GetWindow(mhWindow, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        {
            const bool isBox = std::ranges::count(boxes, GetDlgCtrlID(child)) > 0;
            if (!isBox && gbLiesIn(child.moGetBounds(), bounds))
                contents.push_back(child);
        }

        int bottom = top + spacing.bottom;
        for (const Window content : contents)
        {
            content.mvMoveBy(0, top - bounds.top);
            if (content.mbIsShown())
                bottom = std::max(bottom, static_cast<int>(content.moGetBounds().bottom));
        }
        box.mvMoveBy(0, top - bounds.top);
        box.mvResize(giWidth(bounds), bottom + spacing.bottom - top);
        top = bottom + spacing.bottom + spacing.right;
    }
    return top - spacing.right;
}

void LayoutDialog::mvFitHeightToBoxes(std::initializer_list<int> boxes) const
{
    mvResize(giWidth(moGetBounds()), miStackBoxes(boxes) + 1);
}
