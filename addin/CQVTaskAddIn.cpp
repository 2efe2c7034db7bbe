/*
 * Answers the host's two entry points: one describes the add-in and registers its hooks, the other
 * hands each command to the handler for its type. Work in both runs inside glGuard, so what is
 * raised there comes back as an HRESULT. Pages and prompts stay in members between commands, and
 * one routine tears them down.
 */
#include "addin/CQVTaskAddIn.h"

#include "addin/Version.h"
#include "lists/CFileDetailsPageDlg.h"
#include "setup/CConversionSettingsPageDlg.h"
#include "setup/CMenuCommandDlg.h"
#include "util/Text.h"
#include "vault/TaskValues.h"

namespace
{
constexpr int iMajorVersion = QVTASKADDIN_VERSION_MAJOR;
constexpr int iServicePack = QVTASKADDIN_VERSION_MINOR;
constexpr int iBuild = QVTASKADDIN_VERSION_PATCH;

// The host whose interfaces the add-in was built against, whatever the add-in's own version.
constexpr int iRequiredHostMajor = 33;

constexpr KovCmdType oHooks[] = {HookSetupPages,    HookSetupConfirm,  HookShowDetails,
                                 HookPrepareLaunch, HookConfirmLaunch, HookRunTask};

AddInInfo goDescribeAddIn()
{
    _bstr_t name = L"" QVTASKADDIN_DESCRIPTION;
    _bstr_t maker = L"Brannvik Werke";
    _bstr_t description = goBstr(L"Add-in used to run custom Qorvane macros\r\n" +
                                 goFormat(L"Version %d, SP%d, Build %d", iMajorVersion, iServicePack, iBuild));
    // Detach gives the three strings up to the record, whose receiver then owns them. The version
    // is packed by decimal place: version 2, SP 3, build 45 gives 2'030'045, so a service pack of
    // 100 or a build of 10'000 would spill into the part above.
    return {.moName = name.Detach(),
            .moMaker = maker.Detach(),
            .moDescription = description.Detach(),
            .miVersion = iMajorVersion * 1'000'000 + iServicePack * 10'000 + iBuild,
            .miRequiredHostMajor = iRequiredHostMajor,
            .miRequiredHostMinor = 0};
}
} // namespace

// Defined here, where the dialog classes are complete, as the unique_ptr members need.
CQVTaskAddIn::CQVTaskAddIn() = default;

CQVTaskAddIn::~CQVTaskAddIn()
{
    mvDeletePages();
}

STDMETHODIMP CQVTaskAddIn::mlGetAddInInfo(AddInInfo* info, IKovVault5*, KovCmdManager* manager) noexcept
{
    if (!info || !manager)
        return E_POINTER;

    return glGuard([&] {
        // The record comes last: a caller frees nothing after a failure.
        for (const KovCmdType hook : oHooks)
            glCheck(manager->mlAddHook(hook, 0));
        *info = goDescribeAddIn();
    });
}

STDMETHODIMP CQVTaskAddIn::mlOnCommand(KovCmd* cmd, SAFEARRAY** files) noexcept
{
    if (!cmd || !files)
        return E_POINTER;

    return glGuard([&] {
        const auto vault = goQuery<IKovVault5>(cmd->mpVault);
        // These cases match oHooks; a hook added only there would be answered with S_OK and do
        // nothing.
        switch (cmd->miType)
        {
        case HookSetupPages:
            return mlSetupPages(vault, *cmd);
        case HookSetupConfirm:
            return mlSetupConfirm(vault, *cmd);
        case HookShowDetails:
            return mlShowDetails(vault, *cmd);
        case HookRunTask:
            return mlRunTask(vault, *cmd, files);
        case HookPrepareLaunch:
            return mlPrepareLaunch(vault, *cmd, files);
        case HookConfirmLaunch:
            return mlConfirmLaunch(vault, *cmd);
        default:
            return S_OK;
        }
    });
}

HRESULT CQVTaskAddIn::miGetTaskType(IUnknown* object, bool instance, TaskType* type) noexcept
{
    // A read that raises leaves *type as it was.
    return glGuard([&] {
        *type = instance ? geGetTaskType(goRequire<IKovTaskInstance>(object))
                         : geGetTaskType(goRequire<KovTaskProperties>(object));
    });
}

void CQVTaskAddIn::mvDeletePages() noexcept
{
    // Popped from the back because clear() promises no order.
    while (!moSetupPages.empty())
        moSetupPages.pop_back(); // a page may refer to one before it
    mpConversionPrompt.reset();
    mpDetailsPage.reset();
    mpMenuCommandPage.reset();
}
