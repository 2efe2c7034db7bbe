#include "cad/RunningObjects.h"
#include "framework/Registrar.h"
#include "standins/cad/Scenario.h"
#include "standins/common/Program.h"
#include "tests/cad/QVManagerFixture.h"

#include <thread>

using namespace std::string_literals;

namespace
{
auto goEndsWith(const std::wstring& end)
{
    return testing::Truly([end](const std::wstring& text) { return text.ends_with(end); });
}

std::string goTimes(int count, const std::string& line)
{
    return count == 0 ? "" : line + '\n' + goTimes(count - 1, line);
}
} // namespace

TEST_F(QVManagerTest, StartsRunsAndClosesPolitely)
{
    goUserSettings().mbWriteString(L"ScriptCopyPath", moScratch(L"copy.txt"));
    ASSERT_EQ(moCad.mlStart(), S_OK);
    EXPECT_EQ(mlRun(L"' \u00E9\uFF02"), S_OK);
    EXPECT_EQ(moCad.mlStop(S_OK), S_OK);

    Texts calls;
    for (const auto& event : moWorkstation.moReadJournal())
        calls.push_back(event.moName.starts_with(L"Set") ? event.moName + L' ' + event.moDetail : event.moName);
    EXPECT_THAT(calls,
                ElementsAre(L"Start", L"Register", L"GetRevisionText", L"SetBoolPreference 290 -1",
                            L"SetBoolPreference 291 -1", L"SetIntPreference 253 0", L"FindConnectionPoint",
                            L"Advise", L"SetAppVisibility 0", L"SetRunModeFlag -1", L"GetFrameObject",
                            L"GetFrameWindow", L"SetIdFlag 30 0", L"SetControlFlag 0", L"RunMacroWithOptions",
                            L"get_Qorvapp", L"MacroEnded", L"Unadvise", L"SetRunModeFlag 0", L"SetIdFlag 30 -1",
                            L"SetControlFlag 0", L"DiscardOpenModels", L"QuitSession", L"Ended"));
    EXPECT_EQ(goReadFile(moScratch(L"copy.txt")),
              "Sub main()\nSet app = Application.Qorvapp\n' \xE9?\nEnd Sub");
}

TEST_F(QVManagerTest, FindsTheVersionAndChoosesTheMode)
{
    const std::wstring folder = moScratch(L"Other Folder");
    gbCreateFolders(folder);
    CopyFileW(host::goBuiltPath(LR"(qorvane\qorvapp.exe)").c_str(), goJoinPath(folder, L"qorvapp.exe").c_str(),
              FALSE);
    Registry setup = goKey(HKEY_LOCAL_MACHINE, LR"(SOFTWARE\Qorvane\Qorvane 2025\Setup)");
    setup.mbWriteString(L"Qorvane Folder", {});
    setup.mbWriteString(L"Qorvane Location", folder + L'\\');
    goKey(HKEY_LOCAL_MACHINE, goAddInKey).mbWriteDword(L"UseOldMoniker", 0);

    mvBeginRun(TaskType::Script, 2025);
    ASSERT_EQ(mlStartWith("moniker = Qorvane_LaunchComplete_PID_%d\nrevision = 16.0"), S_OK);
    EXPECT_THAT(moWorkstation.moDetailsOf(L"Start"), ElementsAre(L'"' + folder + L"\\QORVAPP.EXE\" /B"));
    EXPECT_EQ(mlRun(), S_OK);
    EXPECT_THAT(moWorkstation.moDetailsOf(L"RunMacroSimple"), SizeIs(1));

    // A year that is not installed falls back to the default version.
    goUserSettings().mbWriteDword(L"ForceRegressionMode", 1);
    mvBeginRun(TaskType::Script, 2019);
    ASSERT_EQ(mlStartWith("moniker = Qorvane_LaunchComplete_PID_%d"), S_OK);
    EXPECT_THAT(moWorkstation.moDetailsOf(L"Start"), ElementsAre(goEndsWith(L" /R")));

    EXPECT_TRUE(gbNeedsRegressionMode(0, CadRevision{21, 2}));
    EXPECT_TRUE(gbNeedsRegressionMode(0, std::nullopt));
    EXPECT_FALSE(gbNeedsRegressionMode(0, CadRevision{21, 3}));
    EXPECT_FALSE(gbNeedsRegressionMode(1, CadRevision{20, 0}));
}

