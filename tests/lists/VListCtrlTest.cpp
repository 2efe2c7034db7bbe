#include "lists/VListCtrl.h"
#include "framework/UserHandles.h"
#include "lists/IconStatic.h"
#include "lists/LayoutDialog.h"
#include "tests/support/Image.h"
#include "tests/support/User.h"

namespace
{
struct Row : VListCtrlItem
{
    Row(Texts cells, Texts& events) : moCells(std::move(cells)), moEvents(events) {}

    void mvGetText(int column, wchar_t* buffer, int capacity) const override
    {
        mzCopyText(moCells.at(column), buffer, capacity);
    }

    bool mbOnEvent(VListEvent event, const Hit& hit) override
    {
        moEvents.push_back(goFormat(L"%s: %d at %d,%d", moCells[0], event, hit.miRow, hit.miColumn));
        return event == RightButtonUp ? gvRaise(E_FAIL), true : true;
    }

    void mvOnDelete() override { moEvents.push_back(moCells[0] + L": delete"); }
    void mvOnVScroll(VListCtrl&, UINT) override { moEvents.push_back(moCells[0] + L": scroll"); }

    Texts moCells;
    Texts& moEvents;
};

// Any page with an owner-data list will do.
struct Page : LayoutDialog
{
    Page() : LayoutDialog(IDD_DETAILS, nullptr) {}
};
} // namespace

class VListCtrlTest : public MachineTest
{
protected:
    VListCtrlTest()
    {
        User::mzSitAt(GetModuleHandleW(nullptr));
        moPage.mvCreate(moFrame);
        moPage.mvShow();
        moList.mvAttach(moPage.moItem(IDC_DETAILS_LIST));
        moList.moView().mvAddColumn(L"Name", 100);
        moList.moView().mvAddColumn(L"Kind", 100);
        for (const Texts& cells : {Texts{L"hidden", L""}, {L"b", L"X"}, {L"C", L"z"}, {L"a", L"y"}})
            moList.mvAddItem(new Row(cells, moEvents));
        moList.mpGetItem(0, false)->mbVisible = false;
        moList.mvUpdateItemCount();
    }

    ~VListCtrlTest() override { DestroyWindow(moFrame); }

    LPARAM miPointIn(int row, int x) const { return MAKELPARAM(x, moList.moView().moCellRect(row, 0).top + 2); }

    Window moFrame = CreateWindowW(L"Static", L"", WS_POPUP | WS_VISIBLE, 0, 0, 500, 500, nullptr, nullptr,
                                   nullptr, nullptr);
    User moUser;
    Texts moEvents;
    Page moPage;
    VListCtrl moList;
};

TEST_F(VListCtrlTest, SortsByTheClickedColumnAndSkipsHiddenRows)
{
    const std::pair<int, Texts> clicks[] = {{0, {L"C|z", L"b|X", L"a|y"}},
                                            {1, {L"b|X", L"a|y", L"C|z"}},
                                            {1, {L"C|z", L"a|y", L"b|X"}},
                                            {0, {L"a|y", L"b|X", L"C|z"}}};
    for (const auto& [column, rows] : clicks)
    {
        NMLISTVIEW click{{moList, IDC_DETAILS_LIST, LVN_COLUMNCLICK}, -1, column, 0, 0, 0, {}, 0};
        moPage.mlSend(WM_NOTIFY, IDC_DETAILS_LIST, &click);
        EXPECT_EQ(User::mzRowsOf(moList), rows);
    }
    EXPECT_FALSE(moList.mpGetItem(3, true));
    EXPECT_RAISES(moList.mpGetItem(4, false), E_INVALIDARG);
}

