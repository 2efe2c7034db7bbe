// The run of a task instance, from its files to its final status.
#include "addin/Run.h"

#include "addin/StlExportOverride.h"
#include "framework/FirstFailure.h"
#include "framework/ScopeExit.h"
#include "util/OutputFormat.h"
#include "util/Wait.h"
#include "vault/ErrorText.h"
#include "vault/TaskValues.h"

using namespace std::chrono_literals;

namespace
{
constexpr TextId oNoFileSelected{143, L"No file selected."};
constexpr TextId oNoFileConverted{144, L"No file converted."};
constexpr TextId oAddingFiles{164, L"Adding files to vault..."};
constexpr TextId oFinishedWithErrors{165,
                                     L"Task finished with errors. Please see the log-file for more details."};

constexpr auto oPausePoll = 5s;

long giGetStatus(IKovTaskInstance* instance)
{
    return goGet(instance, &IKovTaskInstance::mlGetStatus);
}

// The host expects the type to be VT_ARRAY alone, and takes the array over.
Variant goProcessedFiles(std::vector<StatusFileRecord> files, const KovManager::Sources& sources)
{
    for (const auto& source : sources)
    {
        const int version = source->miVersion == -1 ? source->miResolvedVersion : source->miVersion;
        files.push_back({source->miDocID, SelectionKind::File, source->miProjID, version});
    }

    Variant list;
    list.parray = gpCopyToArray(files);
    list.vt = VT_ARRAY;
    return list;
}
} // namespace

HRESULT CQVTaskAddIn::mlRunTask(IKovVault5* vault, KovCmd& cmd, SAFEARRAY** files) noexcept
{
    return glGuard([&] {
        Run run{cmd, goRequire<IKovTaskInstance>(cmd.mpObject)};
        glCheck(miGetTaskType(run.mpInstance, true, &meTaskType));

        // The host may end the instance and the vault once the run is over, and the outputs point to its
        // sources.
        const ScopeExit forgetRun([this] {
            moVault = KovManager();
            moMacros = MacroContext();
        });

        const HRESULT result = glGuard([&] {
            const ScopeExit restoreAddIns([this] { moCad.mvSuppressAddInStartup(true); });
            moCad.mvSuppressAddInStartup(false);
            run.mpVault = goRequire<KovVaultEx>(vault);
            return mlRunFiles(run, *files);
        });
        if (result == S_FALSE || run.mbCancelled)
            cmd.mbCancel = VARIANT_TRUE;

        const HRESULT finished = mlFinishRun(run, result);
        return FAILED(result) ? result : finished;
    });
}

// A run that could not begin has nothing of its own to end.
HRESULT CQVTaskAddIn::mlRunFiles(Run& run, SAFEARRAY* files) noexcept
{
    if (const HRESULT begun = glGuard([&] { mvBeginRun(run); }); begun != S_OK)
        return begun;

    const HRESULT result = glGuard([&] {
        moMacros.mlInitTask(run.mpVault, run.mpInstance, run.moScript);
        mvCheckPause(run);
        moVault.mvGetFiles(run.mpVault, run.mpInstance, files, run.moSources, true);
        if (!run.moSources.empty())
            mvProcessFiles(run);
    });
    if (result == S_OK && run.moSources.empty())
        return glGuard([&] {
            run.moMessage = goLocalText(oNoFileSelected);
            return S_FALSE;
        });
    return mlEndRun(run, result);
}

void CQVTaskAddIn::mvBeginRun(Run& run)
{
    // A missing string library must show now, and not halfway through saving a file.
    static_cast<void>(goGetFormatNames());

    const bool replaceOutput = goGetTaskValue(run.mpInstance, TaskVariable::ReplaceOutput).mbAsBool();
    glCheck(moVault.mlInit(run.mpVault, meTaskType, replaceOutput));
    moVault.mvTraceTo(moMacros);

    const auto script = goFindTaskValue(run.mpInstance, TaskVariable::Script);
    if (!script)
        gvRaise(E_UNEXPECTED);
    run.moScript = script->moAsText();

    const int year = goGetTaskValue(run.mpInstance, TaskVariable::CadVersion).miAsInt();
    moCad.mvSetRunOptions(moVault, meTaskType, run.mpInstance, year);
    run.mbBegun = true;
}