TEST_F(QVManagerTest, AnApplicationInAFolderWithABlankIsStartedByItsWholePath)
{
    const std::wstring exe = moScratch(LR"(Program Files\Qorvane\qorvapp.exe)");
    gbCreateFolders(goFolderOf(exe));
    CopyFileW(host::goBuiltPath(LR"(qorvane\qorvapp.exe)").c_str(), exe.c_str(), FALSE);
    CLSID id{};
    ASSERT_EQ(CLSIDFromProgID(L"Qorvapp.Application", &id), S_OK);
    Registry server =
        goKey(HKEY_LOCAL_MACHINE, LR"(SOFTWARE\Classes\CLSID\)" + goGuidText(id) + LR"(\LocalServer32)");

    // Unquoted, the system would start this one.
    CopyFileW(host::goBuiltPath(LR"(qorvane\qorvapp.exe)").c_str(), moScratch(L"Program.exe").c_str(), FALSE);
    const std::pair<std::wstring, std::wstring> cases[] = {
        {exe, L'"' + exe + L"\" /B"},
        {exe + L" /Automation", L'"' + exe + L"\" /Automation /B"},
        {L'"' + exe + L"\" /Automation", L'"' + exe + L"\" /Automation /B"},
    };
    for (const auto& [registered, commandLine] : cases)
    {
        server.mbWriteString(nullptr, registered);
        mvBeginRun(); // without a year, which the first start takes from the class
        ASSERT_EQ(mlStartWith(""), S_OK);
        EXPECT_THAT(moWorkstation.moDetailsOf(L"Start"), ElementsAre(commandLine));
    }
}

TEST_F(QVManagerTest, SaysWhenTheApplicationIsNotInstalled)
{
    RegDeleteTreeW(HKEY_CLASSES_ROOT, L"Qorvapp.Application");
    for (const auto& [year, text] :
         {std::pair{0, L"Qorvane is not installed."}, {2019, L"Qorvane 2019 is not installed."}})
    {
        mvBeginRun(TaskType::Script, year);
        EXPECT_EQ(moCad.moGetLastError(), L"");
        EXPECT_EQ(moCad.mlStart(), CO_E_CLASSSTRING);
        EXPECT_EQ(moCad.moGetLastError(), text);
    }
}

TEST_F(QVManagerTest, SaysItInEnglishWhenTheTranslationWouldTakeTheYearForAText)
{
    RegDeleteTreeW(HKEY_CLASSES_ROOT, L"Qorvapp.Application");
    mvTranslate("[TS]\r\n8=Qorvane %s ist nicht installiert.\r\n");
    mvBeginRun(TaskType::Script, 2019);
    EXPECT_EQ(moCad.mlStart(), CO_E_CLASSSTRING);
    EXPECT_EQ(moCad.moGetLastError(), L"Qorvane 2019 is not installed.");
}

TEST_F(QVManagerTest, AFailedStartLeavesNoProcessAndTheRestartTriesAgain)
{
    const std::pair<const char*, const wchar_t*> cases[] = {
        {"Start; 0; crash", L"Failed to start Qorvane 2025."},
        {"Register; 0; ignore", L"Failed to start Qorvane 2025."},
        {"GetRevisionText; 0; fail", L"Failed to get Qorvane revision number."},
        {"SetBoolPreference; 1; fail", L""},
        {"Advise; 0; crash", L"Failed to attach event handlers to Qorvane."},
        {"GetFrameWindow; 0; fail", L"Failed to set Qorvane main window as invisible."},
    };
    FastClock::miSpeed = 25;
    for (const auto& [fault, text] : cases)
    {
        SCOPED_TRACE(fault);
        const HRESULT started = mlStartWith("fault = "s + fault);
        EXPECT_TRUE(FAILED(started));
        mvExpectNothingLeft();
        EXPECT_EQ(moCad.mlStop(S_OK), S_OK);
        EXPECT_EQ(moCad.moGetLastError(), text);

        EXPECT_EQ(moCad.mlRestart(started), S_OK);
        EXPECT_EQ(mlRun(), S_OK);
    }
}

