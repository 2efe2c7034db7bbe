// Starting and stopping the application.
#include "cad/QVManager.h"

#include "cad/ProcessJob.h"
#include "cad/RunningObjects.h"
#include "cad/Trace.h"
#include "framework/Registrar.h"
#include "framework/ScopeExit.h"
#include "framework/Window.h"
#include "util/Wait.h"
#include "vault/TaskValues.h"

using namespace std::chrono_literals;

namespace
{
constexpr TextId oCannotAttachEvents{9, L"Failed to attach event handlers to Qorvane."};
constexpr TextId oCannotStart{10, L"Failed to start Qorvane %d."};
constexpr TextId oCannotClose{11, L"Failed to close Qorvane application."};
constexpr TextId oCannotHide{93, L"Failed to set Qorvane main window as invisible."};
constexpr TextId oNoRevision{94, L"Failed to get Qorvane revision number."};
constexpr TextId oNotInstalled{8, L"Qorvane %d is not installed."};

constexpr auto oTimeToQuit = 11s;
constexpr auto oTimeToDie = 46s;

// The application's own numbers for what an unattended session sets.
constexpr long oPreferencesSwitchedOn[] = {290, 291};
constexpr long iPreferenceZeroed = 253;
constexpr long iInteractiveFlag = 30;

QVManager::ItemChoice goReadItemChoice(IKovTaskInstance* instance, const wchar_t* which, const wchar_t* files,
                                       const wchar_t* pattern)
{
    return {goGetTaskValue(instance, which).miAsInt(), goGetTaskValue(instance, files).miAsInt(),
            goGetTaskValue(instance, pattern).moAsText()};
}
} // namespace

CadRevision CadRevision::mzParse(std::wstring_view text)
{
    const size_t dot = text.find(L'.');
    return {giLeadingNumber(text), dot == text.npos ? 0 : giLeadingNumber(text.substr(dot + 1))};
}

void QVManager::mvSetRunOptions(KovManager& collector, TaskType type, IKovTaskInstance* instance, int year)
{
    mpCollector = &collector;
    meTaskType = type;
    mlQVVersion = year;
    moLastError.clear();
    moDocuments.clear();
    moOptions = {};
    if (type != TaskType::Convert)
        return;

    using namespace TaskVariable;
    moOptions = {goReadItemChoice(instance, OutputConfs, FileConfs, NamedConf),
                 goReadItemChoice(instance, OutputSheets, FileSheets, NamedSheet),
                 goGetTaskValue(instance, SheetMetalExportAs).miAsInt() == 1};
}

// A new suppression first puts back what an earlier one switched off.
void QVManager::mvSuppressAddInStartup(bool restore)
{
    if (restore)
        moStartupEntries.reset();
    else
        moStartupEntries.emplace();
}

HRESULT QVManager::mlStart() noexcept
{
    gvTrace(L"Creating QV Instance");
    if (moProcess)
        mlStop(S_OK);
    moLastError.clear();

    CLSID id{};
    if (const HRESULT found = mlFindClass(id); FAILED(found))
        return mlFail(found, oNotInstalled);

    const HRESULT code = mlLaunchAndPrepare(id);
    if (FAILED(code))
    {
        mlStop(code);
        return code;
    }

    mbJustStarted = true;
    mlInstanceAge = 0;
    return S_OK;
}

// A box of the application's can hold any call of the start, so the watch lasts for them all.
HRESULT QVManager::mlLaunchAndPrepare(const CLSID& id) noexcept
{
    return glGuard([&] {
        const auto watch = moWatch();
        const HRESULT launched = glGuard([&] { mvLaunch(id); });
        gvTrace(L"Second hRes : %ld", launched);
        return SUCCEEDED(launched) && mpApplication ? mlPrepareApplication() : mlFail(E_FAIL, oCannotStart);
    });
}

void QVManager::mvLaunch(const CLSID& id)
{
    gvTrace(L"oVeClsID: %s", goGuidText(id));
    if (const std::wstring connected = moGetConnectedCommandLine(id); !connected.empty())
        return mvLaunchConnected(connected);

    mvStartProcess(moGetDirectCommandLine(id), nullptr);
    glCheck(glGetAppFromROT(moProcess.miGetID(), mpApplication.mpPut()));
}

void QVManager::mvStartProcess(const std::wstring& commandLine, const ProcessJob* job)
{
    gvTrace(L"Creating QV Instance (Connected? %d) with cmdline: %s", job != nullptr, commandLine);
    moProcess = job ? job->moStartMinimised(commandLine) : CadProcess::mzStartMinimised(commandLine);
    moWatchdog.mvFollow(moProcess.miGetID());
    gvTrace(L"CreateProcess ID: %ld", moProcess.miGetID());
    if (!moProcess)
        gvRaise(E_FAIL);
}

