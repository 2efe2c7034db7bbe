// Starting the application through the launcher of the connected platform.
#include "cad/QVManager.h"

#include "cad/RunningObjects.h"
#include "cad/Trace.h"
#include "framework/ScopeExit.h"
#include "util/Path.h"
#include "util/SettingsLight.h"
#include "util/Wait.h"

using namespace std::chrono_literals;

namespace
{
constexpr wchar_t oLauncherKey[] = LR"(SOFTWARE\Brannvik Werke\QVXConnectors\QVXDesktopLauncher)";
constexpr wchar_t oServerKey[] = LR"(Software\Brannvik Werke\QORVANELEDRA\Servers\OMNIPLANE)";
constexpr wchar_t oArgumentsVariable[] = L"QVXDesktopLauncherExtraCommandLineArguments";

// The launcher expects the last quotation mark to stay open.
constexpr wchar_t oCommandLine[] =
    LR"("%s" -run "QVXDesktopLauncher.exe" -object "-Url=%s --AppName=\"QVXCQVK_AP\")"
    L" -MyAppsURL=%s -tenant=%s -3DRegistryURL=%s";

constexpr DWORD iDefaultScans = 24;
constexpr auto oTimeBetweenScans = 5s;
constexpr CadRevision oFirstConnectedRevision{32, 3};
constexpr long iIsTaskSessionCommand = 60029;

std::wstring goReadLauncherFolder()
{
    const bool enabled = goMachineSettings().miDwordOr(L"EnableTaskOnQVC", 1) != 0;
    gvTrace(enabled ? L"EnableTaskOnQVC is 1" : L"EnableTaskOnQVC is 0");
    if (!enabled)
        return {};

    std::wstring folder = Registry(HKEY_LOCAL_MACHINE, oLauncherKey).moStringOrEmpty(L"Path");
    gvTrace(folder.empty() ? L"QVXDesktopLauncher path is empty" : L"QVXDesktopLauncher path is: %s", folder);
    return folder;
}

std::wstring goBuildCommandLine(const std::wstring& starter)
{
    Registry server(HKEY_CURRENT_USER, oServerKey);
    const std::wstring space = server.moStringOrEmpty(L"SpaceURL");
    const std::wstring apps = server.moStringOrEmpty(L"MyAppsURL");
    const std::wstring registry = server.moStringOrEmpty(L"RegistryURL");
    const std::wstring tenant = server.moStringOrEmpty(L"Tenant");
    if (space.empty() || apps.empty() || registry.empty() || tenant.empty())
    {
        gvTrace(L"Could not read from %s", oServerKey);
        return {};
    }

    gvTrace(L"SpaceURL: %s, MyAppsURL: %s, RegistryURL: %s, Tenant: %s", space, apps, registry, tenant);
    return goFormat(oCommandLine, starter, space, apps, tenant, registry);
}

// Sets the launcher's extra arguments in the host's environment, for as long as the result lives.
auto goSetLauncherArguments(bool regressionMode)
{
    wchar_t before[1024];
    const DWORD length = GetEnvironmentVariableW(oArgumentsVariable, before, std::size(before));
    std::wstring saved(before, length < std::size(before) ? length : 0);

    gvTrace(L"Setting backoffice or regression environment var for QVConnected (in regression mode: %d)",
            regressionMode);
    if (SetEnvironmentVariableW(oArgumentsVariable, regressionMode ? L"/RLedra" : L"/BLedra"))
        gvTrace(L"SetEnvironmentVariable succeeded");
    else
        gvTrace(L"SetEnvironmentVariable failed with error %lu", GetLastError());

    return ScopeExit([saved = std::move(saved)] {
        SetEnvironmentVariableW(oArgumentsVariable, saved.empty() ? nullptr : saved.c_str());
    });
}

bool gbIsTaskSession(const ComPtr<IQorvapp>& application)
{
    const auto revision = CadRevision::mzParse(goGet(application, &IQorvapp::GetRevisionText));
    const bool supported = revision >= oFirstConnectedRevision;
    gvTrace(L"QV Version: %d:%d", revision.miMajor, revision.miMinor);
    gvTrace(supported ? L"Supported QV version for running Ledra Tasks on QVC"
                      : L"Unsupported QV version for running Ledra Tasks on QVC");
    if (!supported)
        return false;

    VARIANT_BOOL answer = VARIANT_FALSE;
    const HRESULT code = application->RunCommandQuery(iIsTaskSessionCommand, Variant(), &answer);
    if (FAILED(code))
        gvTrace(L"Failed running Command 60029: %ld", code);
    else
        gvTrace(L"Success running Command 60029, regression mode = %d", answer);
    return SUCCEEDED(code) && answer == VARIANT_TRUE;
}
} // namespace