TEST_F(QVManagerTest, ACrashedMacroGetsThreeTries)
{
    ASSERT_EQ(mlStartWith(goTimes(5, "fault = RunMacroWithOptions; 0; crash")), S_OK);
    EXPECT_TRUE(FAILED(mlRun()));
    EXPECT_EQ(moCad.moGetLastError(), L"Failed to run Qorvane macro.");
    EXPECT_EQ(miStarts(), 3u);

    // The first try finds the application dead.
    EXPECT_TRUE(FAILED(mlRun()));
    EXPECT_EQ(mlRun(), S_OK);
    EXPECT_THAT(moWorkstation.moDetailsOf(L"MacroEnded"), SizeIs(1));
}

TEST_F(QVManagerTest, ManyRestartsInARowCostTries)
{
    // Each row begins with no restarts counted: a macro whose last try failed has cleared them. None of the
    // test's twenty starts waits out a time-out, so the clock runs slower than usual, giving each start a
    // minute of its two to register: at the usual speed a busy machine was seen to take more than the twelve
    // seconds that are left.
    FastClock::miSpeed = 2;
    for (const auto& [restarts, tries] : {std::pair{0, 3u}, {2, 3u}, {3, 2u}, {5, 2u}, {6, 1u}})
    {
        SCOPED_TRACE(restarts);
        ASSERT_EQ(mlStartWith(goTimes(3, "fault = RunMacroWithOptions; 0; fail")), S_OK);
        for (int restart = 0; restart < restarts; ++restart)
            ASSERT_EQ(moCad.mlRestart(E_FAIL), S_OK);
        EXPECT_EQ(mlRun(), E_FAIL);
        EXPECT_EQ(moWorkstation.moDetailsOf(L"RunMacroWithOptions").size(), tries);
        EXPECT_EQ(miStarts(), 1 + restarts + tries - 1);
    }
}

TEST_F(QVManagerTest, AMacroThatRanAndFailedIsNotTriedAgain)
{
    ASSERT_EQ(moCad.mlStart(), S_OK);
    EXPECT_EQ(mlRun(L"If"), E_FAIL);
    EXPECT_EQ(moCad.moGetLastError(), L"Failed to run Qorvane macro.");
    EXPECT_EQ(mlRun(L"Err.Raise 5"), E_FAIL);
    EXPECT_EQ(moCad.mlStop(S_OK), S_OK);
    EXPECT_EQ(moCad.moGetLastError(), L"Failed to run Qorvane macro. Reason: Unhandled exception.");
    EXPECT_EQ(miStarts(), 1u);
}

TEST_F(QVManagerTest, EachErrorCodeOfTheApplicationGivesItsReason)
{
    const std::tuple<long, int, const wchar_t*> reasons[] = {
        {1, 96, L"Invalid argument provided in macro."},
        {2, 97, L"Macros are disabled."},
        {5, 98, L"Out of memory."},
        {6, 99, L"Invalid procedure name."},
        {7, 100, L"Invalid property type."},
        {8, 101, L"Sub or Function expected."},
        {9, 102, L"Invalid parameter count."},
        {10, 103, L"Invalid variable type."},
        {12, 104, L"Unhandled exception."},
        {13, 105, L"Value overflow."},
        {14, 106, L"Type mismatch."},
        {15, 107, L"Required parameter missing."},
        {20, 108, L"Call failed."},
        {22, 109, L"Invalid index provided."},
        {23, 110, L"Permission denied."},
        {25, 111, L"Too many open files."},
        {27, 112, L"File save failed."},
        {28, 193, L"File open failed."},
    };

    // Every other reason is translated, so that both its number and its English text are seen.
    std::string translations = "[TS]\r\n12=Failed.\r\n95=Because\r\n";
    for (size_t row = 0; row < std::size(reasons); row += 2)
        translations +=
            goEncode(goFormat(L"%d=reason %d\r\n", std::get<1>(reasons[row]), std::get<1>(reasons[row])));
    mvTranslate(translations);

    for (size_t row = 0; row < std::size(reasons); ++row)
    {
        const auto& [code, id, english] = reasons[row];
        EXPECT_EQ(goMacroFailureText(code),
                  L"Failed. Because " + (row % 2 == 0 ? goFormat(L"reason %d", id) : std::wstring(english)));
    }
    for (const long code : {0L, 3L, 4L, 11L, 21L, 26L, 29L, 96L, -1L})
        EXPECT_EQ(goMacroFailureText(code), L"Failed.");
}

