// A script task runs an administrator's own macro, which uses what such macros commonly use.
#include "tests/journeys/RunFixture.h"

using testing::Each;
using testing::EndsWith;
using testing::StartsWith;

namespace
{
// For each drawing, a line in a report beside it; a drawing without its PDF is logged, which fails the run.
constexpr wchar_t oReportMacro[] = LR"(Option Explicit

Private Enum ReportState
    rsComplete = 1
    rsMissingPdf
End Enum

Private Type DrawingReport
    Name As String
    SizeKb As Double
    State As ReportState
End Type

Private files As Object

Sub main()
    Dim report As DrawingReport
    Set files = CreateObject("Scripting.FileSystemObject")
    report.Name = files.GetBaseName("<Filepath>")
    report.SizeKb = files.GetFile("<Filepath>").Size / 1024
    If Dir("<Path>\" & report.Name & ".pdf") = "" Then
        report.State = rsMissingPdf
        LogLine "No PDF of '" & report.Name & "' was found."
    Else
        report.State = rsComplete
    End If
    Debug.Print report.Name; report.State
    WriteReport report
End Sub

Private Sub WriteReport(report As DrawingReport)
    Dim stream As Object
    Set stream = files.OpenTextFile("<Path>\drawings.csv", 8, True)
    stream.WriteLine Format(Now, "yyyy-mm-dd") & ";" & report.Name & ";" & Format(report.SizeKb, "#,##0.00") & _
        ";" & IIf(report.State = rsComplete, "complete", "missing PDF")
    stream.Close
End Sub

Private Sub LogLine(ByVal message As String)
    Dim folder As String
    Dim stream As Object
    folder = "<VaultPath>\[ErrorLogPath]"
    If Dir(folder, vbDirectory) = "" Then files.CreateFolder folder
    Set stream = files.OpenTextFile(folder & "\<TaskInstanceGuid>.log", 8, True)
    stream.WriteLine message
    stream.Close
End Sub
)";

std::string goToday()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return goEncode(goFormat(L"%04d-%02d-%02d", now.wYear, now.wMonth, now.wDay));
}
} // namespace

class ScriptTest : public RunTest
{
};

TEST_F(ScriptTest, RunsAnAdministratorsMacroThatReportsAndLogs)
{
    moStore.moPutFile(L"A-100.qvndrw", std::string(3000, 'a'));
    gvWriteFile(moInVault(L"A-100.pdf"), "%PDF"); // left in the local folder by an earlier fetch
    moStore.moPutFile(L"B-200.qvndrw", std::string(1536, 'b'));
    mvNewTask(TaskType::Script, {{L"__script", oReportMacro}, {L"ErrorLogPath", L"Logs"}});
    const std::string before = goToday();

    EXPECT_EQ(mlRunOn({L"A-100.qvndrw", L"B-200.qvndrw"}), S_OK);
    mvExpectLog(L"No PDF of 'B-200' was found.");
    EXPECT_THAT(moWorkstation.moDetailsOf(L"MacroError"), IsEmpty());
    EXPECT_THAT(moWorkstation.moDetailsOf(L"DebugPrint"), ElementsAre(L"A-100 1", L"B-200 2"));

    const std::string report = goReadFile(moInVault(L"drawings.csv"));
    const std::string today = report.substr(0, before.size()) == before ? before : goToday();
    EXPECT_EQ(report, today + ";A-100;2.93;complete\r\n" + today + ";B-200;1.50;missing PDF\r\n");
}

// A folder's name that ends in " _" stays in the comment that names it: the error below it is raised.
TEST_F(ScriptTest, AValueInACommentLeavesTheNextLineToRun)
{
    moStore.moPutFile(L"Old _\\d.qvndrw", "");
    mvNewTask(TaskType::Script, {{L"__script", L"Sub main()\r\n"
                                               L"    ' Checks the drawings below <Path>\r\n"
                                               L"    Err.Raise 5\r\n"
                                               L"End Sub\r\n"}});
    EXPECT_EQ(mlRunOn({L"Old _\\d.qvndrw"}), E_FAIL);
    mvExpectOutcome(TaskStatus::Failed, L"Failed to run Qorvane macro. Reason: Unhandled exception.");
    EXPECT_THAT(moWorkstation.moDetailsOf(L"MacroError"), Each(StartsWith(L"line 5: ")));
    EXPECT_THAT(moWorkstation.moDetailsOf(L"MacroError"), Not(IsEmpty()));
}

// An empty value before a comment's "_" makes no continuation of it either.
TEST_F(ScriptTest, AnEmptyValueInACommentJoinsNoLineToIt)
{
    moStore.moPutFile(L"d.qvndrw", "");
    mvNewTask(TaskType::Script, {{L"__script", L"Sub main()\r\n"
                                               L"    ' note: [Note]_\r\n"
                                               L"    Err.Raise 5\r\n"
                                               L"End Sub\r\n"},
                                 {L"Note", L""}});
    EXPECT_EQ(mlRunOn({L"d.qvndrw"}), E_FAIL);
    mvExpectOutcome(TaskStatus::Failed, L"Failed to run Qorvane macro. Reason: Unhandled exception.");
}

// A Const cannot hold the ChrW terms of a non-Latin path, so that file's macro is not run, and the log says
// why.
TEST_F(ScriptTest, AValueThatAConstCannotHoldFailsItsFileBeforeTheMacroRuns)
{
    moStore.moPutFile(L"\u0416\\d.qvndrw", "");
    moStore.moPutFile(L"Plain\\d.qvndrw", "");
    mvNewTask(TaskType::Script,
              {{L"ErrorLogPath", L"Logs"},
               {L"__script",
                L"Const folder = \"<Path>\"\r\n\r\n"
                L"Sub main()\r\n"
                L"    CreateObject(\"Scripting.FileSystemObject\").CreateTextFile(folder & \"\\seen.txt\")\r\n"
                L"End Sub\r\n"}});
    EXPECT_EQ(mlRunOn({L"\u0416\\d.qvndrw", L"Plain\\d.qvndrw"}), S_OK);
    mvExpectOutcome(TaskStatus::Failed,
                    L"Task finished with errors. Please see the log-file for more details.");
    EXPECT_THAT(moErrorLog(),
                EndsWith(L"\\d.qvndrw' was not run: A Const statement of the macro cannot hold the "
                         L"value of <Path>, whose characters need ChrW.\r\n"));
    EXPECT_THAT(moErrorLog(), StartsWith(L"The macro for the file '"));
    EXPECT_FALSE(gbFileExists(moInVault(L"\u0416\\seen.txt")));
    EXPECT_TRUE(gbFileExists(moInVault(L"Plain\\seen.txt")));
}