HRESULT QVManager::mlPrepareApplication() noexcept
{
    HRESULT code = glGuard(
        [this] { moRevision = CadRevision::mzParse(goGet(mpApplication, &IQorvapp::GetRevisionText)); });
    if (FAILED(code))
        return mlFail(code, oNoRevision);
    gvTrace(L"QVVersion : %d %d ", moRevision.miMajor, moRevision.miMinor);

    code = glGuard([this] {
        for (const long preference : oPreferencesSwitchedOn)
            glCheck(mpApplication->SetBoolPreference(preference, VARIANT_TRUE));
        glCheck(mpApplication->SetIntPreference(iPreferenceZeroed, 0));
    });
    if (FAILED(code))
        return code;

    code = mlConnectEvents();
    gvTrace(L"Third hRes : %ld", code);
    if (FAILED(code))
        return mlFail(code, oCannotAttachEvents);

    code = glGuard([this] { mvHideApplication(); });
    gvTrace(L"Fourth hRes : %ld", code);
    return FAILED(code) ? mlFail(code, oCannotHide) : S_OK;
}

void QVManager::mvHideApplication() const
{
    mpApplication->SetAppVisibility(VARIANT_FALSE);
    glCheck(mpApplication->SetRunModeFlag(VARIANT_TRUE));

    // Maximised first, because pictures are exported at the size of the window.
    if (const auto frame = goTryQuery<IAppFrame>(goGet(mpApplication, &IQorvapp::GetFrameObject)))
    {
        const auto window = ghWindowFromLong(goGet(frame, &IAppFrame::GetFrameWindow));
        ShowWindow(window, SW_MAXIMIZE);
        ShowWindow(window, SW_HIDE);
    }

    mpApplication->SetIdFlag(iInteractiveFlag, VARIANT_FALSE);
    glCheck(mpApplication->SetControlFlag(VARIANT_FALSE));
}

HRESULT QVManager::mlStop(HRESULT reason) noexcept
{
    gvTrace(L"Stopping QV");
    const HRESULT closed = mlDetachAndClose(reason);
    bool ended = !moProcess || (SUCCEEDED(closed) && gbWait(oTimeToQuit, moProcess.mhGet()));
    if (!ended)
    {
        moProcess.mvTerminate();
        ended = gbWait(oTimeToDie, moProcess.mhGet());
    }

    moProcess = {};
    return ended ? S_OK : mlFail(FAILED(closed) ? closed : E_FAIL, oCannotClose);
}

// Every call into the application can be held for ever by a modal box there. The watchdog answers the boxes it
// knows, and ends the process when the calls take longer than a quit may; that ends the blocked call too.
HRESULT QVManager::mlDetachAndClose(HRESULT reason) noexcept
{
    std::optional<Watchdog::Watch> watch;
    const HRESULT watched =
        moProcess ? glGuard([&] { watch.emplace(moWatchdog, moProcess.miGetID(), oTimeToQuit); }) : S_OK;

    // Let go before the wait for the end: a reference can keep a server alive, one to a dead server costs
    // handles, and letting go is a call that a server on its way out may leave unanswered.
    return glGuard([&] {
        const ScopeExit letGo([this] { mpApplication.mvReset(); });
        mvDisconnectEvents();
        if (FAILED(reason))
            return reason;
        return FAILED(watched) ? watched : glGuard([this] { mvCloseApplication(); });
    });
}

void QVManager::mvCloseApplication() const
{
    glCheck(mpApplication->SetRunModeFlag(VARIANT_FALSE));
    glCheck(mpApplication->SetIdFlag(iInteractiveFlag, VARIANT_TRUE));
    glCheck(mpApplication->SetControlFlag(VARIANT_FALSE));
    glCheck(mpApplication->DiscardOpenModels(VARIANT_TRUE));
    glCheck(mpApplication->QuitSession());
}

Watchdog::Watch QVManager::moWatch(std::chrono::seconds patience)
{
    return {moWatchdog, moProcess.miGetID(), patience};
}

std::wstring QVManager::moGetBuildText()
{
    const auto watch = moWatch(oTimeToQuit);
    _bstr_t build;
    _bstr_t servicePack;
    _bstr_t hotFixes;
    mpApplication->GetBuildTexts(build.GetAddress(), servicePack.GetAddress(), hotFixes.GetAddress());
    return goText(build);
}

// The first text stays: a later failure is only a consequence.
HRESULT QVManager::mlFail(HRESULT code, TextId text) noexcept
{
    if (moLastError.empty())
        glGuard([&] { moLastError = goLocalFormat(text, mlQVVersion); });
    return code;
}

// The default version has the year 0, which would read oddly.
std::wstring QVManager::moGetLastError() const
{
    std::wstring text = moLastError;
    giReplaceAll(text, L" 0", {});
    return text;
}