TEST_F(QVManagerTest, KnownPopUpsAreAnsweredAndForeignWindowsLeftAlone)
{
    const HWND foreign =
        CreateWindowW(L"Static", L"Qorvane", WS_POPUP, 0, 0, 9, 9, nullptr, nullptr, nullptr, nullptr);
    std::string scenario = "fault = Start; 0; pop-up; Qorvane licence\n";
    const char* titles[] = {"Error in Qorvapp.exe", "Trellane", "Microsoft Visual Basic",
                            "Microsoft Visual Basic [break] - main", "Qorvane Task Scheduler"};
    for (const char* title : titles)
        scenario += "fault = RunMacroWithOptions; 0; pop-up; "s + title + '\n';

    ASSERT_EQ(mlStartWith(scenario), S_OK);
    for (size_t count = 0; count < std::size(titles); ++count)
        EXPECT_EQ(mlRun(), S_OK);
    EXPECT_THAT(moWorkstation.moDetailsOf(L"Answered"),
                ElementsAre(L"OK", L"OK", L"Cancel", L"OK", L"Cancel", L"OK"));
    EXPECT_EQ(miStarts(), 1u);

    MSG message;
    EXPECT_FALSE(PeekMessageW(&message, foreign, WM_KEYDOWN, WM_KEYUP, PM_REMOVE));
}

TEST_F(QVManagerTest, TheProductTypeErrorForcesRegressionModeAFewTimesAtMost)
{
    const std::string popUp = "fault = RunMacroWithOptions; 0; pop-up; Error - Qorvane Task Scheduler";
    ASSERT_EQ(mlStartWith(popUp), S_OK);
    EXPECT_EQ(mlRun(), S_OK);
    EXPECT_THAT(moWorkstation.moDetailsOf(L"Start"), ElementsAre(goEndsWith(L" /B"), goEndsWith(L" /R")));

    ASSERT_EQ(mlStartWith(goTimes(4, popUp)), S_OK);
    EXPECT_EQ(mlRun(), E_FAIL);
    EXPECT_EQ(miStarts(), 4u);
    EXPECT_EQ(mlRun(), S_OK);
}

TEST_F(QVManagerTest, AMacroThatNeverReturnsIsEndedAfterHalfAnHour)
{
    for (const char* fault : {"hang", "stray pop-up; Trellane"})
    {
        FastClock::miSpeed = 10;
        ASSERT_EQ(mlStartWith("fault = RunMacroWithOptions; 0; "s + fault), S_OK);
        static_cast<void>(FastClock::mzTakeFullWaits());

        // Time flies only for as long as the hanging process lives.
        const Handle process(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE,
                                         cad::Workstation::mzRunningProcesses().at(0)));
        FastClock::miSpeed = 1000;
        size_t seconds = 0;
        std::thread slowDown([&] {
            WaitForSingleObject(process, INFINITE);
            FastClock::miSpeed = 10;
            seconds = FastClock::mzTakeFullWaits().size();
        });
        EXPECT_EQ(mlRun(), S_OK);
        slowDown.join();

        DWORD exitCode = 0;
        GetExitCodeProcess(process, &exitCode);
        EXPECT_EQ(exitCode, 255u);
        EXPECT_THAT(seconds, testing::AllOf(testing::Ge(1800u), testing::Lt(1850u)));
        EXPECT_THAT(moWorkstation.moDetailsOf(L"Answered"), IsEmpty());
    }
}

