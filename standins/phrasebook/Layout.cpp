// The string library's dialog layouts and its help.
#include "framework/Window.h"
#include "sdk/Phrasebook.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <map>
#include <vector>

namespace
{
// Moves and stretches a dialog's controls as its size changes, and handles them in groups. Each
// update starts from the bounds stored when a control was anchored, not from where it stands now,
// so repeated resizing adds up no rounding errors.
class Layout final : public StrWnd
{
public:
    bool mbInitStrWnd(HWND dialog, const wchar_t* name) override
    {
        moDialog = dialog;
        for (HWND control = GetWindow(dialog, GW_CHILD); name && control;
             control = GetWindow(control, GW_HWNDNEXT))
        {
            // Null is passed for the English text, so a control without a translation gives null
            // and keeps the text that it has.
            if (const wchar_t* text = TSS_internal(GetDlgCtrlID(control), nullptr, name, nullptr))
                SetWindowTextW(control, text);
        }
        return IsWindow(dialog);
    }

    bool mbIsStrWndInitialized() const override { return moDialog != nullptr; }

    void mvDeInitialize() override
    {
        // Before the first tool tip the handle is null and this call merely fails. Resetting the
        // object afterwards forgets the anchors and groups too, and makes mbIsStrWndInitialized
        // false again.
        DestroyWindow(moToolTips);
        *this = {};
    }

    void mvFixCtrl(int id, int anchors) override
    {
        // With the Group flag the id is a group's number, and the controls then in the group are
        // anchored one by one, without that flag. A control added to the group later is not
        // anchored by this call. Anchoring a control again replaces its earlier entry.
        const RECT client = moDialog.moGetClientRect();
        if (!(anchors & Group))
            moAnchored[moDialog.moItem(id)] = {anchors, moDialog.moItem(id).moGetBounds(), client};
        for (const Window control : anchors& Group ? moGroups[id] : std::vector<Window>())
            moAnchored[control] = {anchors & ~Group, control.moGetBounds(), client};
    }

    void mvUpdateFixedCtrls() override
    {
        const RECT client = moDialog.moGetClientRect();
        const RECT span = moProportionalSpan();
        for (const auto& [window, control] : moAnchored)
        {
            RECT bounds = control.moBounds;
            // The change in width since the control was anchored: 60 if the dialog was 300 wide
            // then and is 360 now, and negative once it is narrower.
            const LONG growth = client.right - control.moClient.right;
            if (control.miAnchors & Proportional)
            {
                // For a span from 10 to 210 and a growth of 100, the width goes from 200 to 300:
                // an edge at 110 moves to 10 + 100 * 300 / 200 = 160, the edge at 10 stays, and
                // the one at 210 moves to 310. The std::max keeps the divisor above zero.
                for (LONG* edge : {&bounds.left, &bounds.right})
                    *edge = span.left +
                            MulDiv(*edge - span.left, giWidth(span) + growth, std::max(giWidth(span), 1));
            }
            else
                mzFollow(bounds.left, bounds.right, growth, control.miAnchors, Left, Right);
            // Top and bottom follow their own anchors even for a control that shares the width in
            // proportion.
            mzFollow(bounds.top, bounds.bottom, client.bottom - control.moClient.bottom, control.miAnchors, Top,
                     Bottom);

            // A combo box is as high as its list, so a size is set only when it is meant to change.
            const Window item(window);
            item.mvMoveTo(bounds.left, bounds.top);
            if ((control.miAnchors & Proportional) || mzStretches(control.miAnchors, Left, Right) ||
                mzStretches(control.miAnchors, Top, Bottom))
                item.mvResize(giWidth(bounds), giHeight(bounds));
        }
    }

    void mvFlushWindowSize(bool repaint) override
    {
        mvUpdateFixedCtrls();
        if (repaint)
            moDialog.mvInvalidate();
    }

