#include "print/PrintUIDlg.h"

#include "lists/IconLibrary.h"
#include "print/CMarginsDlg.h"
#include "print/FileRefItemImp.h"
#include "print/PaperSizes.h"
#include "print/PrintTaskValues.h"
#include "print/PrintUIPos.h"
#include "util/Text.h"
#include "vault/ErrorText.h"

#include <algorithm>

namespace
{
namespace Names = TaskVariable;

constexpr SIZE oSmallestPrompt = {500, 540};
constexpr int iLargestScale = 999;

enum Tab
{
    FilesTab = 0,
    MarginsTab = 1,
};

// The combo boxes' images
enum Image
{
    PrinterImage = 0,
    PaperImage = 1,
};

constexpr TextId oPrint{92, L"Print"};

void gvCover(Window window, const RECT& area)
{
    window.mvMoveTo(area.left, area.top);
    window.mvResize(giWidth(area), giHeight(area));
}

} // namespace

bool gbRunPrintPrompt(IUnknown* addIn, KovCmd* cmd, SAFEARRAY** files, bool show)
{
    if (!cmd)
    {
        MessageBoxW(nullptr, L"KovCmd struct is NULL", L"Qorvane Print Add-In", MB_OK | MB_SYSTEMMODAL);
        return false;
    }
    const ComPtr<IUnknown> heldForTheCall(addIn);
    PrintUIDlg dialog(*cmd, files, show);
    return dialog.DoModal() == IDOK;
}

PrintUIDlg::PrintUIDlg(KovCmd& cmd, SAFEARRAY** files, bool show)
    : CDllDlg(IDD_PRINT_PROMPT, L"PrintUIDlg", ghWindowFromLong(cmd.miParentWindow)), mpFiles(files),
      moCmd(cmd), mbShow(show)
{
    if (cmd.mpObject)
        cmd.mpObject->QueryInterface(IID_PPV_ARGS(mpInstance.mpPut()));

    mvOnNotify(IDC_PROMPT_TABS, TCN_SELCHANGE,
               [this](auto&) { mvShowTab(TabControl(moItem(IDC_PROMPT_TABS)).miSelection()); });
    for (const int id : {IDC_AS_BUILT_REFERENCES, IDC_LATEST_REFERENCES})
        mvOnClick(id, [this] { mvRefreshTree(); });
    mvOnCommand(IDC_COPIES, EN_CHANGE, [this] { mvUpdateTotal(); });
    mvOnCommand(IDC_PROMPT_PAPER, CBN_SELCHANGE, [this] { mvSelectPrinterForPaper(); });
    mvOnMessage(WM_ERASEBKGND, [this](const Message& message, const Rest& rest) {
        return OnEraseBackground(reinterpret_cast<HDC>(message.miFirst)) ? TRUE : rest();
    });
    mvAfterOthers(WM_GETMINMAXINFO, [](const Message& message) {
        reinterpret_cast<MINMAXINFO*>(message.miSecond)->ptMinTrackSize = {oSmallestPrompt.cx,
                                                                           oSmallestPrompt.cy};
    });
}

// The tree's window goes with the tab control, and holds the last reference to the control.
PrintUIDlg::~PrintUIDlg()
{
    mvDestroy();
    mpTree = nullptr;
}

STDMETHODIMP PrintUIDlg::QueryInterface(REFIID iid, void** result) noexcept
{
    if (!result)
        return E_POINTER;
    *result = iid == IID_IUnknown || iid == __uuidof(IFileRefCmd) ? static_cast<IFileRefCmd*>(this) : nullptr;
    return *result ? S_OK : E_NOINTERFACE;
}

STDMETHODIMP PrintUIDlg::mlGetColumns(SAFEARRAY** shown, SAFEARRAY** order, long* options) noexcept
{
    if (!shown || !order || !options)
        return E_INVALIDARG;
    return glGuard([&] {
        const std::vector<long> columns(std::begin(XRefTree::Columns), std::end(XRefTree::Columns));
        *shown = gpCopyToArray(columns);
        *order = gpCopyToArray(columns);
        *options = XRefTree::Options;
    });
}

STDMETHODIMP PrintUIDlg::mlGetRootItems(long, IUnknown** position) noexcept
{
    return mlBuildFileTree(position);
}

STDMETHODIMP PrintUIDlg::mlGetNextRootItem(long, IUnknown* position, IFileRefItem** item) noexcept
{
    if (!position || !item)
        return E_INVALIDARG;
    return FileRefItemImp::mzGetNext(position, *this, item);
}

