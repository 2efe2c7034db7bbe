// Starting the application through the launcher of the connected platform.
#include "cad/QVManager.h"

#include "cad/ProcessJob.h"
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

// The launcher expects the last quotation mark to stay open. Inside it, each value stands in escaped quotation
// marks, as the application's name does.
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

// A quotation mark in a value could end its argument and begin another, so such a value is refused.
bool gbIsSafe(const wchar_t* name, const std::wstring& value)
{
    const bool safe = value.find(L'"') == value.npos;
    if (!safe)
        gvTrace(L"%s holds a quotation mark, so the launcher cannot be given it: %s", name, value);
    return safe;
}

// Backslashes before the closing mark are doubled, so that they stay backslashes and the mark stays a mark.
std::wstring goQuoteInside(const std::wstring& value)
{
    const size_t end = value.find_last_not_of(L'\\') + 1;
    return LR"(\")" + value + std::wstring(value.size() - end, L'\\') + LR"(\")";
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
    const std::pair<const wchar_t*, const std::wstring&> values[] = {{L"PELSTART path", starter},
                                                                     {L"SpaceURL", space},
                                                                     {L"MyAppsURL", apps},
                                                                     {L"RegistryURL", registry},
                                                                     {L"Tenant", tenant}};
    if (!std::ranges::all_of(values, [](const auto& value) { return gbIsSafe(value.first, value.second); }))
        return {};
    return goFormat(oCommandLine, starter, goQuoteInside(space), goQuoteInside(apps), goQuoteInside(tenant),
                    goQuoteInside(registry));
}

// Absent and empty are told apart, and a value of any length comes back whole.
std::optional<std::wstring> goReadVariable(const wchar_t* name)
{
    std::vector<wchar_t> room(1);
    for (;;)
    {
        SetLastError(ERROR_SUCCESS);
        const DWORD length = GetEnvironmentVariableW(name, room.data(), static_cast<DWORD>(room.size()));
        if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND)
            return std::nullopt;
        if (length < room.size())
            return std::wstring(room.data(), length);
        room.resize(length);
    }
}

// Sets the launcher's extra arguments in the host's environment, for as long as the result lives.
auto goSetLauncherArguments(bool regressionMode)
{
    std::optional<std::wstring> saved = goReadVariable(oArgumentsVariable);

    gvTrace(L"Setting backoffice or regression environment var for QVConnected (in regression mode: %d)",
            regressionMode);
    if (SetEnvironmentVariableW(oArgumentsVariable, regressionMode ? L"/RLedra" : L"/BLedra"))
        gvTrace(L"SetEnvironmentVariable succeeded");
    else
        gvTrace(L"SetEnvironmentVariable failed with error %lu", GetLastError());

    return ScopeExit([saved = std::move(saved)] {
        SetEnvironmentVariableW(oArgumentsVariable, saved ? saved->c_str() : nullptr);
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

    // Only a session that this launch started is ours: another host's, or the user's, is never touched.
    ProcessJob launched;
    mvStartProcess(commandLine, &launched);
    mvFindConnectedProcess(launched);
}

void QVManager::mvFindConnectedProcess(ProcessJob& launched)
{
    const DWORD setting = goMachineSettings().miDwordOr(L"TaskOnQVCRetries", 0);
    const DWORD scans = setting == 0 ? iDefaultScans : setting;
    gvTrace(L"Retries count is %d", scans);

    for (DWORD scan = 0; scan < scans; ++scan)
    {
        gvTrace(L"Attempt %d of %d", scan + 1, scans);
        const std::vector<DWORD> ids = CadProcess::mzListIDs();
        gvTrace(L"Finding QV process, total process count: %ld", static_cast<long>(ids.size()));
        if (std::ranges::any_of(ids, [&](DWORD id) { return mbAttachIfConnected(id, launched); }))
            return;
        gbWait(oTimeBetweenScans);
    }
}

bool QVManager::mbAttachIfConnected(DWORD processId, ProcessJob& launched)
{
    CadProcess process = CadProcess::mzOpen(processId);
    if (!process)
        return false;

    const std::wstring name = process.moGetName();
    gvTrace(L"Found process name: %s", name);
    if (!gbEqualNoCase(name, L"qorvapp.exe"))
        return false;
    if (!launched.mbHolds(process))
    {
        gvTrace(L"QV process %ld was not started by this launch", processId);
        return false;
    }

    gvTrace(L"Found QV process: %ld", processId);
    ComPtr<IQorvapp> application;
    const HRESULT code = glGetAppFromROT(processId, application.mpPut());
    gvTrace(application ? L"Success getting IQorvappPtr" : L"Failed getting IQorvappPtr: %ld", code);
    if (glGuard([&] { return gbIsTaskSession(application) ? S_OK : S_FALSE; }) != S_OK)
        return false;

    gvTrace(L"Found correct QV process: %ld", processId);
    launched.mvKeep(processId);
    moWatchdog.mvFollow(processId);
    moProcess = std::move(process);
    mpApplication = application;
    return true;
}