TEST_F(QVManagerTest, AMacrosMessageBoxWithAKnownTitleIsAnswered)
{
    // Enter presses the default button; a box without a title of its own has the application's name.
    ASSERT_EQ(mlStartWith(""), S_OK);
    EXPECT_EQ(
        mlRun(
            L"Debug.Print MsgBox(\"Replace the drawing?\", vbYesNo + vbDefaultButton2, \"Qorvane - Export\")\n"
            L"Debug.Print MsgBox(\"Exported.\", vbOKCancel + vbInformation)"),
        S_OK);
    EXPECT_THAT(moWorkstation.moDetailsOf(L"DebugPrint"), ElementsAre(L"7", L"1"));
    EXPECT_EQ(miStarts(), 1u);
}

TEST_F(QVManagerTest, AMacrosMessageBoxWithAnUnknownTitleStaysUntilTheTimeOutEndsTheApplication)
{
    ASSERT_EQ(mlStartWith(""), S_OK);
    static_cast<void>(FastClock::mzTakeFullWaits());
    const DWORD id = cad::Workstation::mzRunningProcesses().at(0);
    const Handle process(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, id));

    // The box is the application's own, modal to its window, with the macro's caption and buttons. Time flies
    // once it shows, however long a busy machine takes to show it.
    bool shown = false;
    size_t seconds = 0;
    std::thread watch([&] {
        for (int look = 0; look < 6000 && !shown; ++look, Sleep(10))
        {
            const HWND box = FindWindowW(L"#32770", L"Export");
            DWORD owner = 0;
            wchar_t ownerTitle[64] = L"";
            GetWindowThreadProcessId(box, &owner);
            GetWindowTextW(GetWindow(box, GW_OWNER), ownerTitle, 64);
            shown = box && owner == id && std::wstring_view(ownerTitle) == L"Qorvane 2025" &&
                    FindWindowExW(box, nullptr, L"Button", L"&Yes") &&
                    FindWindowExW(box, nullptr, L"Button", L"&No");
        }
        FastClock::miSpeed = 1000;
        WaitForSingleObject(process, INFINITE);
        FastClock::miSpeed = 10;
        seconds = FastClock::mzTakeFullWaits().size();
    });

    // The box shows on the first try only, and the application started again runs the macro to its end.
    const std::wstring shownBefore = moScratch(L"shown.txt");
    EXPECT_EQ(mlRun(L"If Dir(\"" + shownBefore +
                    L"\") = \"\" Then\n"
                    L"CreateObject(\"Scripting.FileSystemObject\").CreateTextFile \"" +
                    shownBefore +
                    L"\"\n"
                    L"Debug.Print MsgBox(\"Keep the old revision?\", vbYesNo + vbQuestion, \"Export\")\n"
                    L"End If\n"
                    L"Debug.Print \"done\""),
              S_OK);
    watch.join();

    EXPECT_TRUE(shown);
    DWORD exitCode = 0;
    GetExitCodeProcess(process, &exitCode);
    EXPECT_EQ(exitCode, 255u);
    EXPECT_THAT(seconds, testing::AllOf(testing::Ge(1800u), testing::Lt(1850u)));
    EXPECT_THAT(moWorkstation.moDetailsOf(L"DebugPrint"), ElementsAre(L"done"));
    EXPECT_EQ(miStarts(), 2u);
}

