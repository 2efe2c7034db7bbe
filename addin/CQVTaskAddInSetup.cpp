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

// What a page is made with: the task, its vault, and the pages of the task that come before it.
struct PageSite
{
    KovVaultEx* mpVault;
    KovTaskProperties* mpTask;
    const TitledPages& moPagesBefore;

    template <class Page>
    [[nodiscard]] const Page& moEarlierPage() const
    {
        for (const auto& [title, page] : moPagesBefore)
        {
            if (const auto* found = dynamic_cast<const Page*>(page.get()))
                return *found;
        }
        gvRaise(E_UNEXPECTED);
    }
};

// A page as the host lists it: its title, and how it is made.
struct PageRow
{
    TextId moTitle;
    std::unique_ptr<TaskPage> (*mpMake)(const PageSite& site);
};

template <class Page, class... Arguments>
std::unique_ptr<TaskPage> gpMake(Arguments&&... arguments)
{
    return std::make_unique<Page>(std::forward<Arguments>(arguments)...);
}

// Shown, read and stored in this order.
const PageRow oConvertPages[] = {
    {CConversionSettingsPageDlg::moTitle,
     [](const PageSite& site) {
         return gpMake<CConversionSettingsPageDlg>(site.mpVault, site.mpTask, PageMode::SetUp);
     }},
    {CFileCardPageDlg::moTitle, [](const PageSite& site) { return gpMake<CFileCardPageDlg>(site.mpVault); }},
    {{21, L"Output File Details"},
     [](const PageSite& site) {
         return gpMake<COutputFileDetailsPageDlg>(site.mpVault, site.mpTask,
                                                  site.moEarlierPage<CConversionSettingsPageDlg>());
     }},
};
const PageRow oPrintPages[] = {
    {CPrinterDlg::moTitle, [](const PageSite&) { return gpMake<CPrinterDlg>(); }},
    {CPaperSizeDlg::moTitle, [](const PageSite&) { return gpMake<CPaperSizeDlg>(); }},
    {CMarginsDlg::moTitle, [](const PageSite&) { return gpMake<CMarginsDlg>(); }},
    {CFilesDlg::moTitle, [](const PageSite& site) { return gpMake<CFilesDlg>(site.mpVault, site.mpTask); }},
};
const PageRow oScriptPages[] = {
    {{2, L"Script"},
     [](const PageSite&) { return gpMake<CScriptPageDlg>(CScriptPageDlg::Form::Page, TaskType::Script); }},
};

struct TaskPages
{
    TaskType meType;
    std::span<const PageRow> moRows;
};

// A task of any other type is shown the script page, and stores none.
const TaskPages oTaskPages[] = {
    {TaskType::Convert, oConvertPages},
    {TaskType::Print, oPrintPages},
    {TaskType::Script, oScriptPages},
};

[[nodiscard]] const TaskPages* gpPagesOf(TaskType type)
{
    const auto found = std::ranges::find(oTaskPages, type, &TaskPages::meType);
    return found == std::end(oTaskPages) ? nullptr : found;
}

std::span<const PageRow> goPagesShownFor(TaskType type)
{
    const TaskPages* const pages = gpPagesOf(type);
    return pages ? pages->moRows : oScriptPages;
}

// The host keeps its dialog open, at that page.
void gvRefuse(KovCmd& cmd, const std::wstring& pageName)
{
    gvReplaceBstr(cmd.moComment, pageName);
    cmd.mbCancel = VARIANT_TRUE;
}
} // namespace