STDMETHODIMP PrintUIDlg::mlGetCommandText(long id, BSTR* text) noexcept
{
    return id == XRefTree::PrintCommand ? glGuard([&] { return glAnswer(text, goLocalText(oPrint)); })
                                        : E_NOTIMPL;
}

void PrintUIDlg::OnInitDialog()
{
    CDllDlg::OnInitDialog();
    mvSetUpButtons();
    if (!mbHasInstance())
        return mvEnd(IDCANCEL);
    mvLoadControls();
    mvOfferReferenceVersions();
    mvAddTabs();
    if (!mbCreateTreeOrSay())
        return mvEnd(IDCANCEL);
    mvSetUpScale();

    // Unseen, the prompt stores what OK would store had nobody touched it.
    if (!mbShow)
        return mvEnd(mbStoreUntouched() ? IDOK : IDCANCEL);
    mvLayOut();
}

void PrintUIDlg::OnOK()
{
    // The tab is chosen too, so that a click on Files leads back.
    if (mbMarginsTab && !moMargins.mbStoreTaskValues(*this))
    {
        TabControl(moItem(IDC_PROMPT_TABS)).mvSelect(MarginsTab);
        return mvShowTab(MarginsTab);
    }
    if (mbReadControls())
        mvEnd(IDOK);
}

void PrintUIDlg::mvExchangeData(const DataExchange& exchange)
{
    exchange.mbIsReading() ? mvStoreTaskValues() : mvLoadTaskValues();
}

bool PrintUIDlg::mbHasInstance() const
{
    if (!mpInstance)
        miMessageBox(L"Failed to get IKovTaskInstance ptr from KovCmd", MB_OK);
    return mpInstance != nullptr;
}

void PrintUIDlg::mvLoadControls()
{
    moIcons.push_back(ghGlyphbankPNGIcon(L"PNG_PRINT"));
    mlSend(WM_SETICON, ICON_SMALL, moIcons.back().get());
    moMargins.mvLoadTaskValues(mpInstance);
    mvWriteControls();

    moImages.mbCreate(goSmallImageSize(), ILC_COLOR32 | ILC_MASK, 2, 1);
    for (const wchar_t* name : {L"PNG_PRINT", L"PNG_FILE"})
        moImages.miAdd(ghGlyphbankPNGIcon(name).get());
    for (const int id : {IDC_PROMPT_PRINTER, IDC_PROMPT_PAPER})
        moItem(id).mlSend(CBEM_SETIMAGELIST, 0, static_cast<HIMAGELIST>(moImages));
}

void PrintUIDlg::mvOfferReferenceVersions()
{
    mbAsksReferenceVersions = miInt(Names::ReferenceVersions, ReferenceVersions::Ask) == ReferenceVersions::Ask;
    if (!mbAsksReferenceVersions)
        mvShowItems({IDC_REFERENCES_LABEL, IDC_AS_BUILT_REFERENCES, IDC_LATEST_REFERENCES}, false);
}

void PrintUIDlg::mvAddTabs()
{
    mbMarginsTab = mbShowsMarginsTab();
    const TabControl tabs = moItem(IDC_PROMPT_TABS);
    tabs.mvAdd(goLocalText(FileTree::moTitle));
    if (mbMarginsTab)
        tabs.mvAdd(goLocalText(PrintUIMarginsDlg::moTitle));
    moItem(IDC_TREE_PLACE).mvShow(false);
}

bool PrintUIDlg::mbCreateTreeOrSay()
{
    const HRESULT code = glGuard([&] { mvCreateTree(); });
    if (FAILED(code))
        miMessageBox(L"Could not create the IXRefTreeListCtrl control.\n" + goText(gvGetErrorText(code)),
                     MB_OK | MB_ICONERROR, L"Print Task");
    return SUCCEEDED(code);
}

void PrintUIDlg::mvSetUpScale() const
{
    moItem(IDC_SCALE_SPIN).mlSend(UDM_SETRANGE32, 0, iLargestScale);
    moItem(IDC_SCALE_SPIN).mlSend(UDM_SETBUDDY, static_cast<HWND>(moItem(IDC_SCALE)));
}

bool PrintUIDlg::mbStoreUntouched()
{
    return (!mbMarginsTab || moMargins.mbStoreTaskValues(*this)) && mbReadControls();
}

