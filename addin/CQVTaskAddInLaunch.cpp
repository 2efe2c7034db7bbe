// The hooks that serve a user: launching a task, and looking at an instance of it.
#include "addin/CQVTaskAddIn.h"

#include "lists/CFileDetailsPageDlg.h"
#include "lists/CSelectionDlg.h"
#include "print/PrintUIDlg.h"
#include "setup/CConversionSettingsPageDlg.h"
#include "util/FileExtensions.h"
#include "util/Path.h"

namespace
{
TextId goDetailsTitle(TaskType type, bool finished)
{
    if (finished && type == TaskType::Convert)
        return {113, L"Converted Files"};
    if (finished && type == TaskType::Print)
        return {114, L"Printed Files"};
    return {115, L"Selected Files"};
}

LaunchFileKinds goKindsOf(const KovManager::Sources& sources)
{
    LaunchFileKinds kinds;
    for (const auto& source : sources)
    {
        kinds.miBits |= gbHasExtension(source->moPath, Extension::Assembly) ? LaunchFileKinds::Assembly
                        : gbHasExtension(source->moPath, Extension::Part)   ? LaunchFileKinds::Part
                                                                            : LaunchFileKinds::Other;
    }
    return kinds;
}
} // namespace

HRESULT CQVTaskAddIn::mlPrepareLaunch(IKovVault5* vault, KovCmd& cmd, SAFEARRAY** files) noexcept
{
    return glGuard([&] {
        const auto instance = goQuery<IKovTaskInstance>(cmd.mpObject);
        glCheck(miGetTaskType(instance, true, &meTaskType));
        mvAskForFiles(vault, instance, cmd, files);

        if (meTaskType == TaskType::Convert)
            return mvPromptForConversion(vault, instance, cmd, *files), S_OK;
        if (meTaskType == TaskType::Print && !cmd.mbCancel)
            mvPromptForPrinting(vault, instance, cmd, files);
        if (!cmd.mbCancel)
            moRecordSelection(vault, instance, *files);
        return S_OK;
    });
}

HRESULT CQVTaskAddIn::mlConfirmLaunch(IKovVault5*, KovCmd& cmd) noexcept
{
    return glGuard([&] {
        if (goText(cmd.moComment) != L"OK")
            return S_OK;

        const auto instance = goRequire<IKovTaskInstance>(cmd.mpObject);
        if (meTaskType != TaskType::Convert || !mpConversionPrompt)
            return S_OK;

        // What the user was told is refused does not launch.
        const HRESULT saved = glCheck(mpConversionPrompt->mlSaveTaskValues(instance));
        if (saved == S_FALSE)
            cmd.mbCancel = VARIANT_TRUE;
        return saved;
    });
}

HRESULT CQVTaskAddIn::mlShowDetails(IKovVault5* vault, KovCmd& cmd) noexcept
{
    return glGuard([&] {
        const auto instance = goQuery<IKovTaskInstance>(cmd.mpObject);
        const long status = goGet(instance, &IKovTaskInstance::mlGetStatus);
        const bool finished =
            status == TaskStatus::Succeeded || status == TaskStatus::Finished || status == TaskStatus::Failed;
        glCheck(miGetTaskType(instance, true, &meTaskType));

        // The earlier page goes first, and saves its column widths for this one.
        mpDetailsPage.reset();
        mpDetailsPage = std::make_unique<CFileDetailsPageDlg>(goTryQuery<KovVaultEx>(vault), instance,
                                                              meTaskType, finished);
        mpDetailsPage->mvCreate(ghWindowFromLong(cmd.miParentWindow));
        mvHandPageToHost(cmd, *mpDetailsPage, goLocalText(goDetailsTitle(meTaskType, finished)));
        return S_OK;
    });
}

// Only when the host has passed none.
void CQVTaskAddIn::mvAskForFiles(IKovVault5* vault, IKovTaskInstance* instance, KovCmd& cmd, SAFEARRAY** files)
{
    CSelectionDlg dialog(goTryQuery<KovVaultEx>(vault), goGet(instance, &IKovTaskInstance::mlGetName));
    if (SafeArr<SelectedFileRecord>(*files, ArrayUse::Borrow).miCount() > 0)
        return;

    const bool chosen = dialog.miDoModal(ghWindowFromLong(cmd.miParentWindow)) == IDOK;
    if (chosen)
        glCheck(dialog.mlStoreSelection(files));
    cmd.mbCancel = giVariantBool(!chosen);
}

void CQVTaskAddIn::mvPromptForConversion(IKovVault5* vault, IKovTaskInstance* instance, KovCmd& cmd,
                                         SAFEARRAY* files)
{
    // A page needs a parent even to find that it has nothing to ask.
    const HWND parent = ghWindowFromLong(cmd.miParentWindow);
    mpConversionPrompt.reset(); // the prompt that it replaces goes first, window and all
    mpConversionPrompt =
        std::make_unique<CConversionSettingsPageDlg>(goTryQuery<KovVaultEx>(vault), instance, PageMode::Launch);
    mpConversionPrompt->mvCreate(parent ? parent : HWND_MESSAGE);

    mpConversionPrompt->mlLoadTaskValues(instance, goKindsOf(moRecordSelection(vault, instance, files)));
    if (mpConversionPrompt->mbHasUserSettings())
        mvHandPageToHost(cmd, *mpConversionPrompt, goLocalText(CConversionSettingsPageDlg::moTitle));
}

// Shown or not, the prompt decides which files are printed.
void CQVTaskAddIn::mvPromptForPrinting(IKovVault5*, IKovTaskInstance* instance, KovCmd& cmd, SAFEARRAY** files)
{
    const bool show = goFindTaskValue(instance, TaskVariable::ShowPrintDialog).value_or(true).mbAsBool();
    if (!gbRunPrintPrompt(static_cast<IDispatch*>(this), &cmd, files, show))
        cmd.mbCancel = VARIANT_TRUE;
}

// So that the details page has something to show before the run.
KovManager::Sources CQVTaskAddIn::moRecordSelection(IKovVault5* vault, IKovTaskInstance* instance,
                                                    SAFEARRAY* files)
{
    KovManager::Sources sources;
    moVault.mvGetFiles(vault, instance, files, sources, false);
    glCheck(moVault.mlWriteFileLists(instance, TaskType::Unknown, &sources));
    return sources;
}

// The host holds the add-in for as long as it shows the page.
void CQVTaskAddIn::mvHandPageToHost(KovCmd& cmd, HWND page, const std::wstring& title)
{
    gvReplaceBstr(cmd.moComment, title);
    cmd.miParentWindow = HandleToLong(page);
    // The field held a reference to the host's object, which goes once the add-in has taken its place.
    const auto replaced =
        ComPtr<IUnknown>::mzAdopt(std::exchange(cmd.mpObject, ComPtr<IDispatch>(this).mpDetach()));
}
