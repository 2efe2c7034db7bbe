/*
 * Runs print tasks through the loaded add-in and compares the job and the error log of each with
 * an expected row. The constructor stores the documents in the vault and adds two printers;
 * mvCheck then gives each row a fresh task instance, runs it and looks at log, job and macro end
 * in turn. One test holds rows that print, the other rows that log a message and print nothing.
 */
#include "tests/journeys/RunFixture.h"

namespace
{
struct Printing
{
    const wchar_t* mpSource;
    // Sheet or configuration to select; with an empty one a drawing is expected to print all its
    // pages.
    const wchar_t* mpItem;
    host::Variables moVariables;
    Texts moJob; // empty when nothing is printed
    std::wstring moLog = {};
};
} // namespace

class PrintTest : public RunTest
{
protected:
    PrintTest()
    {
        moStore.moPutFile(L"p.qvnprt", "configuration = Short\nconfiguration = Long");
        moStore.moPutFile(L"d.qvndrw", "sheet = Wide; 8; 0.42; 0.297\nsheet = Tall; 7; 0.21; 0.297");
        moStore.moPutFile(L"jam.qvnprt", "print error = Jam\nprint error = Smoke");
        for (const wchar_t* printer : {L"Office", L"Large"})
            moWorkstation.mvAddPrinter(printer);
    }

    void mvCheck(std::initializer_list<Printing> printings)
    {
        for (const auto& [source, item, variables, job, log] : printings)
        {
            SCOPED_TRACE(goEncode(job.empty() ? log : job.front()));
            mvNewTask(TaskType::Print, variables);
            EXPECT_EQ(mlRun({mpVault->moSelect(source, 0, item)}), S_OK);
            mvExpectLog(log);

            const auto jobs = moWorkstation.moTakePrintJobs();
            // A wrong number of jobs leaves mvCheck at once, so the rows after it are not run
            // either.
            ASSERT_THAT(jobs, SizeIs(job.empty() ? 0 : 1));
            if (!jobs.empty())
                mzExpectLines(jobs.front(), job);
            // Checked for rows without a job too: the macro must have reached its end and left no
            // document open.
            EXPECT_TRUE(moWorkstation.moDetailsOf(L"MacroEnded").back().starts_with(L"open documents = 0|"));
        }
    }
};

TEST_F(PrintTest, ChoosesPrinterPaperAndPages)
{
    const host::Variables office = {{L"__printer_prname", L"Office"}};
    // The entries compete. Wide takes Large by its A3 entry; Tall has no entry for its size and
    // takes Office from __printer_prname, not Large from DEF; the part, which has no sheet, takes
    // Large from DEF.
    const host::Variables bySize = {{L"__printer_prseltype", 2},
                                    {L"__printer_papsize_A3", L"Large"},
                                    {L"__printer_papsize_DEF", L"Large"},
                                    {L"__printer_prname", L"Office"}};
    // Where a job lacks a key, mzExpectLines compares with "none". Margins are divided by 1000, so
    // 12.5 becomes 0.0125; they apply with margin type 2 or without a type, while type 0 turns the
    // printer's own margins on and sets none. Header texts count with type 2 and are joined by
    // bars, hence two bars around the empty centre. With __printer_usedrwnfo false, size 6 leads
    // to the A0 entry's printer instead of the sheet's.
    mvCheck({
        {L"d.qvndrw",
         L"",
         office,
         {L"pages = all", L"printer = Office", L"paper = 8", L"orientation = 2", L"copies = 1", L"scale = none",
          L"qvPageSetupPrinterUsePrinterMargin = off", L"qvPageSetupPrinterTopMargin = 0", L"header = none"}},
        {L"d.qvndrw", L"wide", bySize, {L"pages = 1", L"printer = Large"}},
        {L"d.qvndrw", L"Tall", bySize, {L"pages = 2", L"printer = Office", L"paper = 9", L"orientation = 1"}},
        {L"p.qvnprt",
         L"Long",
         bySize,
         {L"configuration = Long", L"printer = Large", L"paper = 9", L"fit = on"}},
        {L"d.qvndrw",
         L"Tall",
         {{L"__printer_usedrwnfo", false},
          {L"__printer_prseltype", 2},
          {L"__printer_papsize_A0", L"Large"},
          {L"__printer_defpapsize", 6},
          {L"__printer_deforientation", 0},
          {L"__printer_scalefit", false},
          {L"__printer_scalevalue", 50},
          {L"__printer_copycount", L"3"}},
         {L"paper = 260", L"printer = Large", L"pages = 2", L"orientation = 1", L"fit = off", L"scale = 50",
          L"copies = 3"}},
        {L"p.qvnprt",
         L"",
         {{L"__printer_prname", L"Office"},
          {L"__printer_margintype", 2},
          {L"__printer_margintop", 12.5f},
          {L"__printer_marginleft", 10},
          {L"__printer_headertype", 2},
          {L"__printer_headerleft", L"\"L\""},
          {L"__printer_headerright", L"R"},
          {L"__printer_footertype", 1},
          {L"__printer_footerleft", L"unused"}},
         {L"qvPageSetupPrinterTopMargin = 0.0125", L"qvPageSetupPrinterLeftMargin = 0.01",
          L"qvPageSetupPrinterUsePrinterMargin = off", L"header = \"L\"||R", L"footer = none"}},
        {L"p.qvnprt",
         L"",
         {{L"__printer_prname", L"Office"},
          {L"__printer_margintop", 10},
          {L"__printer_headerleft", L"unused"},
          {L"__printer_footertype", 0},
          {L"__printer_footerleft", L"unused"}},
         {L"qvPageSetupPrinterUsePrinterMargin = off", L"qvPageSetupPrinterTopMargin = 0.01", L"header = none",
          L"footer = none"}},
        {L"p.qvnprt",
         L"",
         {{L"__printer_prname", L"Office"}, {L"__printer_margintype", 0}, {L"__printer_margintop", 10}},
         {L"qvPageSetupPrinterUsePrinterMargin = on", L"qvPageSetupPrinterTopMargin = none"}},
    });
}

TEST_F(PrintTest, LogsWhatKeepsAFileFromPrinting)
{
    // The run still returns S_OK for these rows; log and status carry the failure. mvExpectLog
    // adds a line end to each text, so the last log, whose own text ends in one, must end in two.
    mvCheck({
        {L"p.qvnprt",
         L"Long",
         {},
         {},
         L"Could not print document 'p.qvnprt' and configuration 'Long'. No printer was selected."},
        {L"d.qvndrw",
         L"",
         {{L"__printer_usedrwnfo", false}},
         {},
         L"Could not print document 'd.qvndrw'. No printer was selected."},
        {L"p.qvnprt",
         L"",
         {{L"__printer_prname", L"Gone"}},
         {},
         L"The printer 'Gone' for the Document  'p.qvnprt' is not a valid printer."},
        {L"jam.qvnprt",
         L"",
         {{L"__printer_prname", L"Office"}},
         {},
         L"Could not print file 'jam.qvnprt'. The following errors occured: \r\nJam\r\nSmoke\r\n"},
    });
}