TEST_F(QVManagerTest, AnApplicationThatWillNotQuitIsTerminated)
{
    ASSERT_EQ(mlStartWith("fault = QuitSession; 0; ignore"), S_OK);
    const Handle process(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE,
                                     cad::Workstation::mzRunningProcesses().at(0)));
    static_cast<void>(FastClock::mzTakeFullWaits());
    EXPECT_EQ(moCad.mlStop(S_OK), S_OK);

    // The quit is given its eleven seconds in full, and the end needs none of its own. The watchdog's passes
    // over the close are left out: one runs its full second whenever the close's calls take longer than that.
    std::vector<int> waits = FastClock::mzTakeFullWaits();
    std::erase(waits, 1);
    EXPECT_THAT(waits, ElementsAre(11));
    DWORD exitCode = 0;
    EXPECT_TRUE(GetExitCodeProcess(process, &exitCode));
    EXPECT_EQ(exitCode, 255u);

    ASSERT_EQ(mlStartWith(""), S_OK);
    EXPECT_EQ(moCad.mlStop(E_FAIL), S_OK);
    EXPECT_THAT(moWorkstation.moDetailsOf(L"QuitSession"), IsEmpty());
}

TEST_F(QVManagerTest, AQuitThatIsHeldUpIsGivenUpAfterElevenSeconds)
{
    // A box that the watchdog knows is answered, and the application quits; nothing answers another box.
    const std::tuple<const char*, DWORD, size_t> cases[] = {
        {"hang", 255, 0},
        {"pop-up; Save the changes?", 255, 0},
        {"pop-up; Qorvane", 0, 1},
    };
    for (const auto& [fault, exitCode, answers] : cases)
    {
        SCOPED_TRACE(fault);
        ASSERT_EQ(mlStartWith("fault = QuitSession; 0; "s + fault), S_OK);
        const Handle process(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE,
                                         cad::Workstation::mzRunningProcesses().at(0)));
        static_cast<void>(FastClock::mzTakeFullWaits());
        EXPECT_EQ(moCad.mlStop(S_OK), S_OK);

        const std::vector<int> waits = FastClock::mzTakeFullWaits();
        // Only the watchdog's passes: the quit's own wait ends with the application, or is never begun when
        // the application is ended, and the end needs no wait.
        if (exitCode == 255)
            EXPECT_THAT(waits, ElementsAreArray(std::vector<int>(11, 1)));
        else
            EXPECT_THAT(waits, testing::Each(1));
        DWORD ended = 0;
        EXPECT_TRUE(GetExitCodeProcess(process, &ended));
        EXPECT_EQ(ended, exitCode);
        EXPECT_THAT(moWorkstation.moDetailsOf(L"Answered"), SizeIs(answers));
        mvExpectNothingLeft();
    }
}

TEST_F(QVManagerTest, AnOldOrOvergrownApplicationIsRestarted)
{
    ASSERT_EQ(
        mlStartWith("fault = RunMacroWithOptions; 0; grow; 100\nfault = RunMacroWithOptions; 0; grow; 200"),
        S_OK);
    moCad.mvCheckHealth();
    for (const size_t starts : {1, 2})
    {
        EXPECT_EQ(mlRun(), S_OK);
        moCad.mvCheckHealth();
        EXPECT_EQ(miStarts(), starts);
    }

    ASSERT_EQ(mlStartWith(""), S_OK);
    for (int check = 0; check < 100; ++check)
        moCad.mvCheckHealth();
    EXPECT_EQ(miStarts(), 1u);
    moCad.mvCheckHealth();
    EXPECT_EQ(miStarts(), 2u);
}

