#include "standins/host/TreeListControl.h"

#include "framework/ClassFactory.h"
#include "framework/ComCall.h"
#include "framework/SubclassedWindow.h"
#include "sdk/Kov.h"
#include "standins/host/CallGate.h"
#include "util/Text.h"

#include <functional>
#include <vector>

namespace host
{
namespace
{
constexpr int iTreeId = 1;

// The check box is the state image: none, cleared or checked. The list's first image is never shown.
constexpr UINT iNoBox = 0;
constexpr UINT iCleared = 1;
constexpr UINT iChecked = 2;

// The control's own window around the tree view, which hears of the rows that open.
class Holder final : public SubclassedWindow
{
public:
    void mvOnOpening(std::function<void(const NMTREEVIEWW&)> handler)
    {
        mvOnNotify<NMTREEVIEWW>(iTreeId, TVN_ITEMEXPANDINGW, [handler](const NMTREEVIEWW& change) {
            if (change.action & TVE_EXPAND)
                handler(change);
            return FALSE;
        });
    }

    Holder()
    {
        mvOnMessage(WM_SIZE, [this](const Message& message, const Rest& rest) {
            if (const HWND tree = GetDlgItem(mhWindow, iTreeId))
                MoveWindow(tree, 0, 0, LOWORD(message.miSecond), HIWORD(message.miSecond), TRUE);
            return rest();
        });
        mvOnMessage(WM_SETFOCUS, [this](const Message&, const Rest& rest) {
            const HWND tree = GetDlgItem(mhWindow, iTreeId);
            return tree ? (SetFocus(tree), 0) : rest();
        });
    }
};

// A row's own rows are asked for when it first opens, as a tree of shared files may be too large to list
// whole. The roots open at once.
class TreeList final : public ComObject<IXRefTreeListCtrl>, public SubclassedWindow
{
public:
    TreeList()
    {
        mvOnMessage(WM_LBUTTONDOWN, [this](const Message& message, const Rest& rest) {
            TVHITTESTINFO hit{{LOWORD(message.miSecond), HIWORD(message.miSecond)}, 0, nullptr};
            mlSend(TVM_HITTEST, 0, &hit);
            return hit.flags & TVHT_ONITEMSTATEICON ? (mvToggle(hit.hItem), 0) : rest();
        });
        mvOnMessage(WM_KEYDOWN, [this](const Message& message, const Rest& rest) {
            if (message.miFirst != VK_SPACE)
                return rest();
            return mvToggle(reinterpret_cast<HTREEITEM>(mlSend(TVM_GETNEXTITEM, TVGN_CARET))), LRESULT{0};
        });
    }

    ~TreeList() override
    {
        if (const HWND holder = moHolder)
            DestroyWindow(holder);
        if (mhBoxes)
            ImageList_Destroy(mhBoxes);
    }

    STDMETHODIMP mlCreateWindow(long parent, long left, long top, long width, long height, IFileRefCmd* owner,
                                BSTR) noexcept override
    {
        return glCall(L"TreeList.CreateWindow", {}, [&] {
            if (!owner || HWND(moHolder))
                return E_INVALIDARG;
            const HWND holder =
                CreateWindowExW(WS_EX_CONTROLPARENT, L"STATIC", L"", WS_CHILD | WS_VISIBLE, left, top, width,
                                height, ghWindowFromLong(parent), nullptr, nullptr, nullptr);
            gvCheckWin32(holder != nullptr);
            moHolder.mvAttach(holder);
            moHolder.mvOnOpening([this](const NMTREEVIEWW& change) { mvOpen(change.itemNew.lParam); });

            const HWND tree = CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, L"",
                                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASLINES |
                                                  TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                                              0, 0, width, height, holder, reinterpret_cast<HMENU>(iTreeId),
                                              nullptr, nullptr);
            gvCheckWin32(tree != nullptr);
            mvAttach(tree);
            mvMakeBoxes();
            mlSend(TVM_SETIMAGELIST, TVSIL_STATE, mhBoxes);
            mpOwner = owner;
            return S_OK;
        });
    }

    STDMETHODIMP mlGetWindow(long* window) noexcept override
    {
        return glGive(L"TreeList.GetWindow", window, HandleToLong(HWND(moHolder)));
    }

