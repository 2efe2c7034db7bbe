/*
 * Runs whole tasks, mostly conversions, through the add-in and checks what the host sees
 * afterwards: the result, the status with its message, the processed files, the error log and the
 * vault's content. The fixture prepares three parts and a conversion instance; a test may replace
 * that instance, then steers or fails chosen host calls through observers, or sets a scenario for
 * the application, before it starts the run. Observers act while they are in scope, so several
 * tests use inner blocks to end one before the next run. Many tests run the same add-in object
 * more than once, which also shows that nothing carries over.
 */
#include "tests/journeys/RunFixture.h"

#include <thread>

class RunFlowTest : public RunTest
{
protected:
    RunFlowTest()
    {
        // Storing a.qvnprt twice gives it two versions, so its latest version, 2, can be told from
        // a first version.
        for (const wchar_t* name : {L"a.qvnprt", L"a.qvnprt", L"b.qvnprt", L"c.qvnprt"})
            moStore.moPutFile(name, "flat pattern = Flat");
        mvNewConversion();
    }

    void mvNewConversion(host::Variables variables = {})
    {
        // insert leaves keys that are already there, so the caller's values win: {FileFormat, 1}
        // stays 1, and a __type given here also survives the insert in mvNewTask.
        variables.insert({{L"FileFormat", 5}, {L"OutputPath", LR"(<Path>\<Filename>)"}});
        mvNewTask(TaskType::Convert, variables);
    }

    // The host changes the instance's status just before the given reads of it, counted from 1.
    host::CallObserver moSteer(std::map<int, long> statuses)
    {
        return host::CallObserver([this, statuses, reads = 0](const host::Call& call) mutable {
            // The name is compared first, so other calls do not advance the count. The new status
            // is set before the read is answered, and that same read already returns it.
            if (call.moName == L"Task.GetStatus" && statuses.contains(++reads))
                mpInstance->miStatus = statuses[reads];
            return S_OK;
        });
    }

    // Lists each file as its name without folder and its version, such as "a.pdf 1". The instance
    // must have been given a list, even an empty one, before this is called.
    Texts moProcessedFiles() const
    {
        Texts files;
        for (const StatusFileRecord& record : mpInstance->moProcessedFiles.value())
            files.push_back(
                goFormat(L"%s %d", goFileNameOf(moStore.moGetFile(record.miFileID).moPath), record.miVersion));
        return files;
    }

    const Texts moAll = {L"a.qvnprt", L"b.qvnprt", L"c.qvnprt"};
};

TEST_F(RunFlowTest, ReportsProgressAndTheProcessedFiles)
{
    Registry addIn = goKey(HKEY_CURRENT_USER, LR"(Software\Qorvane\AddInsStartup\Toolbox)");
    addIn.mbWriteDword(nullptr, 1);
    Texts progress;
    const auto recording = goRecordCalls(L"Task.SetProgress", progress);
    const host::CallObserver duringTheRun([&](const host::Call& call) {
        // The add-in's startup value must be 0 while the run reports progress. The fallback of 1
        // makes a missing value fail as well.
        EXPECT_TRUE(call.moName != L"Task.SetProgress" || addIn.miDwordOr(nullptr, 1) == 0);
        return S_OK;
    });

    EXPECT_EQ(mlRun({mpVault->moSelect(L"a.qvnprt", -1), mpVault->moSelect(L"b.qvnprt")}), S_OK);
    mvExpectOutcome(TaskStatus::Succeeded);
    // Two files make three steps, since adding the outputs to the vault counts as one; the last
    // report has no text.
    EXPECT_THAT(progress, ElementsAre(L"0 of 3 " + moInVault(L"a.qvnprt"), L"1 of 3 " + moInVault(L"b.qvnprt"),
                                      L"2 of 3 Adding files to vault...", L"3 of 3 "));
    // Outputs come before sources. The source selected with -1 is listed with its latest version,
    // 2, the other one with 0.
    EXPECT_THAT(moProcessedFiles(), ElementsAre(L"a.pdf 1", L"b.pdf 1", L"a.qvnprt 2", L"b.qvnprt 0"));
    EXPECT_TRUE(mpInstance->moVariables.contains(L"__output_list") &&
                mpInstance->moVariables.contains(L"__selection_list"));
    // Here the fallback is 0, so the value must have been put back to 1 and not merely deleted.
    EXPECT_EQ(addIn.miDwordOr(nullptr, 0), 1u);

    // The same object, and nothing of the run before shows.
    mvNewTask(TaskType::Script, {});
    EXPECT_EQ(mlRunOn({L"c.qvnprt"}), S_OK);
    mvExpectOutcome(TaskStatus::Succeeded);
    EXPECT_THAT(moProcessedFiles(), ElementsAre(L"c.qvnprt 0"));
}