TEST_F(QVManagerTest, TheConnectedPlatformClaimsOnlyTheSessionThatItsLauncherStarted)
{
    moWorkstation.mvInstallConnectedPlatform();
    goKey(HKEY_CURRENT_USER, LR"(Software\Brannvik Werke\QORVANELEDRA\Servers\OMNIPLANE)")
        .mbWriteString(L"Tenant", LR"(our tenant\)");

    // Another host's task session, already registered and ready to answer, in a journal of its own.
    const cad::Workstation others(moScratch(L"Others"));
    const Handle other = goStartProgram(L'"' + host::goBuiltPath(LR"(qorvane\qorvapp.exe)") + L"\" /BLedra");
    SetEnvironmentVariableW(cad::goHomeVariable, moScratch(L"Workstation").c_str());
    ComPtr<IQorvapp> ready;
    ASSERT_EQ(glGetAppFromROT(GetProcessId(other), ready.mpPut()), S_OK);
    ready.mvReset();

    // What else the launch left running is ended as soon as its session is found.
    moWorkstation.mvSetScenario("launcher = leaves a process");
    ASSERT_EQ(moCad.mlStart(), S_OK);
    const Texts left = moWorkstation.moDetailsOf(L"LauncherLeft");
    ASSERT_THAT(left, SizeIs(1));
    const Handle leftOver(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, std::stoul(left[0])));
    EXPECT_TRUE(!leftOver || WaitForSingleObject(leftOver, 5000) == WAIT_OBJECT_0);
    if (leftOver)
        TerminateProcess(leftOver, 0);

    EXPECT_EQ(mlRun(), S_OK);
    EXPECT_EQ(moCad.mlStop(S_OK), S_OK);

    EXPECT_THAT(
        moWorkstation.moDetailsOf(L"Launcher"),
        ElementsAre(LR"("C:\Scratch\Workstation\Platform\PELSTART.exe" -run "QVXDesktopLauncher.exe" -object )"
                    LR"("-Url=\"space\" --AppName=\"QVXCQVK_AP\" -MyAppsURL=\"apps\" -tenant=\"our tenant\\\")"
                    LR"( -3DRegistryURL=\"registry\")"));
    EXPECT_THAT(moWorkstation.moDetailsOf(L"Start"), ElementsAre(goEndsWith(L" /RLedra")));
    EXPECT_THAT(moWorkstation.moDetailsOf(L"MacroEnded"), SizeIs(1));
    Texts untouched;
    for (const auto& event : others.moReadJournal())
        untouched.push_back(event.moName);
    EXPECT_THAT(untouched, ElementsAre(L"Start", L"Register"));
    EXPECT_THAT(cad::Workstation::mzRunningProcesses(), ElementsAre(GetProcessId(other)));
    TerminateProcess(other, 0);
    WaitForSingleObject(other, INFINITE);
}

TEST_F(QVManagerTest, TheLaunchersVariableComesBackAsItWas)
{
    constexpr wchar_t name[] = L"QVXDesktopLauncherExtraCommandLineArguments";
    const std::wstring longValue = L"/keep " + std::wstring(5000, L'\u00E9') + L" =\"";
    moWorkstation.mvInstallConnectedPlatform();
    for (const std::optional<std::wstring>& before : {std::optional<std::wstring>(), std::optional(longValue)})
    {
        SetEnvironmentVariableW(name, before ? before->c_str() : nullptr);
        EXPECT_EQ(mlStartWith(""), S_OK);
        EXPECT_THAT(moWorkstation.moDetailsOf(L"Start"), ElementsAre(goEndsWith(L" /RLedra")));

        std::wstring after(40000, L'\0');
        after.resize(GetEnvironmentVariableW(name, after.data(), static_cast<DWORD>(after.size())));
        const bool absent = after.empty() && GetLastError() == ERROR_ENVVAR_NOT_FOUND;
        EXPECT_EQ(after, before.value_or(L""));
        EXPECT_EQ(absent, !before);
    }
}

TEST_F(QVManagerTest, AConnectedSessionThatIsTooOldIsEnded)
{
    moWorkstation.mvInstallConnectedPlatform();
    goKey(HKEY_LOCAL_MACHINE, goAddInKey).mbWriteDword(L"TaskOnQVCRetries", 2);

    // The first scan comes before the launched session is up, and the wait after it takes its real five
    // seconds, in which even a busy machine starts the session; so the second scan finds it and asks for its
    // revision.
    FastClock::miSpeed = 1;
    std::thread speedUp([&] {
        for (int look = 0; look < 1000 && moWorkstation.moDetailsOf(L"Register").empty(); ++look)
            Sleep(10);
        FastClock::miSpeed = 10;
    });
    EXPECT_EQ(mlStartWith("revision = 32.2"), E_FAIL);
    speedUp.join();
    EXPECT_EQ(std::ranges::count(FastClock::mzTakeFullWaits(), 5), 2);
    EXPECT_THAT(moWorkstation.moDetailsOf(L"GetRevisionText"), Not(IsEmpty()));
    EXPECT_THAT(moWorkstation.moDetailsOf(L"RunCommandQuery"), IsEmpty());
    EXPECT_EQ(miStarts(), 1u);
}

