// The print dialog at the launch of a print task: which files and references are printed, and how.
//
// It also runs unseen, when the task is not to ask: built and listed as for the user, it stores what an
// untouched OK would store.
#pragma once

#include "framework/UserHandles.h"
#include "print/CDllDlg.h"
#include "print/FileTree.h"
#include "print/PrintUIMarginsDlg.h"
#include "print/SizeGrip.h"
#include "util/ImageListXP.h"

// True when the dialog ended with OK; the command's file array then holds the checked files.
[[nodiscard]] bool gbRunPrintPrompt(IUnknown* addIn, KovCmd* cmd, SAFEARRAY** files, bool show);

// False when the local copy cannot be found.
[[nodiscard]] bool gbGetLocalWriteTime(const std::wstring& path, DATE& time);

class PrintUIDlg final : public CDllDlg, public IFileRefCmd
{
public:
    PrintUIDlg(KovCmd& cmd, SAFEARRAY** files, bool show);
    ~PrintUIDlg() override;

    // The number of copies times the number of checked files.
    void mvUpdateTotal() const;

    // IFileRefCmd, which lives as long as the dialog.
    STDMETHODIMP QueryInterface(REFIID iid, void** result) noexcept override;
    STDMETHODIMP_(ULONG) AddRef() noexcept override { return 1; }
    STDMETHODIMP_(ULONG) Release() noexcept override { return 1; }
    STDMETHODIMP mlGetColumns(SAFEARRAY** shown, SAFEARRAY** order, long* options) noexcept override;
    STDMETHODIMP mlNoOp() noexcept override { return S_OK; }
    STDMETHODIMP mlGetRootItems(long, IUnknown** position) noexcept override;
    STDMETHODIMP mlGetNextRootItem(long, IUnknown* position, IFileRefItem** item) noexcept override;
    STDMETHODIMP mlReserved1() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP mlReserved2() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP mlGetCommandText(long id, BSTR* text) noexcept override;
    STDMETHODIMP mlReserved3() noexcept override { return E_NOTIMPL; }

private:
    void OnInitDialog() override;
    void OnOK() override;
    void mvExchangeData(const DataExchange& exchange) override;

    // Building
    void mvSetUpButtons();
    [[nodiscard]] bool mbHasInstance() const; // else tells the user
    void mvLoadControls();
    void mvOfferReferenceVersions();
    void mvAddTabs();
    [[nodiscard]] bool mbCreateTreeOrSay();
    void mvCreateTree();
    void mvSetUpScale() const;
    [[nodiscard]] bool mbStoreUntouched();
    void mvLayOut();
    void mvPlaceOnTabs();
    [[nodiscard]] bool mbShowsMarginsTab() const;

    // Loading and storing
    void mvLoadTaskValues();
    void mvFillPrinters() const;
    void mvFillPapers() const;
    void mvSelectPrinterForPaper() const;
    void mvStoreTaskValues();
    void mvStore(const wchar_t* name, const Variant& value, int control) const;
    [[nodiscard]] bool mbStoreSelection() const;

    // The tree
    HRESULT mlBuildFileTree(IUnknown** position);
    // The listing holds the values of the rows.
    HRESULT mlListFiles(ComPtr<KovBatchListing>& listing, SafeArr<ListingColumnRecord>& columns,
                        SafeArr<ListingRowRecord>& rows);
    void mvRefreshTree();
    void mvShowTab(int tab) const;
    bool OnEraseBackground(HDC device) const;

    [[nodiscard]] int miInt(const wchar_t* name, int fallback) const;

    ComPtr<IXRefTreeListCtrl> mpTree;
    Window moTreeWindow;
    SAFEARRAY** mpFiles;
    PrintUIMarginsDlg moMargins;
    KovCmd& moCmd;
    ComPtr<IKovTaskInstance> mpInstance;
    ImageListXP moImages;
    bool mbMarginsTab = false;
    bool mbAsksReferenceVersions = false; // as read when the dialog was built; a store writes its own answer
    FileTree moTree;
    FileTree::Selection moSelection;
    HRESULT miListingResult = S_OK; // already told to the user
    bool mbShow;
    SizeGrip moSizeGrip;
    std::vector<UniqueIcon> moIcons;
};