TEST_F(RunFlowTest, WorksInAMultithreadedHost)
{
    // The add-in is released on the thread that loaded it, then loaded anew by a thread of the
    // multithreaded apartment.
    mpAddIn.mvReset();
    std::thread([this] {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        mpAddIn = host::goLoadAddIn();
        // The application crashes during the run, and the run must still deliver all three
        // outputs.
        moWorkstation.mvSetScenario("fault = get_ActiveConfiguration; 1; crash");
        EXPECT_EQ(mlRunOn(moAll), S_OK);
        // The pointer has to go before CoUninitialize, as no COM object may be released after it.
        mpAddIn.mvReset();
        CoUninitialize();
    }).join();
    mvExpectOutcome(TaskStatus::Succeeded);
    EXPECT_THAT(moProcessedFiles(), SizeIs(6));
}

TEST_F(RunFlowTest, PausesUntilItIsResumed)
{
    Texts statuses;
    const auto recording = goRecordCalls(L"Task.SetStatus", statuses);
    // The pause is seen at read 3 and the resumption at read 5. Read 4 still finds the run paused,
    // so there is one wait of 5 after read 3 and one after read 4, two in all.
    const auto steering = moSteer({{3, TaskStatus::PauseRequested}, {5, TaskStatus::ResumeRequested}});
    EXPECT_EQ(mlRunOn(moAll), S_OK);
    EXPECT_THAT(statuses, ElementsAre(L"5 ", L"3 ", L"7 "));
    EXPECT_EQ(std::ranges::count(FastClock::mzTakeFullWaits(), 5), 2);
    EXPECT_THAT(moProcessedFiles(), SizeIs(6));
}

TEST_F(RunFlowTest, ACancelKeepsWhatIsDoneAndLeavesTheStatusToTheHost)
{
    {
        // By read 3 the first file is converted and the second not yet begun, so a.pdf is the one
        // output below.
        const auto steering = moSteer({{3, TaskStatus::PauseRequested}, {4, TaskStatus::CancelRequested}});
        EXPECT_EQ(mlRunOn(moAll), S_FALSE);
    }
    EXPECT_TRUE(mbCancelField);
    // The status is still the one the host set: the run must not write a final status over it.
    mvExpectOutcome(TaskStatus::CancelRequested);
    EXPECT_THAT(moVaultFiles(), ElementsAre(L"a.qvnprt", L"b.qvnprt", L"c.qvnprt", L"a.pdf"));

    // Withdrawn too late, before the fetch or before the second file: what was done arrives, but the run is no
    // success.
    for (const auto& [read, converted] : {std::pair{1, false}, {3, true}})
    {
        mvNewConversion({{L"__selection_list", L"from the launch"}});
        {
            // The request lasts for a single read. The next read finds the task running again, yet
            // the run must still end as cancelled.
            const auto steering =
                moSteer({{read, TaskStatus::CancelRequested}, {read + 1, TaskStatus::Running}});
            EXPECT_EQ(mlRunOn(moAll), E_KOV_CANCELLED_BY_USER);
        }
        mvExpectOutcome(TaskStatus::Failed, L"The operation was cancelled by the user.");
        // A run cancelled at read 1 leaves the list from the launch untouched; one cancelled at
        // read 3 has replaced it.
        EXPECT_EQ(mpInstance->moVariables[L"__selection_list"] == Variant(L"from the launch"), !converted);
        // Builds on the block above, which left one version of a.pdf: read 1 adds none, read 3
        // adds the second.
        EXPECT_THAT(moStored(L"a.pdf").moVersions, SizeIs(converted ? 2 : 1));
    }
}