// Empty unless the platform is installed, set up and allowed.
std::wstring QVManager::moGetConnectedCommandLine(const CLSID& id)
{
    const std::wstring folder = goReadLauncherFolder();
    if (folder.empty())
        return {};

    const auto holdsMarker = [](const std::wstring& place) {
        return gbFileExists(goJoinPath(place, L"Omniplane.dat"));
    };
    const bool marked = holdsMarker(folder) || holdsMarker(goFolderOf(goProgramOf(moGetAppExePath(id))));
    gvTrace(marked ? L"Found Omniplane.dat" : L"Could not find Omniplane.dat");
    if (!marked)
        return {};

    const std::wstring starter = goJoinPath(folder, L"PELSTART.exe");
    gvTrace(L"PELSTART path is: %s", starter);
    if (!gbFileExists(goJoinPath(folder, L"QVXDesktopLauncher.exe")) || !gbFileExists(starter))
        return {};

    gvTrace(L"QVXDesktopLauncher.exe and PELSTART.exe exists");
    return goBuildCommandLine(starter);
}

void QVManager::mvLaunchConnected(const std::wstring& commandLine)
{
    gvTrace(L"oCommandLine before backoffice is: %s", commandLine);
    mvDecideRegressionMode({});
    const auto restoreArguments = goSetLauncherArguments(mbRegressionMode);
    gvTrace(L"Final command line is: %s", commandLine);
    mvStartProcess(commandLine, true);

    // When no application is found, the job tells which processes the launcher has left.
    const Handle launched(CreateJobObjectW(nullptr, nullptr));
    AssignProcessToJobObject(launched, moProcess.mhGet());
    const ScopeExit endLaunched([&] {
        if (!mpApplication)
            TerminateJobObject(launched, CadProcess::miForcedExitCode);
    });
    mvFindConnectedProcess();
}

void QVManager::mvFindConnectedProcess()
{
    const DWORD setting = goMachineSettings().miDwordOr(L"TaskOnQVCRetries", 0);
    const DWORD scans = setting == 0 ? iDefaultScans : setting;
    gvTrace(L"Retries count is %d", scans);

    for (DWORD scan = 0; scan < scans; ++scan)
    {
        gvTrace(L"Attempt %d of %d", scan + 1, scans);
        const std::vector<DWORD> ids = CadProcess::mzListIDs();
        gvTrace(L"Finding QV process, total process count: %ld", static_cast<long>(ids.size()));
        if (std::ranges::any_of(ids, [this](DWORD id) { return mbAttachIfConnected(id); }))
            return;
        gbWait(oTimeBetweenScans);
    }
}

// A user's own session is only asked, and left alone.
bool QVManager::mbAttachIfConnected(DWORD processId)
{
    CadProcess process = CadProcess::mzOpen(processId);
    if (!process)
        return false;

    const std::wstring name = process.moGetName();
    gvTrace(L"Found process name: %s", name);
    if (!gbEqualNoCase(name, L"qorvapp.exe"))
        return false;

    gvTrace(L"Found QV process: %ld", processId);
    ComPtr<IQorvapp> application;
    const HRESULT code = glGetAppFromROT(processId, application.mpPut());
    gvTrace(application ? L"Success getting IQorvappPtr" : L"Failed getting IQorvappPtr: %ld", code);
    if (glGuard([&] { return gbIsTaskSession(application) ? S_OK : S_FALSE; }) != S_OK)
        return false;

    gvTrace(L"Found correct QV process: %ld", processId);
    miProcessID = processId;
    moProcess = std::move(process);
    mpApplication = application;
    return true;
}
