#include "tests/journeys/FaultSweep.h"

#include "framework/Handle.h"
#include "standins/common/TextFile.h"
#include "tests/journeys/HeldStacks.h"

#include <filesystem>
#include <tlhelp32.h>

using namespace std::chrono_literals;

namespace
{
constexpr char oPartContent[] = "flat pattern = Flat";
constexpr char oDrawingContent[] = "sheet = Wide; 8; 0.42; 0.297";

// As administrators write them: a PDF of each file, and a line in the log about it, which fails the run.
constexpr wchar_t oScript[] = LR"(Option Explicit

Dim qvApp As Object

Sub main()
    Dim model As Object
    Dim errors As Long
    Dim warnings As Long
    Dim name As String
    Dim text As String

    Set qvApp = Application.Qorvapp
    name = CreateObject("Scripting.FileSystemObject").GetBaseName("<Filepath>")
    Set model = qvApp.LoadFile4("<Filepath>", "", Nothing, errors)
    If model Is Nothing Then
        text = "Could not open '" & name & "': " & errors
    ElseIf model.Extension.SaveAs("<VaultPath>\[Folder]\" & name & ".pdf", 0, 1, Nothing, errors, warnings) Then
        text = "Saved '" & name & "'."
    Else
        text = "Could not save '" & name & "': " & errors
    End If
    If Not model Is Nothing Then qvApp.QuitDoc model.GetTitle
    LogLine text
End Sub

Private Sub LogLine(ByVal text As String)
    Dim files As Object
    Dim folder As String
    Dim stream As Object

    Set files = CreateObject("Scripting.FileSystemObject")
    folder = "<VaultPath>\[ErrorLogPath]"
    If Dir(folder, vbDirectory) = "" Then files.CreateFolder folder
    Set stream = files.OpenTextFile(folder & "\<TaskInstanceGuid>.log", 8, True)
    stream.WriteLine text
    stream.Close
End Sub
)";

// What the application writes down besides its calls.
constexpr std::wstring_view oNotes[] = {L"Answered", L"DebugPrint", L"Ended",
                                        L"Launcher", L"MacroEnded", L"MacroError"};

const Texts oParts = {L"a.qvnprt", L"b.qvnprt"};
const Texts oPartAndDrawing = {L"p.qvnprt", L"d.qvndrw"};
const host::Variables oStl = {
    {L"FileFormat", 19}, {L"StlQuality", 3}, {L"StlCustomDeviation", 1.5}, {L"StlCustomAngle", 30.0}};

void gvReadSettings(HKEY root, const std::wstring& path, Settings& settings)
{
    Registry key(root, path);
    wchar_t name[256];
    for (DWORD index = 0, length = std::size(name), type = 0, size = 0;
         RegEnumValueW(key, index, name, &length, nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
         ++index, length = std::size(name))
        settings[path + L'|' + name] = key.moRead(name).value_or(Registry::Value());
    for (const std::wstring& subKey : key.moListSubKeys())
        gvReadSettings(root, path + L'\\' + subKey, settings);
}

// All that the application, its add-ins and the vault keep for this user and machine.
Settings goReadSettings()
{
    Settings settings;
    for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
    {
        for (const wchar_t* path : {LR"(Software\Qorvane)", LR"(Software\Brannvik Werke)"})
            gvReadSettings(root, path, settings);
    }
    return settings;
}

// The threads that began in the library.
size_t giCountThreadsOf(HMODULE module)
{
    using QueryThread = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
    static const auto query = reinterpret_cast<QueryThread>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationThread")));
    constexpr int iStartAddress = 9;
    const auto* image = reinterpret_cast<const IMAGE_DOS_HEADER*>(module);
    const auto* headers =
        reinterpret_cast<const IMAGE_NT_HEADERS*>(reinterpret_cast<const char*>(module) + image->e_lfanew);
    const auto begin = reinterpret_cast<uintptr_t>(module);
    const auto end = begin + headers->OptionalHeader.SizeOfImage;

    const Handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 entry{};
    entry.dwSize = sizeof(entry);
    size_t count = 0;
    for (bool more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    {
        const Handle thread(entry.th32OwnerProcessID == GetCurrentProcessId()
                                ? OpenThread(THREAD_QUERY_INFORMATION, FALSE, entry.th32ThreadID)
                                : nullptr);
        uintptr_t start = 0;
        if (thread && query(thread, iStartAddress, &start, sizeof(start), nullptr) == 0)
            count += start >= begin && start < end;
    }
    return count;
}

// What each thread of every process of the prefix is waiting for, by the system's debugger, in a file beside
// the test, whose name it gives. Only a run that nothing ends, or one without faults that overstays, needs it.
std::wstring goWriteStacks()
{
    static int count = 0;
    const std::wstring name = goFormat(L"held-run-%lu-%d", GetCurrentProcessId(), ++count);
    const std::wstring commands = name + L".in";
    std::FILE* file = _wfopen(commands.c_str(), L"w");
    if (!file)
        return {};
    std::fputs("bt all\nquit\n", file);
    std::fclose(file);

    SECURITY_ATTRIBUTES inherited{};
    inherited.nLength = sizeof inherited;
    inherited.bInheritHandle = TRUE;
    const Handle input(
        CreateFileW(commands.c_str(), GENERIC_READ, FILE_SHARE_READ, &inherited, OPEN_EXISTING, 0, nullptr));
    const Handle output(CreateFileW((name + L".txt").c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                                    CREATE_ALWAYS, 0, nullptr));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION started{};
    std::wstring commandLine = L"winedbg.exe";
    if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                       &started))
    {
        const Handle process(started.hProcess);
        const Handle thread(started.hThread);
        WaitForSingleObject(process, 120'000);
    }
    std::printf("The stacks of the run are in %ls.txt\n", name.c_str());
    return std::filesystem::absolute(name + L".txt").native();
}

bool gbShowWinesComDeadlock(const std::wstring& stacks)
{
    try
    {
        return HeldStacks(goReadFile(stacks)).mbShowWinesComDeadlock();
    }
    catch (...)
    {
        return false;
    }
}

// A run held by Wine's own COM ends the test at once, with this status and a line that says so: nothing can
// free its thread, and scripts/test runs such a test once more.
constexpr UINT iHeldByWinesCom = 75;

[[noreturn]] void gvEndHeldByWinesCom(const std::wstring& stacks)
{
    std::printf(
        "Held by Wine's own COM: a release that unregisters an interface waits for a call that waits for "
        "the releasing apartment; see %ls\n",
        stacks.c_str());
    std::fflush(stdout);
    TerminateProcess(GetCurrentProcess(), iHeldByWinesCom);
    std::abort();
}

// Ends every process of the application, and so every call that waits for one.
void gvEndTheApplication()
{
    for (const unsigned long id : cad::Workstation::mzRunningProcesses())
    {
        const Handle process(OpenProcess(PROCESS_TERMINATE, FALSE, id));
        TerminateProcess(process, 1);
    }
}

// Watches a run from another thread. Once the fault has happened, time flies until the application that it
// stopped has ended. A run that overstays a minute has met a wait that only the add-in's own time-outs can end,
// such as a call that the application never answers, so time flies until they have ended the application. How
// long that takes depends on the machine, not on the clock: the watchdog lists the desktop's windows in each of
// its 1,800 passes, and on a busy machine that alone can take a minute. A run that has not ended half a minute
// after the application, or whose application two minutes of flying time have not ended, has met a wait without
// a bound, and the sweep ends the application. At the usual speed, the longest way through restarts takes some
// twenty seconds on a busy machine.
class RunWatch
{
public:
    RunWatch(const cad::Workstation& workstation, bool hurryAtFault, bool untroubled, Overstay& outcome)
        : moThread([&workstation, hurryAtFault, untroubled, &outcome](const std::stop_token& stop) {
              mzWatch(stop, workstation, hurryAtFault, untroubled, outcome);
          })
    {
    }

private:
    static void mzWatch(const std::stop_token& stop, const cad::Workstation& workstation, bool hurryAtFault,
                        bool untroubled, Overstay& outcome)
    {
        const auto due = std::chrono::steady_clock::now() + 60s;
        for (bool hurried = false; std::chrono::steady_clock::now() < due; Sleep(2))
        {
            if (stop.stop_requested())
                return;
            if (hurryAtFault && !hurried && workstation.mbAllFaultsHappened())
            {
                mzHurryWhileStuck(stop, due);
                hurried = true;
            }
        }

        outcome.mbOverdue = true;
        std::printf("Overdue; the add-in's own time-outs are given fast\n");
        if (untroubled)
            static_cast<void>(goWriteStacks());
        auto giveUp = std::chrono::steady_clock::now() + 120s;
        while (!stop.stop_requested() && std::chrono::steady_clock::now() < giveUp)
        {
            if (!cad::Workstation::mzRunningProcesses().empty())
                mzHurryWhileStuck(stop, giveUp);
            else
            {
                giveUp = std::min(giveUp, std::chrono::steady_clock::now() + 30s);
                Sleep(20);
            }
        }
        if (stop.stop_requested())
            return;

        outcome.mbHeld = true;
        std::printf("Held with %zu processes of the application\n",
                    cad::Workstation::mzRunningProcesses().size());
        const std::wstring stacks = goWriteStacks();
        gvEndTheApplication();
        if (!stacks.empty() && gbShowWinesComDeadlock(stacks))
            gvEndHeldByWinesCom(stacks);
    }

    static void mzHurryWhileStuck(const std::stop_token& stop, std::chrono::steady_clock::time_point due)
    {
        std::vector<Handle> processes;
        std::vector<HANDLE> handles;
        for (const unsigned long id : cad::Workstation::mzRunningProcesses())
            handles.push_back(processes.emplace_back(OpenProcess(SYNCHRONIZE, FALSE, id)));
        FastClock::miSpeed = 5000;
        while (!handles.empty() && !stop.stop_requested() && std::chrono::steady_clock::now() < due &&
               WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), TRUE, 5) ==
                   WAIT_TIMEOUT)
        {
        }
        FastClock::miSpeed = 10;
    }