TEST_F(QVManagerTest, AnIncompletePlatformOrAQuotedValueMeansADirectStart)
{
    const std::function<void()> gaps[] = {
        [&] { gbDeleteFile(moScratch(LR"(Workstation\Platform\Omniplane.dat)")); },
        [&] { gbDeleteFile(moScratch(LR"(Workstation\Platform\QVXDesktopLauncher.exe)")); },
        [] {
            goKey(HKEY_CURRENT_USER, LR"(Software\Brannvik Werke\QORVANELEDRA\Servers\OMNIPLANE)")
                .mbDelete(L"RegistryURL");
        },
        [] { goKey(HKEY_LOCAL_MACHINE, goAddInKey).mbWriteDword(L"EnableTaskOnQVC", 0); },
        [] {
            // It would end its argument early, and what follows would become arguments of its own.
            goKey(HKEY_CURRENT_USER, LR"(Software\Brannvik Werke\QORVANELEDRA\Servers\OMNIPLANE)")
                .mbWriteString(L"Tenant", LR"(tenant" -run "evil.exe)");
        },
    };
    for (const auto& openGap : gaps)
    {
        moWorkstation.mvInstallConnectedPlatform();
        openGap();
        EXPECT_EQ(mlStartWith(""), S_OK);
        EXPECT_THAT(moWorkstation.moDetailsOf(L"Launcher"), IsEmpty());
    }
}

TEST_F(QVManagerTest, StartUpEntriesComeBackByteForByte)
{
    const Registry::Value off{REG_SZ, "\0\0"s};
    const std::tuple<std::wstring, Registry::Value, std::optional<Registry::Value>> cases[] = {
        {LR"(AddInsStartup\On)", {REG_DWORD, "\1\0\0\0"s}, Registry::Value{REG_DWORD, "\0\0\0\0"s}},
        {LR"(AddInsStartup\Two)", {REG_DWORD, "\2\0\0\0"s}, std::nullopt},
        {LR"(AddInsStartup\Text)", {REG_SZ, "1\0\0\0"s}, off},
        {LR"(Startup\Applications\Path)", {REG_EXPAND_SZ, "%\0T\0M\0P\0%\0\0\0"s}, off},
        {LR"(Startup\Applications\Binary)", {REG_BINARY, "\1"s}, std::nullopt},
    };
    const auto entry = [](const std::wstring& name) {
        return goKey(HKEY_CURRENT_USER, LR"(Software\Qorvane\)" + name);
    };
    for (const auto& [name, before, during] : cases)
        entry(name).mbWrite(nullptr, before);

    moCad.mvSuppressAddInStartup(false);
    for (const auto& [name, before, during] : cases)
        EXPECT_EQ(entry(name).moRead(nullptr), during.value_or(before));
    moCad.mvSuppressAddInStartup(true);
    for (const auto& [name, before, during] : cases)
        EXPECT_EQ(entry(name).moRead(nullptr), before);
}

TEST_F(QVManagerTest, TracesToTheFileThatTheRegistryNames)
{
    goKey(HKEY_LOCAL_MACHINE, goAddInKey).mbWriteString(L"QVManagerTrace", moScratch(L"trace.txt"));
    moCad.mlStop(S_OK);
    moCad.mlStop(S_OK);

    const std::string bytes = goReadFile(moScratch(L"trace.txt"));
    std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / 2);
    std::ranges::replace_if(text, iswdigit, L'9');
    const std::wstring line = L"[9999-99-99 99:99:99] cad_tests.exe\tStopping QV\t\n";
    EXPECT_EQ(text, line + line);
}