TEST_F(RunFlowTest, AFailedMacroEndsTheLoopButEarlierOutputsArrive)
{
    std::wstring script = host::goGetBuiltInMacro(TaskType::Convert);
    // The tag is filled in for each file, so the same script passes for a.qvnprt and raises its
    // error for b.qvnprt.
    giReplaceAll(script, L"Sub main()", L"Sub main()\r\nIf \"<Filepath>\" Like \"*b.qvnprt\" Then Err.Raise 5");
    mpInstance->moVariables[L"__script"] = script;

    EXPECT_EQ(mlRunOn(moAll), E_FAIL);
    mvExpectOutcome(TaskStatus::Failed, L"Failed to run Qorvane macro. Reason: Unhandled exception.");
    // All selected sources are listed, even c.qvnprt, which the loop did not reach.
    EXPECT_THAT(moProcessedFiles(), ElementsAre(L"a.pdf 1", L"a.qvnprt 0", L"b.qvnprt 0", L"c.qvnprt 0"));

    // A run that fails before it has begun shows neither that text nor that output.
    mvNewConversion();
    // The failure strikes while the task's values are read. The new instance also brings back the
    // built-in macro in place of the changed one.
    const auto failing = goFailCalls(L"Task.GetValue", E_KOV_PERMISSION_DENIED, L"ReplaceOutput");
    EXPECT_EQ(mlRunOn(moAll), E_KOV_PERMISSION_DENIED);
    mvExpectOutcome(TaskStatus::Failed, L"You don't have permission to perform this action.");
    EXPECT_THAT(moProcessedFiles(), IsEmpty());
}

TEST_F(RunFlowTest, AMacroThatCannotBeBuiltFailsTheRunWhenNoLogCanSaySo)
{
    // The value is put into a single statement of the macro, which cannot hold 30000 characters.
    // The first file ends the run, and with no log the reason has to go into the status message.
    mvNewTask(TaskType::Script, {{L"Long", std::wstring(30000, L'x')}});
    mpInstance->moVariables[L"__script"] = L"Sub main()\r\n    text = \"[Long]\"\r\nEnd Sub";
    EXPECT_EQ(mlRunOn(moAll), HRESULT_FROM_WIN32(ERROR_BUFFER_OVERFLOW));
    mvExpectOutcome(TaskStatus::Failed, L"The macro for the file '" + moInVault(L"a.qvnprt") +
                                            L"' was not run: The value of [Long] is too long for a statement "
                                            L"of the macro.");
    EXPECT_THAT(moProcessedFiles(), ElementsAre(L"a.qvnprt 0", L"b.qvnprt 0", L"c.qvnprt 0"));
}