    STDMETHODIMP mlRefresh() noexcept override
    {
        return glCall(L"TreeList.Refresh", {}, [&] {
            if (!mpOwner)
                return E_UNEXPECTED;
            ComPtr<IUnknown> position;
            glCheck(goAskAddIn([&] { return mpOwner->mlGetRootItems(0, position.mpPut()); }));
            mlSend(WM_SETREDRAW, FALSE);
            mlSend(TVM_DELETEITEM, 0, TVI_ROOT);
            goAskAddIn([&] { moRows.clear(); });
            for (ComPtr<IFileRefItem> row; glCheck(goAskAddIn([&] {
                                               return mpOwner->mlGetNextRootItem(0, position, row.mpPut());
                                           })) == S_OK;)
                mvInsert(row, TVI_ROOT);
            goAskAddIn([&] { position.mvReset(); });
            for (auto item = reinterpret_cast<HTREEITEM>(mlSend(TVM_GETNEXTITEM, TVGN_ROOT)); item;
                 item = reinterpret_cast<HTREEITEM>(mlSend(TVM_GETNEXTITEM, TVGN_NEXT, item)))
                mlSend(TVM_EXPAND, TVE_EXPAND, item);
            mlSend(WM_SETREDRAW, TRUE);
            mvInvalidate();
            return S_OK;
        });
    }

private:
    struct Row
    {
        ComPtr<IFileRefItem> mpRow;
        HTREEITEM mhItem;
        bool mbOpened = false;
    };

    // The references first, then the drawings. Stops early, with true, when the visitor answers true.
    static bool mzVisitRowsBelow(IFileRefItem* row, const std::function<bool(IFileRefItem*)>& visit)
    {
        ComPtr<IUnknown> position;
        glCheck(row->mlGetChildren(0, 0, position.mpPut()));
        for (ComPtr<IFileRefItem> child;
             position && glCheck(row->mlGetNextChild(0, 0, position, child.mpPut())) == S_OK;)
        {
            if (visit(child))
                return true;
        }
        if (const auto drawings = goTryQuery<IFileRefItem2>(row))
        {
            ComPtr<IUnknown> list;
            glCheck(drawings->mlGetDrawings(0, 0, list.mpPut()));
            for (ComPtr<IFileRefItem> child;
                 list && glCheck(drawings->mlGetNextDrawing(0, 0, list, child.mpPut())) == S_OK;)
            {
                if (visit(child))
                    return true;
            }
        }
        return false;
    }

    void mvOpen(LPARAM index)
    {
        if (index < 0 || static_cast<size_t>(index) >= moRows.size() || moRows[index].mbOpened)
            return;
        moRows[index].mbOpened = true;
        const ComPtr<IFileRefItem> row = moRows[index].mpRow;
        const HTREEITEM item = moRows[index].mhItem;
        std::vector<ComPtr<IFileRefItem>> children;
        goAskAddIn([&] {
            mzVisitRowsBelow(row, [&](IFileRefItem* child) { return children.emplace_back(child), false; });
        });
        for (const ComPtr<IFileRefItem>& child : children)
            mvInsert(child, item);
    }

    void mvInsert(IFileRefItem* row, HTREEITEM parent)
    {
        long kind = 0;
        long state = 0;
        _bstr_t status;
        long checked = 0;
        long hasBox = 0;
        std::wstring label;
        Variant configuration;
        bool hasRowsBelow = false;
        goAskAddIn([&] {
            glCheck(row->mlGetStatus(0, &kind, &state, status.GetAddress()));
            glCheck(row->mlGetAttribute(0, 0, XRefTree::CheckBox, &checked, &hasBox));
            label = goGet(row, &IFileRefItem::mlGetName, 0);
            const auto columns = goTryQuery<IFileRefItem3>(row);
            if (!columns ||
                FAILED(columns->mlGetColumnValue(XRefTree::ConfigurationColumn, 0, configuration.mpPut())))
                configuration = Variant();
            hasRowsBelow = mzVisitRowsBelow(row, [](IFileRefItem*) { return true; });
        });

        if (const std::wstring name = configuration.moAsText(); !name.empty())
            label += L" <" + name + L'>';
        if (status.length() > 0)
            label += L" - " + goText(status);

        TVINSERTSTRUCTW insert{};
        insert.hParent = parent;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_STATE | TVIF_PARAM | TVIF_CHILDREN;
        insert.item.pszText = label.data();
        insert.item.lParam = static_cast<LPARAM>(moRows.size());
        insert.item.cChildren = hasRowsBelow ? 1 : 0;
        insert.item.stateMask = TVIS_STATEIMAGEMASK;
        insert.item.state = INDEXTOSTATEIMAGEMASK(hasBox ? (checked ? iChecked : iCleared) : iNoBox);
        const auto item = reinterpret_cast<HTREEITEM>(mlSend(TVM_INSERTITEMW, 0, &insert));
        moRows.push_back({row, item});
        mvShowBox(moRows.back());
    }