    std::jthread moThread;
};
} // namespace

const SweptTask goConvertKeeping{"ConvertKeeping", TaskType::Convert, oStl, oParts};
const SweptTask goConvertReplacing{"ConvertReplacing", TaskType::Convert,
                                   [] {
                                       host::Variables variables = oStl;
                                       variables.insert({L"ReplaceOutput", true});
                                       return variables;
                                   }(),
                                   oParts};
const SweptTask goPrint{"Print", TaskType::Print, {{L"__printer_prname", L"Office"}}, oPartAndDrawing};
const SweptTask goScript{"Script", TaskType::Script, {{L"__script", oScript}}, oPartAndDrawing};

void Refusals::mvNote(const host::Call& call, bool refused)
{
    if (call.moDetail.find(L":\\") != call.moDetail.npos)
        moSubject = call.moDetail.ends_with(L".log") ? L"log" : L"other";
    if (refused)
    {
        moCalls.push_back(std::wstring(call.moName) + L' ' + std::wstring(call.moDetail));
        mbLog = mbLog || moSubject == L"log";
    }
    if (call.moName == L"Task.GetStatus" || call.moName == L"Task.SetStatus" ||
        (call.moName == L"Task.GetValue" && call.moDetail == L"__type"))
        mbFinalStatus = refused;
}