TEST_F(RunFlowTest, EachWayOfDoingNothingHasItsMessage)
{
    EXPECT_EQ(mlRunOn({}), S_FALSE);
    EXPECT_TRUE(mbCancelField);
    mvExpectOutcome(TaskStatus::Failed, L"No file selected.");
    // An empty journal shows that the application was not even started.
    EXPECT_THAT(moWorkstation.moReadJournal(), IsEmpty());

    for (const wchar_t* required : {L"__script", L"FileFormat"})
    {
        mvNewConversion();
        mpInstance->moVariables.erase(required);
        EXPECT_EQ(mlRunOn(moAll), E_UNEXPECTED);
        mvExpectOutcome(TaskStatus::Failed, L"An unspecified error occurred.");
    }

    mvNewConversion({{L"FileConfs", 1}});
    // The run returns S_OK although nothing was converted; the failure shows in the status alone.
    EXPECT_EQ(mlRunOn({L"a.qvnprt"}), S_OK);
    mvExpectOutcome(TaskStatus::Failed, L"No file converted.");

    mvNewConversion();
    moWorkstation.mvSetScenario("fault = Start; 0; crash\nfault = Start; 0; crash");
    EXPECT_EQ(mlRunOn(moAll), E_FAIL);
    mvExpectOutcome(TaskStatus::Failed, L"Failed to start Qorvane 2025.");
}

TEST_F(RunFlowTest, AMissingSideFileKeepsItsMessageAndLosesNoOutput)
{
    moStore.moPutFile(L"d.qvndrw", "");
    moStore.moPutFile(LR"(Secret\theme.xml)", "");
    moStore.mpFindFolder(L"Secret")->mbReadable = false;
    // Each row holds the path, the expected result, the status message and what the log adds to
    // that message. An empty last field means that nothing is logged at all. The first path
    // appears without the vault's root because moErrorLog removes it.
    const std::tuple<const wchar_t*, HRESULT, std::wstring, std::wstring> cases[] = {
        {LR"(<VaultPath>\Secret\theme.xml)", E_KOV_PERMISSION_DENIED, L"No Permission to access map file",
         LR"( 'Secret\theme.xml' )"},
        {LR"(D:\m.map)", E_KOV_PERMISSION_DENIED, L"No Permission to access map file", LR"( 'D:\m.map' )"},
        {LR"(<VaultPath>\m.map)", E_KOV_FILE_NOT_FOUND, L"Can't get map file ", L""},
    };
    for (const auto& [path, code, message, logged] : cases)
    {
        // The ID is taken anew for each case, since the run before has replaced the file. A
        // different ID after the run proves that the output arrived despite the error.
        const long replaced = moStore.moPutFile(L"d.dxf", "old").miID;
        mvNewConversion(
            {{L"FileFormat", L"dxf format (*.dxf)"}, {L"MapFilePath", path}, {L"ReplaceOutput", true}});
        EXPECT_EQ(mlRunOn({L"d.qvndrw", L"a.qvnprt"}), code);
        mvExpectOutcome(TaskStatus::Failed, message);
        EXPECT_EQ(moErrorLog(), logged.empty() ? L"" : message + logged + L"\r\n");
        EXPECT_NE(moStored(L"d.dxf").miID, replaced);
    }

    mvNewConversion({{L"FileFormat", 1}, {L"Part3DPDFThemePath", LR"(<VaultPath>\Secret\theme.xml)"}});
    EXPECT_EQ(mlRunOn(moAll), E_KOV_PERMISSION_DENIED);
    mvExpectOutcome(TaskStatus::Failed, L"No Permission to access 3dPDF Theme Path");
}

