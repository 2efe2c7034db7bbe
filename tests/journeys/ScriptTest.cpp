// A script task runs an administrator's own macro, which uses what such macros commonly use.
#include "tests/journeys/RunFixture.h"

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