FaultSweepTest::FaultSweepTest()
{
    // The angle is missing, so that putting it back means deleting it.
    goKey(HKEY_CURRENT_USER, LR"(SOFTWARE\Qorvane\Qorvane 2025\Export Settings)")
        .mbWriteDword(L"STL Tessellation Number", 30);
    goKey(HKEY_CURRENT_USER, LR"(Software\Qorvane\AddInsStartup\Toolbox)").mbWriteDword(nullptr, 1);
    for (const wchar_t* part : {L"a.qvnprt", L"b.qvnprt", L"p.qvnprt"})
        moStore.moPutFile(part, oPartContent);
    moStore.moPutFile(L"d.qvndrw", oDrawingContent);
    moWorkstation.mvAddPrinter(L"Office");
}

HRESULT FaultSweepTest::mlRun(const SweptTask& task, int round)
{
    // The vault has the first source's output already, where the round's outputs go.
    moOutputFolder = goFormat(L"Out%d", round);
    moStore.moPutFile(moOutputFolder + L"\\a.stl", "old");
    host::Variables variables = task.moVariables;
    variables.insert({{L"OutputPath", LR"(<VaultPath>\)" + moOutputFolder + LR"(\<Filename>)"},
                      {L"Folder", moOutputFolder},
                      {L"ErrorLogPath", L"Logs"}});
    mvNewTask(task.meType, variables);
    static_cast<void>(moWorkstation.moTakePrintJobs());

    moSettings = goReadSettings();
    moCheckedOut = moCheckedOutFiles();
    moOutside = moFilesOutsideTheVault();
    miHostObjects = ModuleLock::mzCount();

    host::Command command(HookRunTask, mpVault->mpUnknown(), mpInstance);
    std::vector<host::Selection> selection;
    for (const std::wstring& source : task.moSources)
        selection.push_back(mpVault->moSelect(source));
    command.mvSelect(selection);

    moOverstay = {};
    const auto start = std::chrono::steady_clock::now();
    HRESULT result = S_OK;
    {
        const RunWatch watch(moWorkstation, mbHurryAtFault, round == 0, moOverstay);
        result = command.mlSendTo(mpAddIn);
    }
    moTook = std::chrono::steady_clock::now() - start;
    return result;
}