TEST_F(RunFlowTest, TheRunLogsToTheLogOfTheFileInHand)
{
    moStore.moPutFile(LR"(A\a.qvnprt)", "");
    moStore.moPutFile(LR"(B\b.qvnasm)", "");
    moStore.moPutFile(LR"(Secret\theme.xml)", "");
    moStore.mpFindFolder(L"Secret")->mbReadable = false;
    // <Path> in ErrorLogPath is resolved for each source, so the part logs below A and the
    // assembly below B. The part has an empty theme path and the assembly an unreadable one, which
    // gives each log a text of its own.
    mvNewConversion({{L"FileFormat", 1},
                     {L"ErrorLogPath", LR"(<Path>\Logs)"},
                     {L"Part3DPDFThemePath", L""},
                     {L"Asm3DPDFThemePath", LR"(<VaultPath>\Secret\theme.xml)"}});
    EXPECT_EQ(mlRunOn({LR"(A\a.qvnprt)", LR"(B\b.qvnasm)"}), E_KOV_PERMISSION_DENIED);

    mvExpectOutcome(TaskStatus::Failed, L"No Permission to access 3dPDF Theme Path");
    const std::wstring log = LR"(\Logs\)" + mpInstance->moGuid + L".log";
    EXPECT_EQ(goDecode(moStored(L"A" + log).moGetVersion().moContent), L"Couldn\u2019t access Theme file\r\n");
    // The log is read directly here, not through moErrorLog, so the vault's root stays in the
    // expected path.
    EXPECT_EQ(goDecode(moStored(L"B" + log).moGetVersion().moContent),
              L"No Permission to access 3dPDF Theme Path '" + moInVault(LR"(Secret\theme.xml)") + L"' \r\n");
}

// The application may write a file without a word of it; while others gave outputs, that one gave none is told.
TEST_F(RunFlowTest, ASourceWithoutAnyOutputIsToldWhenOthersHaveOutputs)
{
    // The count in a scenario starts at 0, so 1 picks the second SaveAs, that of b.qvnprt.
    moWorkstation.mvSetScenario("fault = SaveAs; 1; mute");
    EXPECT_EQ(mlRunOn({L"a.qvnprt", L"b.qvnprt", L"c.qvnprt"}), S_OK);
    mvExpectLog(L"No output of the file 'b.qvnprt' was reported.");
    EXPECT_THAT(moProcessedFiles(),
                testing::AllOf(Contains(L"a.pdf 1"), Contains(L"c.pdf 1"), Not(Contains(L"b.pdf 1"))));
}

// The folder is refused before the application starts, so that no report of a file can be lost in it.
TEST_F(RunFlowTest, AnErrorLogFolderThatCannotBeMadeFailsTheRunAtItsStart)
{
    moStore.moPutFile(L"note.txt", "");
    // The message quotes just the part of the path that is refused, with its tags not filled in:
    // for Logs\<Version>. that is '<Version>.'.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"   ", L"'   ' is blank"},
        {LR"(Logs\<Version>.)", L"'<Version>.' ends with a blank or a dot"},
        {LR"(Logs\<Filename>)", L"'<Filename>' holds a character that no name may hold"}, // not a tag here
    };
    for (const auto& [folder, reason] : cases)
    {
        mvNewConversion({{L"ErrorLogPath", folder}});
        // note.txt comes first because its unsupported type would be reported in the log, if the
        // run got that far.
        EXPECT_EQ(mlRunOn({L"note.txt", L"a.qvnprt"}), HRESULT_FROM_WIN32(ERROR_INVALID_NAME));
        EXPECT_EQ(mpInstance->miStatus, TaskStatus::Failed);
        EXPECT_EQ(mpInstance->moMessage,
                  L"ErrorLogPath names a folder that Windows cannot make: " + std::wstring(reason) + L".");
        EXPECT_THAT(moWorkstation.moReadJournal(), IsEmpty());
    }
}