    // Rows of one file share its state, so every box is shown anew as the owner now has it.
    void mvToggle(HTREEITEM item)
    {
        const auto row = std::ranges::find(moRows, item, &Row::mhItem);
        long checked = 0;
        long hasBox = 0;
        if (row == moRows.end() || FAILED(goAskAddIn([&] {
                return row->mpRow->mlGetAttribute(0, 0, XRefTree::CheckBox, &checked, &hasBox);
            })) ||
            !hasBox)
            return;
        glCheck(goAskAddIn([&] { return row->mpRow->mlSetAttribute(0, 0, 0, XRefTree::CheckBox, !checked); }));
        for (const Row& each : moRows)
            mvShowBox(each);
    }

    // The tree view gives a new row a box of its own accord.
    void mvShowBox(const Row& row) const
    {
        long checked = 0;
        long hasBox = 0;
        glCheck(
            goAskAddIn([&] { return row.mpRow->mlGetAttribute(0, 0, XRefTree::CheckBox, &checked, &hasBox); }));
        TVITEMW state{};
        state.mask = TVIF_STATE;
        state.hItem = row.mhItem;
        state.stateMask = TVIS_STATEIMAGEMASK;
        state.state = INDEXTOSTATEIMAGEMASK(hasBox ? (checked ? iChecked : iCleared) : iNoBox);
        mlSend(TVM_SETITEMW, 0, &state);
    }

    // The state images: nothing, a cleared box and a checked one. The tree view's own would toggle by
    // themselves, and be made anew in their own time.
    void mvMakeBoxes()
    {
        const int size = GetSystemMetrics(SM_CXSMICON);
        mhBoxes = ImageList_Create(size, size, ILC_COLOR32, 3, 0);
        const HDC screen = GetDC(nullptr);
        const HDC device = CreateCompatibleDC(screen);
        const HPEN ink = CreatePen(PS_SOLID, 2, GetSysColor(COLOR_WINDOWTEXT));
        for (const UINT look : {iNoBox, iCleared, iChecked})
        {
            const HBITMAP picture = CreateCompatibleBitmap(screen, size, size);
            const HGDIOBJ previous = SelectObject(device, picture);
            RECT area{0, 0, size, size};
            FillRect(device, &area, GetSysColorBrush(COLOR_WINDOW));
            InflateRect(&area, -2, -2);
            if (look != iNoBox)
                FrameRect(device, &area, GetSysColorBrush(COLOR_WINDOWTEXT));
            if (look == iChecked)
            {
                const HGDIOBJ pen = SelectObject(device, ink);
                const POINT tick[] = {
                    {area.left + 2, size / 2}, {size / 2 - 1, area.bottom - 3}, {area.right - 3, area.top + 2}};
                Polyline(device, tick, 3);
                SelectObject(device, pen);
            }
            SelectObject(device, previous);
            ImageList_Add(mhBoxes, picture, nullptr);
            DeleteObject(picture);
        }
        DeleteObject(ink);
        DeleteDC(device);
        ReleaseDC(nullptr, screen);
    }

    Holder moHolder;
    HIMAGELIST mhBoxes = nullptr;
    ComPtr<IFileRefCmd> mpOwner;
    std::vector<Row> moRows;
};
} // namespace

TreeListService::TreeListService()
{
    glCheck(CoRegisterClassObject(CLSID_XRefTreeListCtrl, ClassFactory<TreeList>::mzCreate(),
                                  CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &miRegistration));
}

TreeListService::~TreeListService()
{
    CoRevokeClassObject(miRegistration);
}
} // namespace host