HRESULT CQVTaskAddIn::mlSetupPages(IKovVault5* vault, KovCmd& cmd) noexcept
{
    return glGuard([&] {
        const auto task = goRequire<KovTaskProperties>(cmd.mpObject);
        const HWND parent = ghWindowFromLong(cmd.miParentWindow);
        if (!IsWindow(parent))
            return E_INVALIDARG;

        glCheck(task->mlSetFlags(iTaskFlags));
        glCheck(miGetTaskType(task, false, &meTaskType));
        mvDeletePages();

        mpMenuCommandPage = std::make_unique<CMenuCommandDlg>(meTaskType);
        mpMenuCommandPage->mvOpen(parent, task);
        mvOpenPages(parent, goTryQuery<KovVaultEx>(vault), task);

        PageList pages = {{oMenuCommandName, *mpMenuCommandPage}};
        for (const auto& [title, page] : moSetupPages)
            pages.emplace_back(title, *page);
        SafeArr<SetupPageRecord> records(pages.size());
        std::ranges::transform(pages, records.begin(), [this](const auto& page) {
            return SetupPageRecord{goBstr(goLocalText(page.first)).Detach(), HandleToLong(page.second),
                                   ComPtr<IDispatch>(this).mpDetach()};
        });
        return task->mlSetSetupPages(records.mpHandOver());
    });
}

HRESULT CQVTaskAddIn::mlSetupConfirm(IKovVault5*, KovCmd& cmd) noexcept
{
    return glGuard([&] {
        if (goText(cmd.moComment) != L"OK")
            return S_OK;

        const auto task = goRequire<KovTaskProperties>(cmd.mpObject);
        if (mpMenuCommandPage && glCheck(mpMenuCommandPage->mlSaveTaskValues(task)) == S_FALSE)
        {
            gvRefuse(cmd, goLocalText(oMenuCommandName));
            return S_OK;
        }

        // A task of another type stores none of the pages that it was shown.
        const bool stores = gpPagesOf(meTaskType) != nullptr;
        HRESULT stored = S_OK;
        if (const auto refusing = stores ? moFindRefusingPage() : std::nullopt)
            gvRefuse(cmd, *refusing);
        else if (stores)
            stored = mlStorePages(task);

        const HRESULT written = mlSetMenuCommand(task, meTaskType);
        return FAILED(stored) ? stored : written;
    });
}

// Each page is kept before its window is made, so that one whose window fails is deleted with the others.
void CQVTaskAddIn::mvOpenPages(HWND parent, KovVaultEx* vault, KovTaskProperties* task)
{
    for (const PageRow& row : goPagesShownFor(meTaskType))
    {
        moSetupPages.push_back({row.moTitle, row.mpMake({vault, task, moSetupPages})});
        moSetupPages.back().second->mvOpen(parent, task);
    }
}

// The title of the first page that refuses its input, as the host listed it, so that it finds the page. Every
// page is read before anything is stored.
std::optional<std::wstring> CQVTaskAddIn::moFindRefusingPage() const
{
    for (const auto& [title, page] : moSetupPages)
    {
        if (page->mlReadControls() == S_FALSE)
            return goLocalText(title);
    }
    return std::nullopt;
}

// A page that could not be loaded answers that failure when its turn to store comes, which stops the rest.
HRESULT CQVTaskAddIn::mlStorePages(KovTaskProperties* task) const noexcept
{
    for (const auto& [title, page] : moSetupPages)
    {
        if (const HRESULT result = page->mlStoreTaskValues(task); FAILED(result))
            return result;
    }
    return S_OK;
}

// An empty array removes the task's command.
HRESULT CQVTaskAddIn::mlSetMenuCommand(KovTaskProperties* task, TaskType type) const noexcept
{
    return glGuard([&] {
        SafeArr<MenuCommandRecord> commands(mpMenuCommandPage && mpMenuCommandPage->mbIsDisplayed() ? 1 : 0);
        for (MenuCommandRecord& command : commands)
        {
            command.miCommandID = static_cast<long>(type);
            command.moMenuText = goBstr(mpMenuCommandPage->moGetMenuText()).Detach();
            command.miFlags = iMenuCommandFlags;
            command.moStatusText = goBstr(mpMenuCommandPage->moGetStatusText()).Detach();
        }
        return task->mlSetMenuCommands(commands.mpHandOver());
    });
}
