// The hooks that serve an administrator: showing a task's pages, and storing them.
#include "addin/CQVTaskAddIn.h"

#include "print/CFilesDlg.h"
#include "print/CMarginsDlg.h"
#include "print/CPaperSizeDlg.h"
#include "print/CPrinterDlg.h"
#include "setup/CFileCardPageDlg.h"
#include "setup/CMenuCommandDlg.h"
#include "setup/COutputFileDetailsPageDlg.h"
#include "setup/CScriptPageDlg.h"

namespace
{
constexpr long iTaskFlags = 0x17;
constexpr long iMenuCommandFlags = 0x4001;

constexpr TextId oMenuCommandName{129, L"Menu Command"};

// A page whose load fails is shown all the same; its store then answers that failure.
template <class Page, class... Arguments>
void gvOpenPage(std::unique_ptr<Page>& page, HWND parent, IUnknown* task, Arguments&&... arguments)
{
    page = std::make_unique<Page>(std::forward<Arguments>(arguments)...);
    page->mvCreate(parent);
    page->mlLoadTaskValues(task);
}

// Stops at the first failure.
HRESULT glSavePages(std::initializer_list<TaskPage*> pages, IUnknown* task,
                    HRESULT (TaskPage::*save)(IUnknown*) noexcept = &TaskPage::mlSaveTaskValues)
{
    for (TaskPage* page : pages)
    {
        if (const HRESULT result = page ? (page->*save)(task) : S_OK; FAILED(result))
            return result;
    }
    return S_OK;
}

// The host keeps its dialog open, at that page.
void gvRefuse(KovCmd& cmd, const std::wstring& pageName)
{
    gvReplaceBstr(cmd.moComment, pageName);
    cmd.mbCancel = VARIANT_TRUE;
}
} // namespace

HRESULT CQVTaskAddIn::mlSetupPages(IKovVault5* vault, KovCmd& cmd)
{
    const auto task = goRequire<KovTaskProperties>(cmd.mpObject);
    const HWND parent = ghWindowFromLong(cmd.miParentWindow);
    if (!IsWindow(parent))
        return E_INVALIDARG;

    glCheck(task->mlSetFlags(iTaskFlags));
    glCheck(miGetTaskType(task, false, &meTaskType));
    mvDeletePages();

    gvOpenPage(mpMenuCommandPage, parent, task, meTaskType);
    PageList pages = {{oMenuCommandName, *mpMenuCommandPage}};
    if (meTaskType == TaskType::Convert)
        mvBuildConvertPages(parent, goTryQuery<KovVaultEx>(vault), task, pages);
    else if (meTaskType == TaskType::Print)
        mvBuildPrintPages(parent, goTryQuery<KovVaultEx>(vault), task, pages);
    else
        mvBuildScriptPage(parent, task, pages);

    SafeArr<SetupPageRecord> records(pages.size());
    std::ranges::transform(pages, records.begin(), [this](const auto& page) {
        return SetupPageRecord{goBstr(goLocalText(page.first)).Detach(), HandleToLong(page.second),
                               ComPtr<IDispatch>(this).mpDetach()};
    });
    return task->mlSetSetupPages(records.mpHandOver());
}

HRESULT CQVTaskAddIn::mlSetupConfirm(IKovVault5*, KovCmd& cmd)
{
    if (goText(cmd.moComment) != L"OK")
        return S_OK;

    const auto task = goRequire<KovTaskProperties>(cmd.mpObject);
    if (mpMenuCommandPage && glCheck(mpMenuCommandPage->mlSaveTaskValues(task)) == S_FALSE)
    {
        gvRefuse(cmd, goLocalText(oMenuCommandName));
        return S_OK;
    }

    HRESULT stored = S_OK;
    if (meTaskType == TaskType::Convert && mpFileCardPage && !mpFileCardPage->mbReadControls())
        gvRefuse(cmd, goLocalText(CFileCardPageDlg::moTitle));
    else if (meTaskType == TaskType::Convert)
        stored = glSavePages({mpConversionPage.get(), mpFileCardPage.get(), mpOutputPage.get()}, task);
    else if (meTaskType == TaskType::Script)
        stored = glSavePages({mpScriptPage.get()}, task);
    else if (std::wstring refusingPage; meTaskType == TaskType::Print)
    {
        stored = mlSavePrintPages(task, refusingPage);
        if (stored == S_FALSE)
            gvRefuse(cmd, refusingPage);
    }

    const HRESULT written = mlSetMenuCommand(task, meTaskType);
    return FAILED(stored) ? stored : written;
}

