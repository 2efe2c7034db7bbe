// The driver of the CAD application: starts it, watches it, has it run macros, and stops it.
//
// An operation that answers an HRESULT never raises; one that raises what fails answers no HRESULT.
#pragma once

#include "cad/CQVDocument.h"
#include "cad/CadProcess.h"
#include "cad/StartupEntries.h"
#include "cad/Watchdog.h"
#include "util/LocalText.h"

#include <optional>
#include <shared_mutex>

class ProcessJob;

struct CadRevision
{
    int miMajor = 0;
    int miMinor = 0;

    [[nodiscard]] static CadRevision mzParse(std::wstring_view text);
    auto operator<=>(const CadRevision&) const = default; // NOLINT(modernize-use-nullptr): a false alarm
};

// Old versions in the basic package cannot run in the background.
[[nodiscard]] bool gbNeedsRegressionMode(int package, std::optional<CadRevision> version);

// What the user reads of a macro that failed with this code of the application's, the reason included when the
// code has one.
[[nodiscard]] std::wstring goMacroFailureText(long error);

class QVManager
{
public:
    // How a convert task spreads configurations or sheets over files.
    struct ItemChoice
    {
        int miWhich = 0; // WhichItems
        int miFiles = 0; // ItemFiles
        std::wstring moPattern;
    };

    struct RunOptions
    {
        ItemChoice moConfigurations;
        ItemChoice moSheets;
        bool mbFilePerFlatPattern = false;
    };

    // Begins a run. A year of 0 means the default version.
    void mvSetRunOptions(KovManager& collector, TaskType type, IKovTaskInstance* instance, int year);

    // Switches the application's start-up add-ins off, or puts them back exactly as they were.
    void mvSuppressAddInStartup(bool restore);

    // A start that fails leaves no process. A failing reason for a stop skips the polite close; a stop itself
    // fails only when the process is still there.
    [[nodiscard]] HRESULT mlStart() noexcept;
    [[nodiscard]] HRESULT mlRestart(HRESULT reason) noexcept;
    HRESULT mlStop(HRESULT reason) noexcept;

    // Both restart the application as needed, and raise when that does not help.
    void mvRunMacro(std::wstring_view text);
    void mvCheckHealth();

    // Empty when the application does not say.
    [[nodiscard]] std::wstring moGetBuildText();

    // What to tell the user about this run's failure; empty when the driver has nothing to say.
    [[nodiscard]] std::wstring moGetLastError() const;

private:
    friend class CQVDocument;
    struct MacroResult;

    // Starting
    [[nodiscard]] HRESULT mlFindClass(CLSID& id) noexcept;
    [[nodiscard]] HRESULT mlLaunchAndPrepare(const CLSID& id) noexcept;
    void mvLaunch(const CLSID& id);
    void mvStartProcess(const std::wstring& commandLine, const ProcessJob* job);
    [[nodiscard]] HRESULT mlPrepareApplication() noexcept;
    void mvHideApplication() const;
    [[nodiscard]] HRESULT mlDetachAndClose(HRESULT reason) noexcept;
    void mvCloseApplication() const;
    HRESULT mlFail(HRESULT code, TextId text) noexcept;

    // The installation
    [[nodiscard]] std::wstring moGetAppExePath(const CLSID& id);
    [[nodiscard]] std::wstring moGetDirectCommandLine(const CLSID& id);
    void mvDecideRegressionMode(const std::wstring& exePath);
    [[nodiscard]] int miGetProductPackage() const;

    // The connected platform
    [[nodiscard]] std::wstring moGetConnectedCommandLine(const CLSID& id);
    void mvLaunchConnected(const std::wstring& commandLine);
    void mvFindConnectedProcess(ProcessJob& launched);
    [[nodiscard]] bool mbAttachIfConnected(DWORD processId, ProcessJob& launched);

    // Macros
    [[nodiscard]] MacroResult moRunWithRetries(const std::wstring& path);
    [[nodiscard]] MacroResult moRunOnce(const std::wstring& path);

    // A box of the application's can hold any call to it, so every call is made during a watch.
    [[nodiscard]] Watchdog::Watch moWatch(std::chrono::seconds patience = std::chrono::minutes(30));

    // Documents
    [[nodiscard]] HRESULT mlConnectEvents() noexcept;
    void mvDisconnectEvents();
    void mvTakeEvent(const std::function<void()>& handler);
    HRESULT mlOnAppEvent22() noexcept { return mlAttachOpenDocuments(); }
    HRESULT mlOnAppEvent7() noexcept { return mlAttachOpenDocuments(); }
    HRESULT mlOnAppEvent12() noexcept { return mlAttachOpenDocuments(); }
    HRESULT mlAttachOpenDocuments() noexcept;
    void mvAttachDocument(IModelDocument* document);
    HRESULT mlRemoveDocument(CQVDocument& sink) noexcept;
    [[nodiscard]] const RunOptions& moGetRunOptions() const noexcept { return moOptions; }
    [[nodiscard]] bool mbLeavesStaleViewItemNames() const;
    void mvCountOutput() noexcept { ++mlInstanceAge; }

    // The run
    KovManager* mpCollector = nullptr;
    TaskType meTaskType = TaskType::Unknown;
    RunOptions moOptions;
    long mlQVVersion = 0;
    std::wstring moLastError;
    std::optional<StartupEntries> moStartupEntries;

    // The application in use
    CadProcess moProcess;
    ComPtr<IQorvapp> mpApplication;
    CadRevision moRevision;
    bool mbRegressionMode = false;
    bool mbForcedRegression = false;

    // Its health
    bool mbJustStarted = false;
    long mlInstanceAge = 0; // health checks and outputs since the start
    size_t miBaselineWorkingSet = 0;
    long mlConsequentRestarts = 0;

    // Its events
    std::shared_mutex moEventLock;
    bool mbTakesEvents = false;
    EventConnection moEvents;
    std::map<IUnknown*, std::shared_ptr<CQVDocument>> moDocuments; // by identity

    Watchdog moWatchdog;
};