TEST_F(RunFlowTest, AnOutputThatDoesNotArriveIsNeverASuccess)
{
    {
        // The application reports a file as saved but never writes it, and the vault's earlier one is gone.
        for (const wchar_t* name : {L"d.qvnprt", L"e.qvnprt"})
            moStore.moPutFile(name, "");
        const long replaced = moStore.moPutFile(L"d.pdf", "old").miID;
        // The first write, that of d.pdf, is skipped; e.pdf is written as usual and must still
        // reach the vault.
        moWorkstation.mvSetScenario("fault = WriteOutput; 0; ignore");
        mvNewConversion({{L"ReplaceOutput", true}});
        EXPECT_EQ(mlRunOn({L"d.qvnprt", L"e.qvnprt"}), S_OK);
        mvExpectOutcome(TaskStatus::Failed,
                        L"Task finished with errors. Please see the log-file for more details.");
        EXPECT_THAT(moErrorLog(),
                    AllOf(testing::StartsWith(L"An error occured: The output file 'd.pdf' was not "
                                              L"written, and its earlier version is deleted from "
                                              L"the vault."),
                          HasSubstr(L"Vault error 285")));
        // Either d.pdf is gone or another file has taken its place. The first operand keeps
        // moStored from being asked for a missing file.
        EXPECT_FALSE(moStore.mpFindFile(L"d.pdf") && moStored(L"d.pdf").miID == replaced);
        EXPECT_THAT(moProcessedFiles(), Contains(L"e.pdf 1"));
    }
    {
        const auto failing = goFailCalls(L"References.Commit");
        mvNewConversion({{L"RefToSource", true}});
        EXPECT_EQ(mlRunOn({L"a.qvnprt"}), S_OK);
        mvExpectOutcome(TaskStatus::Failed,
                        L"Task finished with errors. Please see the log-file for more details.");
        // The log is itself added to the vault and listed among the processed files.
        EXPECT_THAT(moProcessedFiles(), Contains(mpInstance->moGuid + L".log 1"));
    }
    {
        // A script task without ErrorLogPath has no log.
        const auto failing = goFailCalls(L"Add.Commit", E_KOV_PERMISSION_DENIED);
        // The given type wins over the one mvNewTask would insert, while the macro is still that
        // of a conversion: a script task that produces outputs.
        mvNewConversion({{L"__type", 3}});
        EXPECT_EQ(mlRunOn({L"b.qvnprt"}), E_KOV_PERMISSION_DENIED);
        mvExpectOutcome(TaskStatus::Failed, L"You don't have permission to perform this action.");
    }

    // Only the list for the final status asks for the version of a new output.
    const auto failing = goFailCalls(L"File.GetLatestVersion");
    mvNewConversion();
    EXPECT_EQ(mlRunOn({L"c.qvnprt"}), E_FAIL);
    mvExpectOutcome(TaskStatus::Failed, L"An unspecified error occurred.");
}

TEST_F(RunFlowTest, ARunAgainFailsOnlyForWhatItLogs)
{
    moStore.moPutFile(L"note.txt", "");
    // All three cases run the same instance, because the log is found by its GUID. The text stored
    // here stands for the log of an earlier run.
    const std::wstring log = mpInstance->moGuid + L".log";
    moStore.moPutFile(log, "earlier\r\n");
    // The order matters, as the log builds up: the first two runs must leave it as it is, and the
    // third appends its line to it.
    const std::tuple<const wchar_t*, bool, long, std::wstring> cases[] = {
        {L"a.qvnprt", false, TaskStatus::Succeeded, L"earlier\r\n"},
        {L"a.qvnprt", true, TaskStatus::Succeeded, L"earlier\r\n"},
        {L"note.txt", false, TaskStatus::Failed, L"earlier\r\nThe file extension 'txt' is not supported.\r\n"},
    };
    for (const auto& [source, loseLocalCopy, status, content] : cases)
    {
        SCOPED_TRACE(goEncode(source) + (loseLocalCopy ? ", its local log deleted" : ""));
        const host::CallObserver losing([&](const host::Call& call) {
            // Deletes the local copy during the run, at each progress report; the earlier text
            // must survive in the vault nonetheless.
            if (loseLocalCopy && call.moName == L"Task.SetProgress")
                gbDeleteFile(moInVault(log));
            return S_OK;
        });
        EXPECT_EQ(mlRunOn({source}), S_OK);
        mvExpectOutcome(status, status == TaskStatus::Succeeded
                                    ? L""
                                    : L"Task finished with errors. Please see the log-file for more details.");
        EXPECT_EQ(moErrorLog(), content);
    }
}