    void mvAddToGroup(int group, HWND control) override { moGroups[group].emplace_back(control); }

    void mvShowGroup(int group, bool show) override
    {
        // The lookup makes an empty group for a number not used before, so nothing happens then.
        // The same goes for enabling and moving a group.
        for (const Window control : moGroups[group])
            control.mvShow(show);
    }

    void mvEnableGroup(int group, bool enable) override
    {
        for (const Window control : moGroups[group])
            control.mvEnable(enable);
    }

    void mvMoveGroup(int group, int dx, int dy) override
    {
        for (const Window control : moGroups[group])
            control.mvMoveBy(dx, dy);
    }

    bool mbEnableCtrl(int id, bool enable) override
    {
        moDialog.moItem(id).mvEnable(enable);
        // Tells whether the dialog has such a control, unlike EnableWindow, whose result tells of
        // the earlier state.
        return moDialog.moItem(id) != nullptr;
    }

    void mvSetToolTip(int id, const wchar_t* text) override
    {
        // One tool tip window serves all controls of the dialog, and is made when the first text
        // is set.
        if (!moToolTips)
            moToolTips = CreateWindowW(TOOLTIPS_CLASSW, nullptr, WS_POPUP, 0, 0, 0, 0, moDialog, nullptr,
                                       nullptr, nullptr);

        TOOLINFOW tool{};
        // The size without the structure's last field is used, because older common controls
        // refuse a tool with the full size.
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        // TTF_IDISHWND makes uId a window handle instead of a number, and TTF_SUBCLASS lets the
        // tool tip watch the control's mouse messages itself, so the dialog need not relay them.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = moDialog;
        tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(moDialog, id));
        tool.lpszText = const_cast<wchar_t*>(text);
        moToolTips.mlSend(TTM_ADDTOOLW, 0, &tool);
    }

    void mvDelete() override
    {
        // The object comes from new in gpCreateStrWnd and ends itself here, so the pointer must
        // not be used after this call.
        mvDeInitialize();
        delete this;
    }

private:
    // As things were when the control was anchored.
    struct Anchored
    {
        int miAnchors;
        RECT moBounds;
        RECT moClient;
    };

    // From the leftmost to the rightmost of the controls that share the width: the first keeps its place, the
    // last its distance to the right side, and all between them spread in proportion.
    RECT moProportionalSpan() const
    {
        // The edges start the wrong way round, so that the first proportional control sets both.
        // If there is none they stay so, but mvUpdateFixedCtrls reads the span for such controls
        // alone.
        RECT span{LONG_MAX, 0, LONG_MIN, 0};
        for (const auto& [window, control] : moAnchored)
        {
            if (control.miAnchors & Proportional)
            {
                span.left = std::min(span.left, control.moBounds.left);
                span.right = std::max(span.right, control.moBounds.right);
            }
        }
        return span;
    }

    static bool mzStretches(int anchors, int first, int last) { return (anchors & first) && (anchors & last); }

    static void mzFollow(LONG& start, LONG& end, LONG growth, int anchors, int first, int last)
    {
        // With edges at 10 and 60 and a growth of 20, the last anchor alone moves both, to 30 and
        // 80; both anchors stretch the control from 10 to 80; the first alone, or none, leaves it
        // at 10 and 60.
        end += anchors & last ? growth : 0;
        start += (anchors & last) && !(anchors & first) ? growth : 0;
    }

    Window moDialog;
    Window moToolTips;
    std::map<HWND, Anchored> moAnchored;
    std::map<int, std::vector<Window>> moGroups;
};
} // namespace

StrWnd* gpCreateStrWnd()
{
    return new Layout;
}

// There is no help site to open, so the topic is only named.
void gvShowHelpTopic(HWND owner, const wchar_t* file, const wchar_t* topic)
{
    Window(owner).miMessageBox(std::wstring(file) + L'/' + (topic ? topic : L""), MB_ICONINFORMATION, L"Help");
}