void CQVTaskAddIn::mvProcessFiles(Run& run)
{
    moVault.mvCheckOutFile(moErrorLogPathFor(run));
    const StlExportOverride stlSettings(run.mpInstance);
    if (const HRESULT started = moCad.mlStart(); FAILED(started))
        glCheck(moCad.mlRestart(started));

    // Returning the outputs counts as one more step.
    run.miProgressTotal = static_cast<long>(run.moSources.size()) + (meTaskType == TaskType::Print ? 0 : 1);
    run.moBuildText = moCad.moGetBuildText();
    for (size_t index = 0; index < run.moSources.size(); ++index)
        mvProcessFile(run, index);
    mvReportSilentFiles(run);
}

void CQVTaskAddIn::mvProcessFile(Run& run, size_t index)
{
    KovManager::File& file = *run.moSources[index];
    mvCheckPause(run);

    // From here the file's own log is in hand, and also takes what goes wrong with its side files.
    moMacros.mlSetFile(file, file.moConfiguration, file.miProjID, file.miVersionInHand());
    const std::wstring log = moErrorLogPathFor(run);
    moVault.mvCheckOutFile(log);
    if (meTaskType == TaskType::Convert)
        mvPrepareSideFiles(run, file);

    const _bstr_t path = goBstr(file.moPath);
    glCheck(index == 0 ? run.mpInstance->mlSetProgressRange(run.miProgressTotal, 0, path)
                       : run.mpInstance->mlSetProgressPos(static_cast<long>(index), path));

    moVault.mvSetCurrentFile(&file);
    if (const auto macro = moBuildMacroFor(run, file))
    {
        const auto logBefore = goFileStampOf(log);
        moCad.mvRunMacro(*macro);
        if (meTaskType == TaskType::Convert && !moVault.mbHasOutputsOf(file) && goFileStampOf(log) == logBefore)
            run.moSilentFiles.push_back(&file);
        moCad.mvCheckHealth();
    }
}

// A file that gave nothing and said nothing while others gave outputs is not a success: the application may
// have written its output without a word. When none gave any, the final status says so.
void CQVTaskAddIn::mvReportSilentFiles(Run& run)
{
    if (run.moSilentFiles.empty() || moVault.miCountOutputsPresent(false, true) == 0)
        return;
    for (const KovManager::File* file : run.moSilentFiles)
        mvLogOrFail(run, L"No output of the file '" + file->moPath + L"' was reported.", E_FAIL);
}

// A value that no statement of the macro can hold fails this one file, and the error log says which. Without
// a log to say it, the run's status does, and the files after it are left.
std::optional<std::wstring> CQVTaskAddIn::moBuildMacroFor(Run& run, const KovManager::File& file)
{
    try
    {
        return moMacros.moBuildMacro(run.moBuildText);
    }
    catch (const _com_error& error)
    {
        if (error.Error() != E_MACRO_VALUE_TOO_LONG)
            throw;
        mvLogOrFail(
            run, L"The macro for the file '" + file.moPath + L"' was not run: " + goText(error.Description()),
            error.Error());
        return std::nullopt;
    }
}

// A line of the error log in hand. Without a log, it becomes the run's own account, and the code ends the run.
void CQVTaskAddIn::mvLogOrFail(Run& run, const std::wstring& report, HRESULT code)
{
    if (moMacros.moGetErrorLogPath().empty())
    {
        run.moMessage = report;
        gvRaise(code);
    }
    moMacros.mvAppendToErrorLog(report);
}

// The log in hand. When its folder cannot be made, the reason is the run's account: no report could reach it.
std::wstring CQVTaskAddIn::moErrorLogPathFor(Run& run) const
{
    try
    {
        return moMacros.moGetErrorLogPath();
    }
    catch (const _com_error& error)
    {
        if (error.Error() == E_ERROR_LOG_FOLDER)
            run.moMessage = goText(error.Description());
        throw;
    }
}