void FaultSweepTest::mvExpectUntroubled(const SweptTask& task)
{
    if (task.meType == TaskType::Script)
        mvExpectLog(L"Saved 'p'.\r\nSaved 'd'.");
    else
        mvExpectOutcome(TaskStatus::Succeeded);
    mvExpectSound(task);
}

Texts FaultSweepTest::moCallsOfAnUntroubledRun(const SweptTask& task)
{
    moWorkstation.mvSetScenario({});
    EXPECT_EQ(mlRun(task, 0), S_OK);
    EXPECT_FALSE(moOverstay.mbOverdue) << "a run without faults overstayed a minute";
    mvExpectUntroubled(task);
    Texts calls;
    for (const cad::Workstation::Event& event : moWorkstation.moReadJournal())
    {
        if (std::ranges::find(oNotes, event.moName) == std::end(oNotes))
            calls.push_back(event.moName);
    }
    return calls;
}

void FaultSweepTest::mvExpectSound(const SweptTask& task, const Refusals& refused) const
{
    EXPECT_FALSE(moOverstay.mbHeld) << "no final status after "
                                    << std::chrono::duration_cast<std::chrono::seconds>(moTook).count()
                                    << " s; the application's last calls: " << goEncode(moLastCalls());
    if (!refused.mbFinalStatus)
        mvExpectStatusTellsTheTruth(task);
    if (mpInstance->miStatus == TaskStatus::Succeeded)
        mvExpectWorkDone(task);

    for (const std::wstring& source : task.moSources)
    {
        const host::StoredFile* file = moStore.mpFindFile(source);
        EXPECT_TRUE(file && file->moVersions.size() == 1 &&
                    file->moGetVersion().moContent ==
                        (source.ends_with(L"drw") ? oDrawingContent : oPartContent))
            << goEncode(source) << " changed";
    }
    const bool vaultRefused = std::ranges::any_of(refused.moCalls, [](const std::wstring& call) {
        return call.starts_with(L"CheckIn.") || call.starts_with(L"Vault.CreateUtility") ||
               call.starts_with(L"Add.");
    });
    EXPECT_TRUE(vaultRefused || moCheckedOutFiles() == moCheckedOut) << "left checked out";
    mvExpectLogsInVault(!refused.mbFinalStatus, refused.mbLog);

    EXPECT_EQ(moFilesOutsideTheVault(), moOutside) << "a file outside the vault was written or deleted";
    EXPECT_EQ(goReadSettings(), moSettings);
    EXPECT_EQ(ModuleLock::mzCount(), miHostObjects) << "host objects left";
    EXPECT_EQ(giCountThreadsOf(GetModuleHandleW(host::goAddInFile)), 0u) << "threads left";
    mvExpectNothingLeft();
}