TEST_F(VListCtrlTest, PassesEventsToRowsByItsMask)
{
    moList.mlSend(WM_LBUTTONUP, 0, miPointIn(1, 150));
    moList.mlEventMask = LeftButtonUp | RightButtonUp | ContextMenu | SpaceKey;
    moList.mlSend(WM_LBUTTONUP, 0, miPointIn(1, 150));
    moList.mlSend(WM_LBUTTONUP, 0, miPointIn(1, 250));
    moList.mlSend(WM_CONTEXTMENU, 0, -1);
    moList.moView().mvSelect(2);
    moList.mlSend(WM_CONTEXTMENU, 0, -1);
    moList.mlSend(WM_CHAR, L' ', 1);
    moList.mlSend(WM_KEYDOWN, VK_DELETE, 1);
    moList.mlSend(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_THAT(moEvents,
                ElementsAre(L"C: 2 at 1,1", L"a: 16 at 2,0", L"a: 2 at 2,0", L"a: delete", L"hidden: scroll"));

    // What a row raises is shown by the page, and goes no further.
    moList.mlSend(WM_RBUTTONUP, 0, miPointIn(0, 10));
    EXPECT_THAT(moUser.moTakeMessages(), ElementsAre(L"An unspecified error occurred."));
}

TEST_F(VListCtrlTest, AddsTheIconOfAnyPathToItsOwnImages)
{
    EXPECT_EQ(moList.mlSend(WM_VLIST_ADDFILEICON, 0, L"a.txt"), 0);

    ImageListXP images;
    images.mbCreate({16, 16});
    moList.moView().mvSetSmallImages(images);
    int count = 0;
    for (const wchar_t* path : {L"a.txt", L"a.unheard", LR"(C:\a.b\c)"})
        EXPECT_EQ(moList.mlSend(WM_VLIST_ADDFILEICON, 0, path), ++count);
    moList.moView().mvSetSmallImages(nullptr);
}

TEST_F(VListCtrlTest, AnIconLabelPaintsAtItsBottom)
{
    IconStatic label;
    label.mvAttach(CreateWindowW(L"Static", L"", WS_CHILD | WS_VISIBLE, 0, 440, 100, 40, moFrame, nullptr,
                                 nullptr, nullptr));
    const auto isBackground = [&](int x, int y) {
        UpdateWindow(label);
        const HDC device = GetDC(label);
        const COLORREF colour = GetPixel(device, x, y);
        ReleaseDC(label, device);
        return colour == RGB(241, 245, 251);
    };

    for (const HICON icon : {LoadIconW(nullptr, IDI_ERROR), HICON()})
    {
        label.mvSetIcon(L"Text", icon, {16, 16}, -1, -1, nullptr);
        EXPECT_TRUE(isBackground(8, 8));
        EXPECT_EQ(isBackground(8, 32), !icon);
    }
}

TEST_F(VListCtrlTest, AnIconLabelPutsItsTextBehindTheIconAtItsBottom)
{
    static HWND label = nullptr;
    static HFONT given = nullptr;
    static Texts drawn;
    static const auto draw = reinterpret_cast<decltype(&ExtTextOutW)>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"gdi32.dll"), "ExtTextOutW")));
    Image(GetModuleHandleW(nullptr))
        .mvRedirect(
            "ExtTextOutW", reinterpret_cast<void*>(+[](HDC device, int x, int y, UINT options, const RECT* clip,
                                                       const wchar_t* text, UINT length, const INT* widths) {
                if (WindowFromDC(device) == label)
                {
                    const bool givenFont = GetCurrentObject(device, OBJ_FONT) == given;
                    drawn.push_back(goFormat(L"%d,%d %d %d,%d,%d,%d %d %s %s", x, y, options, clip->left,
                                             clip->top, clip->right, clip->bottom, GetTextAlign(device),
                                             givenFont ? L"given" : L"own", std::wstring(text, length)));
                }
                return draw(device, x, y, options, clip, text, length, widths);
            }));

    // Fonts of a known cell height.
    std::map<int, UniqueFont> fonts;
    for (const int height : {10, 14, 20})
    {
        fonts[height].reset(
            CreateFontW(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Liberation Sans"));
        const HDC screen = GetDC(nullptr);
        SelectObject(screen, fonts[height].get());
        TEXTMETRICW metrics{};
        GetTextMetricsW(screen, &metrics);
        ReleaseDC(nullptr, screen);
        ASSERT_EQ(metrics.tmHeight, height);
    }

    IconStatic control;
    control.mvAttach(CreateWindowW(L"Static", L"", WS_CHILD | WS_VISIBLE, 0, 440, 100, 40, moFrame, nullptr,
                                   nullptr, nullptr));
    label = control;
    struct Case
    {
        int miInset;
        int miTextX;
        int miOwnFont;   // the window's, which places the text
        int miGivenFont; // 0: none, and the window's draws it
        const wchar_t* mpDrawn;
    };
    // ETO_CLIPPED is 4 and TA_BOTTOM 8; the icon is 16 pixels square and the control 100 by 40.
    const Case cases[] = {
        {-1, -1, 14, 0, L"18,39 4 18,0,100,40 8 own Text"}, {-1, -1, 20, 0, L"18,40 4 18,0,100,40 8 own Text"},
        {0, -1, 10, 0, L"18,37 4 18,0,100,40 8 own Text"},  {2, -1, 10, 0, L"18,38 4 18,0,100,40 8 own Text"},
        {6, -1, 10, 0, L"18,40 4 18,0,100,40 8 own Text"},  {-1, 0, 10, 0, L"0,37 4 0,0,100,40 8 own Text"},
        {-1, 5, 10, 20, L"5,37 4 5,0,100,40 8 given Text"},
    };
    for (const auto& [inset, textX, ownFont, givenFont, expected] : cases)
    {
        control.mlSend(WM_SETFONT, fonts[ownFont].get());
        given = givenFont ? fonts[givenFont].get() : nullptr;
        drawn.clear();
        control.mvSetIcon(L"Text", LoadIconW(nullptr, IDI_ERROR), {16, 16}, inset, textX, given);
        UpdateWindow(control);
        EXPECT_THAT(drawn, ElementsAre(expected));
    }
    label = nullptr;
}