void CQVTaskAddIn::mvBuildConvertPages(HWND parent, KovVaultEx* vault, KovTaskProperties* task, PageList& pages)
{
    gvOpenPage(mpConversionPage, parent, task, vault, task, PageMode::SetUp);
    gvOpenPage(mpFileCardPage, parent, task, vault);
    gvOpenPage(mpOutputPage, parent, task, vault, task, *mpConversionPage);
    pages.insert(pages.end(), {{CConversionSettingsPageDlg::moTitle, *mpConversionPage},
                               {CFileCardPageDlg::moTitle, *mpFileCardPage},
                               {{21, L"Output File Details"}, *mpOutputPage}});
}

void CQVTaskAddIn::mvBuildPrintPages(HWND parent, KovVaultEx* vault, KovTaskProperties* task, PageList& pages)
{
    gvOpenPage(mpPrinterPage, parent, task);
    gvOpenPage(mpPaperSizePage, parent, task);
    gvOpenPage(mpMarginsPage, parent, task);
    gvOpenPage(mpFilesPage, parent, task, vault, task);
    pages.insert(pages.end(), {{CPrinterDlg::moTitle, *mpPrinterPage},
                               {CPaperSizeDlg::moTitle, *mpPaperSizePage},
                               {CMarginsDlg::moTitle, *mpMarginsPage},
                               {CFilesDlg::moTitle, *mpFilesPage}});
}

// S_FALSE, with the name of the first page that refuses its input, before anything is stored. The host finds
// the page by the name that it was listed with. A page that could not be loaded answers that failure when
// its turn to store comes.
HRESULT CQVTaskAddIn::mlSavePrintPages(KovTaskProperties* task, std::wstring& refusingPage) const
{
    const std::pair<TaskPage*, TextId> pages[] = {
        {mpPrinterPage.get(), CPrinterDlg::moTitle},
        {mpPaperSizePage.get(), CPaperSizeDlg::moTitle},
        {mpMarginsPage.get(), CMarginsDlg::moTitle},
        {mpFilesPage.get(), CFilesDlg::moTitle},
    };
    for (const auto& [page, name] : pages)
    {
        if (page && page->mlReadControls() == S_FALSE)
        {
            refusingPage = goLocalText(name);
            return S_FALSE;
        }
    }
    return glSavePages({mpPrinterPage.get(), mpPaperSizePage.get(), mpMarginsPage.get(), mpFilesPage.get()},
                       task, &TaskPage::mlStoreTaskValues);
}

void CQVTaskAddIn::mvBuildScriptPage(HWND parent, KovTaskProperties* task, PageList& pages)
{
    mpScriptPage = std::make_unique<CScriptPageDlg>(CScriptPageDlg::Form::Page, TaskType::Script);
    mpScriptPage->mlLoadTaskValues(task);
    mpScriptPage->mvCreate(parent);
    pages.emplace_back(TextId{2, L"Script"}, *mpScriptPage);
}

// An empty array removes the task's command.
HRESULT CQVTaskAddIn::mlSetMenuCommand(KovTaskProperties* task, TaskType type) const
{
    SafeArr<MenuCommandRecord> commands(mpMenuCommandPage && mpMenuCommandPage->mbIsDisplayed() ? 1 : 0);
    for (MenuCommandRecord& command : commands)
    {
        command.miCommandID = static_cast<long>(type);
        command.moMenuText = goBstr(mpMenuCommandPage->moGetMenuText()).Detach();
        command.miFlags = iMenuCommandFlags;
        command.moStatusText = goBstr(mpMenuCommandPage->moGetStatusText()).Detach();
    }
    return task->mlSetMenuCommands(commands.mpHandOver());
}