// The last word to the host is the final status, and it tells the truth.
void FaultSweepTest::mvExpectStatusTellsTheTruth(const SweptTask& task) const
{
    ASSERT_TRUE(mpInstance->moProcessedFiles) << "no final status";
    EXPECT_THAT(mpInstance->miStatus, testing::AnyOf(TaskStatus::Succeeded, TaskStatus::Failed));
    EXPECT_EQ(mpInstance->miStatus == TaskStatus::Failed, !mpInstance->moMessage.empty());
    if (task.meType == TaskType::Script)
    {
        EXPECT_EQ(mpInstance->miStatus, TaskStatus::Failed) << "the script's log was lost";
    }
}

void FaultSweepTest::mvExpectWorkDone(const SweptTask& task) const
{
    EXPECT_THAT(moLogsOfTheRun(), IsEmpty()) << "succeeded with a log";
    if (task.meType == TaskType::Print)
    {
        // A file may print twice when the application died after printing it and its macro was run again.
        Texts printed;
        for (const KeyedText& job : moWorkstation.moTakePrintJobs())
            printed.push_back(goFileNameOf(job.moFirst(L"source", L"")));
        for (const std::wstring& source : task.moSources)
            EXPECT_TRUE(mbPrinterLies || std::ranges::count(printed, source) > 0)
                << "succeeded without printing " << goEncode(source);
        return;
    }
    for (const wchar_t* output : {L"a.stl", L"b.stl"})
    {
        const host::StoredFile* file = moStore.mpFindFile(moOutputFolder + L'\\' + output);
        EXPECT_TRUE(file && file->moLockComputer.empty() && file->moGetVersion().moContent != "old")
            << "succeeded without " << goEncode(output);
    }
}

// A log that lies in the vault's folder is the vault's, and fails the run.
void FaultSweepTest::mvExpectLogsInVault(bool statusSet, bool logRefused) const
{
    for (const std::wstring& log : moLogsOfTheRun())
    {
        EXPECT_TRUE(!statusSet || mpInstance->miStatus == TaskStatus::Failed) << "logged, and yet succeeded";
        const host::StoredFile* file = moStore.mpFindFile(log);
        EXPECT_TRUE(logRefused || (file && file->moLockComputer.empty() &&
                                   file->moGetVersion().moContent == goReadFile(moInVault(log))))
            << goEncode(log) << " did not reach the vault";
    }
}

std::wstring FaultSweepTest::moLastCalls() const
{
    const auto journal = moWorkstation.moReadJournal();
    std::wstring calls;
    for (size_t index = journal.size() > 8 ? journal.size() - 8 : 0; index < journal.size(); ++index)
        calls += journal[index].moName + L' ' + journal[index].moDetail + L"; ";
    return calls;
}

Texts FaultSweepTest::moLogsOfTheRun() const
{
    Texts logs;
    const std::wstring log = L"Logs\\" + mpInstance->moGuid + L".log";
    if (gbFileExists(moInVault(log)))
        logs.push_back(log);
    return logs;
}

// The drive's top and the test's own folder, apart from the vault and the application's workplace.
FileStates FaultSweepTest::moFilesOutsideTheVault() const
{
    FileStates files = goFilesBelow(moFolder, {L"Vault", L"Workstation"});
    for (const auto& entry : std::filesystem::directory_iterator(LR"(C:\)"))
        files[entry.path().native()] = entry.is_directory() ? L"folder" : L"file";
    return files;
}
