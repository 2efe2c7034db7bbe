// The one COM object of the library: the host's way in, and the owner of everything a task needs.
#pragma once

#include "cad/MacroContext.h"
#include "cad/QVManager.h"
#include "framework/DispatchObject.h"
#include "res/QVTaskAddIn.h"
#include "sdk/Kov.h"
#include "setup/TaskPage.h"
#include "util/Constants.h"
#include "util/LocalText.h"
#include "vault/KovManager.h"

#include <memory>

class CConversionSettingsPageDlg;
class CFileDetailsPageDlg;
class CMenuCommandDlg;

// Each member either answers an HRESULT and never raises, as the hooks do, or raises what fails and answers no
// HRESULT.
class CQVTaskAddIn final : public DispatchObject<IQVTaskAddIn, IKovAddIn5>
{
public:
    CQVTaskAddIn();
    ~CQVTaskAddIn() override;

    // IKovAddIn5
    STDMETHODIMP mlGetAddInInfo(AddInInfo* info, IKovVault5* vault, KovCmdManager* manager) noexcept override;
    STDMETHODIMP mlOnCommand(KovCmd* cmd, SAFEARRAY** files) noexcept override;

    // Reads the type through the task instance or the set-up interface of a command's object.
    [[nodiscard]] static HRESULT miGetTaskType(IUnknown* object, bool instance, TaskType* type) noexcept;

private:
    // The hooks. What fails in them becomes the result of the command.
    HRESULT mlSetupPages(IKovVault5* vault, KovCmd& cmd) noexcept;
    HRESULT mlSetupConfirm(IKovVault5* vault, KovCmd& cmd) noexcept;
    HRESULT mlShowDetails(IKovVault5* vault, KovCmd& cmd) noexcept;
    HRESULT mlRunTask(IKovVault5* vault, KovCmd& cmd, SAFEARRAY** files) noexcept;
    HRESULT mlPrepareLaunch(IKovVault5* vault, KovCmd& cmd, SAFEARRAY** files) noexcept;
    HRESULT mlConfirmLaunch(IKovVault5* vault, KovCmd& cmd) noexcept;

    void mvDeletePages() noexcept;

    // The set-up
    using PageList = std::vector<std::pair<TextId, HWND>>;
    void mvOpenPages(HWND parent, KovVaultEx* vault, KovTaskProperties* task);
    [[nodiscard]] std::optional<std::wstring> moFindRefusingPage() const;
    [[nodiscard]] HRESULT mlStorePages(KovTaskProperties* task) const noexcept;
    HRESULT mlSetMenuCommand(KovTaskProperties* task, TaskType type) const noexcept;

    // The launch
    void mvAskForFiles(IKovVault5* vault, IKovTaskInstance* instance, KovCmd& cmd, SAFEARRAY** files);
    void mvPromptForConversion(IKovVault5* vault, IKovTaskInstance* instance, KovCmd& cmd, SAFEARRAY* files);
    void mvPromptForPrinting(IKovVault5* vault, IKovTaskInstance* instance, KovCmd& cmd, SAFEARRAY** files);
    KovManager::Sources moRecordSelection(IKovVault5* vault, IKovTaskInstance* instance, SAFEARRAY* files);
    void mvHandPageToHost(KovCmd& cmd, HWND page, const std::wstring& title);

    // The run
    struct Run;
    HRESULT mlRunFiles(Run& run, SAFEARRAY* files) noexcept;
    void mvBeginRun(Run& run);
    void mvProcessFiles(Run& run);
    void mvProcessFile(Run& run, size_t index);
    [[nodiscard]] std::optional<std::wstring> moBuildMacroFor(Run& run, const KovManager::File& file);
    void mvReportSilentFiles(Run& run);
    void mvLogOrFail(Run& run, const std::wstring& report, HRESULT code);
    [[nodiscard]] std::wstring moErrorLogPathFor(Run& run) const;
    HRESULT mlEndRun(const Run& run, HRESULT result) noexcept;
    HRESULT mlFinishRun(const Run& run, HRESULT result) noexcept;
    [[nodiscard]] std::wstring moDescribeEnd(const Run& run, HRESULT result, bool logged) const;
    [[nodiscard]] std::wstring moDescribeFailure(const Run& run, HRESULT result) const;
    static void mvCheckPause(Run& run);

    // What a conversion needs besides its source
    void mvPrepareSideFiles(Run& run, const KovManager::File& file);
    void mvCheckTheme(Run& run, const KovManager::File& file);
    void mvPrepareMapFile(Run& run);
    [[noreturn]] void mvFailForPermission(Run& run, const wchar_t* message, const std::wstring& path);

    TaskType meTaskType = TaskType::Unknown; // as last read; the confirming hooks rely on it
    KovManager moVault;
    QVManager moCad;
    MacroContext moMacros;

    TitledPages moSetupPages; // of the task's type, after the menu command page
    std::unique_ptr<CConversionSettingsPageDlg> mpConversionPrompt;
    std::unique_ptr<CFileDetailsPageDlg> mpDetailsPage;
    std::unique_ptr<CMenuCommandDlg> mpMenuCommandPage;
};