void PrintUIDlg::mvSetUpButtons()
{
    moItem(IDOK).mvSetText(goLocalText(oPrint));
    const std::pair<int, const wchar_t*> buttons[] = {{IDC_LATEST_REFERENCES, L"PNG_REF_LATEST"},
                                                      {IDC_AS_BUILT_REFERENCES, L"PNG_REF_AS_BUILT"}};
    for (const auto& [id, icon] : buttons)
    {
        moIcons.push_back(ghGlyphbankPNGIcon(icon));
        moItem(id).mlSend(BM_SETIMAGE, IMAGE_ICON, moIcons.back().get());
    }
    moLayout().mvSetToolTip(IDC_AS_BUILT_REFERENCES,
                            goLocalText({123, L"Referenced version"}, L"TS", L"RefDlg").c_str());
    moLayout().mvSetToolTip(IDC_LATEST_REFERENCES,
                            goLocalText({124, L"Latest version"}, L"TS", L"RefDlg").c_str());
}

void PrintUIDlg::mvCreateTree()
{
    ComPtr<IUnknown> control;
    glCheck(CoCreateInstance(CLSID_XRefTreeListCtrl, nullptr,
                             CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER |
                                 CLSCTX_REMOTE_SERVER,
                             IID_PPV_ARGS(control.mpPut())));
    glCheck(OleRun(control));
    mpTree = goQuery<IXRefTreeListCtrl>(control);

    const Window tabs = moItem(IDC_PROMPT_TABS);
    RECT place = moItem(IDC_TREE_PLACE).moGetBounds();
    MapWindowPoints(mhWindow, tabs, reinterpret_cast<POINT*>(&place), 2);
    glCheck(mpTree->mlCreateWindow(HandleToLong(static_cast<HWND>(tabs)), place.left, place.top, giWidth(place),
                                   giHeight(place), this, goBstr(L"PrintUIDlg")));
    moTreeWindow = ghWindowFromLong(goGet(mpTree, &IXRefTreeListCtrl::mlGetWindow));
    glCheck(mpTree->mlRefresh());
}

void PrintUIDlg::mvLayOut()
{
    mvAnchor({IDC_PROMPT_TABS, IDC_TREE_PLACE}, StrWnd::AllSides);
    mvAnchor({IDC_REFERENCES_LABEL, IDC_AS_BUILT_REFERENCES, IDC_LATEST_REFERENCES},
             StrWnd::Top | StrWnd::Right);
    mvAnchor({IDC_PROMPT_ORIENTATION_BOX, IDC_PORTRAIT, IDC_LANDSCAPE, IDC_PROMPT_PRINTER_LABEL,
              IDC_PROMPT_PAPER_LABEL, IDC_COPIES, IDC_COPIES_LABEL, IDC_PROMPT_SCALE_LABEL, IDC_SCALE,
              IDC_SCALE_SPIN, IDC_STATIC},
             StrWnd::Left | StrWnd::Bottom);
    mvAnchor({IDC_PROMPT_PRINTER, IDC_PROMPT_PAPER, IDC_TOTAL}, StrWnd::Left | StrWnd::Right | StrWnd::Bottom);
    mvAnchor({IDOK, IDCANCEL, ID_HELP}, StrWnd::Right | StrWnd::Bottom);
    mvPlaceOnTabs();

    // Moving the window applies the layout once.
    const RECT bounds = moGetBounds();
    SetWindowPos(mhWindow, nullptr, bounds.left + 1, bounds.top + 1, giWidth(bounds) - 2, giHeight(bounds) - 2,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(mhWindow, nullptr, bounds.left, bounds.top, giWidth(bounds), giHeight(bounds),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    moSizeGrip.mvCreate(*this);
    moSizeGrip.mvMoveToCorner();
    mvAnchor(moSizeGrip, StrWnd::Right | StrWnd::Bottom);
}

// The tree and the margins page cover the tab control's display area, the tree as a child of the control.
void PrintUIDlg::mvPlaceOnTabs()
{
    const TabControl tabs = moItem(IDC_PROMPT_TABS);
    RECT area = tabs.moGetClientRect();
    tabs.mlSend(TCM_ADJUSTRECT, FALSE, &area);
    gvCover(moTreeWindow, area);
    mvAnchor(moTreeWindow, StrWnd::AllSides);

    if (!mbMarginsTab || !moMargins.Create(IDD_PRINT_MARGINS, mhWindow))
        return;
    moMargins.mvShow(false);
    MapWindowPoints(tabs, mhWindow, reinterpret_cast<POINT*>(&area), 2);
    gvCover(moMargins, area);
    mvAnchor(moMargins, StrWnd::AllSides);
}

bool PrintUIDlg::mbShowsMarginsTab() const
{
    constexpr const wchar_t* types[] = {Names::MarginType, Names::HeaderType, Names::FooterType};
    return std::ranges::any_of(
        types, [this](const wchar_t* name) { return miInt(name, MarginsType::Ask) == MarginsType::Ask; });
}

int PrintUIDlg::miInt(const wchar_t* name, int fallback) const
{
    return giGetTaskInt(name, mpInstance, fallback);
}