// Every step is taken, whatever went before: outputs may exist whose predecessors are already deleted.
HRESULT CQVTaskAddIn::mlEndRun(const Run& run, HRESULT result) noexcept
{
    IKovTaskInstance* instance = run.mpInstance;
    FirstFailure end(result);
    end.mvTake(moCad.mlStop(S_OK));
    if (run.miProgressTotal > 1 && meTaskType != TaskType::Print)
        glGuard(
            [&] { instance->mlSetProgressPos(run.miProgressTotal - 1, goBstr(goLocalText(oAddingFiles))); });

    const HRESULT returned = moVault.mlCheckInOutputs(run.mpVault, instance, moMacros);
    if (meTaskType == TaskType::Convert)
        end.mvTake(moVault.mlWriteFileLists(instance, meTaskType, nullptr));
    // What was just reported went to the log in hand, which is the task's own when no file was reached.
    std::wstring inHand;
    end.mvTakeGuarded([&] { inHand = moMacros.moGetErrorLogPath(); });
    end.mvTake(moVault.mlAddAndCheckInKeptFiles(inHand));

    // An output that did not arrive fails the run through the error log, or directly when there is none.
    end.mvTakeGuarded([&] { return moVault.mbAnyKeptFileExists() ? S_OK : returned; });

    // Without sources, the list that the launch wrote is the better one.
    if ((meTaskType == TaskType::Convert || meTaskType == TaskType::Print) && !run.moSources.empty())
        end.mvTake(moVault.mlWriteFileLists(instance, meTaskType, &run.moSources));
    end.mvTakeGuarded([&] { return instance->mlSetProgressPos(run.miProgressTotal, goBstr({})); });
    return end.mlGet();
}

// Whatever fails while the end of the run is described, the instance still learns that it ended. The run's own
// verdict stays; a run without one takes the first failure of describing it.
HRESULT CQVTaskAddIn::mlFinishRun(const Run& run, HRESULT result) noexcept
{
    return glGuard([&] {
        // The host itself ends an instance that it has cancelled.
        if (giGetStatus(run.mpInstance) == TaskStatus::CancelRequested)
            return S_FALSE;
        FirstFailure end(run.mbCancelled && result == S_OK ? E_KOV_CANCELLED_BY_USER : result,
                         FirstFailure::Keeps::Verdict);

        bool logged = false;
        end.mvTakeGuarded([&] { logged = run.mbBegun && moVault.mbAnyKeptFileExists(); });
        std::vector<StatusFileRecord> outputs;
        if (run.mbBegun)
            end.mvTake(moVault.mlCollectOutputIDs(outputs, end.mlGet() != S_OK || logged));
        Variant files;
        end.mvTakeGuarded([&] { files = goProcessedFiles(outputs, run.moSources); });

        _bstr_t message;
        end.mvTakeGuarded([&] { message = goBstr(moDescribeEnd(run, end.mlGet(), logged)); });
        const bool succeeded = end.mlGet() == S_OK && message.length() == 0;
        glCheck(run.mpInstance->mlSetStatus(succeeded ? TaskStatus::Succeeded : TaskStatus::Failed, end.mlGet(),
                                            succeeded ? _bstr_t() : message, files.moDetach(), 0));
        return end.mlGet();
    });
}

// Empty for a success.
std::wstring CQVTaskAddIn::moDescribeEnd(const Run& run, HRESULT result, bool logged) const
{
    if (result != S_OK)
        return moDescribeFailure(run, result);
    if (logged)
        return goLocalText(oFinishedWithErrors);
    if (meTaskType == TaskType::Convert && moVault.miCountOutputsPresent(false, true) == 0)
        return goLocalText(oNoFileConverted);
    return {};
}

// The most specific account there is.
std::wstring CQVTaskAddIn::moDescribeFailure(const Run& run, HRESULT result) const
{
    if (!run.moMessage.empty())
        return run.moMessage;
    if (run.mbBegun && !moCad.moGetLastError().empty())
        return moCad.moGetLastError();
    return goText(gvGetErrorText(result));
}

// Waits out a pause. A request to cancel is raised as S_FALSE.
void CQVTaskAddIn::mvCheckPause(Run& run)
{
    const auto setStatus = [&](long status) {
        glCheck(run.mpInstance->mlSetStatus(status, S_OK, nullptr, Variant(), 0));
    };

    long status = giGetStatus(run.mpInstance);
    if (status == TaskStatus::PauseRequested)
    {
        setStatus(TaskStatus::Paused);
        do
        {
            gbWait(oPausePoll);
            status = giGetStatus(run.mpInstance);
        } while (status != TaskStatus::ResumeRequested && status != TaskStatus::CancelRequested);

        if (status == TaskStatus::ResumeRequested)
            setStatus(TaskStatus::Running);
    }

    run.mbCancelled = status == TaskStatus::CancelRequested;
    if (run.mbCancelled)
        gvRaise(S_FALSE);
}
