// Whatever a vault's names, revisions, states and cards hold, they shape the outputs' names and nothing else.
#include "tests/journeys/RunFixture.h"

#include <filesystem>
#include <ranges>

namespace
{
// What the vault holds for one source file, and what becomes of it below the task's own folder.
struct Case
{
    std::string moSource; // as the vault's stand-in reads it
    host::Variables moVariables;
    Texts moOutputs;
    long miStatus = TaskStatus::Succeeded;
};

// Names that Windows keeps for devices, with superscript digits among them. The numbered ports are
// a sample, not the full range: a case that could give another digit needs it added here.
const std::wstring oDevices[] = {L"CON",  L"PRN",  L"AUX",  L"NUL",       L"COM0",      L"COM1",   L"COM9",
                                 L"LPT0", L"LPT1", L"LPT9", L"COM\u00B9", L"LPT\u00B3", L"CONIN$", L"CONOUT$"};

// Windows would make the name mean something else than it says, or refuse it.
bool gbIsHarmlessName(const std::wstring& name)
{
    // Windows drops dots and blanks at the end of a name, so "A." would become "A", and ".." is no
    // file at all.
    if (name.empty() || name.find_first_not_of(L". ") == name.npos || name.ends_with(L'.') ||
        name.ends_with(L' ') || name.find_first_of(L"\\/:*?\"<>|") != name.npos)
        return false;
    if (std::ranges::any_of(name, [](wchar_t character) { return character < 0x20; }))
        return false;
    // A device name counts with whatever follows its first dot. So "nul.txt" gives the base "nul"
    // and is refused, while "_nul.txt" gives "_nul" and passes.
    const std::wstring base = goTrimRight(name.substr(0, name.find(L'.')));
    return std::ranges::none_of(oDevices,
                                [&](const std::wstring& device) { return gbEqualNoCase(base, device); });
}
} // namespace

class HostileValuesTest : public RunTest
{
protected:
    // A test that itself puts something outside the vault has to take this list again afterwards,
    // or the destructor reports its own preparation.
    HostileValuesTest() { moOutsideBefore = moFilesOutsideTheVault(); }

    // Checks after each test's body, while the base fixture still stands, so a file that appeared
    // or vanished outside fails the test without a word in the test itself.
    ~HostileValuesTest() override { EXPECT_EQ(moFilesOutsideTheVault(), moOutsideBefore); }

    // Each case converts its own file p.qvnprt in a folder of its own.
    void mvConvert(const std::vector<Case>& cases)
    {
        // The status is Succeeded where a case names none.
        for (const auto& [source, variables, outputs, status] : cases)
        {
            // The count goes on from one call of this method to the next within a test, so the
            // first case of a second call may be Case2. The messages that tests expect hold these
            // numbers.
            const std::wstring folder = goFormat(L"Case%d", ++miCases);
            SCOPED_TRACE(goEncode(folder) + ": " + source);
            moStore.moPutFile(folder + L"\\p.qvnprt", source);
            mvNewTask(TaskType::Convert, variables);
            // try_emplace adds a default only where the case gave no value of its own: a case with
            // FileFormat 8 keeps the 8.
            mpInstance->moVariables.try_emplace(L"FileFormat", 5);
            mpInstance->moVariables.try_emplace(L"ErrorLogPath", L"Logs");

            // The call returns S_OK for a failing task too; the failure shows in the instance's
            // status and in the log.
            EXPECT_EQ(mlRunOn({folder + L"\\p.qvnprt"}), S_OK);
            EXPECT_EQ(mpInstance->miStatus, status) << goEncode(moErrorLog());
            // Compares the whole list, so an output too many fails as well as a missing one. Rows
            // must name their outputs in sorted order, by character code: capitals, then "_", then
            // small letters.
            EXPECT_EQ(moOutputsIn(folder), outputs);
        }
    }

    // Below the folder, and each name in the path a plain one.
    Texts moOutputsIn(const std::wstring& folder) const
    {
        Texts outputs;
        for (const std::wstring& path : moVaultFiles())
        {
            // The backslash after the folder keeps Case1 from taking in the files of Case10.
            // Sources are told by their extension, so a source of another type would be counted as
            // an output.
            if (!path.starts_with(folder + L'\\') || gbHasExtension(path, L"qvnprt") ||
                gbHasExtension(path, L"qvndrw"))
                continue;
            outputs.push_back(path.substr(folder.size() + 1));
            // Checks each part of the path by itself, for a folder can be named after a device as
            // well as a file.
            for (const std::wstring& name : goSplit(outputs.back(), L'\\'))
                EXPECT_TRUE(gbIsHarmlessName(name)) << goEncode(path);
        }
        std::ranges::sort(outputs);
        return outputs;
    }

    // The drive's top and the test's own folder, apart from the vault and the application's workplace.
    Texts moFilesOutsideTheVault() const
    {
        Texts files;
        for (const std::wstring& path :
             goFilesBelow(moFolder, {L"Vault", L"Workstation", L"Temp"}) | std::views::keys)
            files.push_back(path);
        // Lists the top level only, folders included. The comparison thus holds as long as nothing
        // else on the machine adds or removes an entry there during the test.
        for (const auto& entry : std::filesystem::directory_iterator(LR"(C:\)"))
            files.push_back(entry.path().native());
        return files;
    }

    // What lay outside before the run; the destructor compares with it.
    Texts moOutsideBefore;
    int miCases = 0;
};

TEST_F(HostileValuesTest, RevisionsAndStatesAreNamesInThePath)
{
    // The revision stands both as a folder of its own and inside the file's name, so each row
    // shows how a value is treated when it is a whole name and when it is a part of one.
    const host::Variables tags = {
        {L"OutputPath", LR"(<Path>\<Revision>\<WorkflowState>\<LatestRevision>_<Version>_<Filename>)"}};
    // Separators and colons are dropped from a tag's value: "../../../x" becomes "......x" and
    // "C:\Windows" becomes "CWindows". A dot at the end turns into "_", as do all dots of a name
    // that has nothing else, so ".." gives "__". A device gets "_" in front. In the last row the
    // state holds only control characters, nothing is left of it, and its folder goes too: the
    // path has two parts instead of three.
    mvConvert({
        {"revision = A\nstate = Released", tags, {LR"(A\Released\A_1_p.pdf)"}},
        {"revision = ../../../x\nstate = ..", tags, {LR"(......x\__\......x_1_p.pdf)"}},
        {"revision = a\\b\nstate = Approved/Released", tags, {LR"(ab\ApprovedReleased\ab_1_p.pdf)"}},
        {"revision = C:\\Windows\nstate = \\\\server\\share",
         tags,
         {LR"(CWindows\servershare\CWindows_1_p.pdf)"}},
        {"revision = Z:x\nstate = CON", tags, {LR"(Zx\_CON\Zx_1_p.pdf)"}},
        {"revision = nul.txt\nstate = lpt1", tags, {LR"(_nul.txt\_lpt1\_nul.txt_1_p.pdf)"}},
        {"revision = A.\nstate = B.", tags, {LR"(A_\B_\A__1_p.pdf)"}},
        {"revision = ...\nstate = \x01\x1f", tags, {LR"(___\____1_p.pdf)"}},
    });
}

TEST_F(HostileValuesTest, AValueThatClimbsReplacesNothingBesideTheVault)
{
    // A file that is there before the run shows more than a missing one could: its content must
    // still be "mine" afterwards.
    const std::wstring beside = moScratch(L"beside.pdf");
    gvWriteFile(beside, "mine");
    SetFileAttributesW(beside.c_str(), FILE_ATTRIBUTE_READONLY);
    // Taken again because beside.pdf was made after the constructor's list.
    moOutsideBefore = moFilesOutsideTheVault();

    // Without its backslashes the value "..\..\beside" is the plain name "....beside", and the
    // output stays in the case's folder.
    mvConvert({{"revision = ..\\..\\beside", {{L"OutputPath", LR"(<Path>\<Revision>)"}}, {L"....beside.pdf"}}});
    EXPECT_EQ(goReadFile(beside), "mine");
    // Windows refuses to delete a read-only file, so the attribute is taken off again at the end.
    SetFileAttributesW(beside.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(HostileValuesTest, ConfigurationsSheetsAndCardsAreNamesInThePath)
{
    // The two patterns treat a backslash differently. In a tag's value it is dropped, so the
    // configuration "c:\x" gives the one folder "cx".
    const host::Variables byItem = {{L"OutputPath", LR"(<Path>\<Configuration>\f)"}, {L"FileConfs", 4}};
    // In a card's value a backslash does divide folders, and each part is then made harmless by
    // itself: "C:\Windows\NUL" gives "C\Windows\_NUL", and "..\..\..\x" gives "__\__\__\x". Empty
    // parts vanish, so "\\server\share\.." starts at "server".
    const host::Variables byCard = {{L"OutputPath", LR"(<Path>\%Number%\f)"}, {L"UsedVariables", L"Number"}};
    mvConvert({
        {"configuration = ..\nconfiguration = CON.txt\nconfiguration = a.\nconfiguration = c:\\x",
         byItem,
         {LR"(_CON.txt\f.pdf)", LR"(__\f.pdf)", LR"(a_\f.pdf)", LR"(cx\f.pdf)"}},
        {"configuration = Default\ncard = Default; Number; ..\\..\\..\\x", byCard, {LR"(__\__\__\x\f.pdf)"}},
        {"configuration = Default\ncard = Default; Number; C:\\Windows\\NUL",
         byCard,
         {LR"(C\Windows\_NUL\f.pdf)"}},
        {"configuration = Default\ncard = Default; Number; \\\\server\\share\\..",
         byCard,
         {LR"(server\share\__\f.pdf)"}},
    });

    // A drawing needs its own steps, since mvConvert stores its source as p.qvnprt. Each sheet
    // gives one output, named in the place of the configuration.
    moStore.moPutFile(L"Sheets\\d.qvndrw", "sheet = ..\\x\nsheet = PRN\nsheet = y.");
    mvNewTask(TaskType::Convert, {{L"FileFormat", 5}, {L"OutputPath", LR"(<Path>\<Configuration>)"}});
    EXPECT_EQ(mlRunOn({L"Sheets\\d.qvndrw"}), S_OK);
    mvExpectOutcome(TaskStatus::Succeeded);
    // The same rules as for configurations: "..\x" loses its backslash, "PRN" gets "_" in front,
    // and the dot at the end of "y." turns into "_".
    EXPECT_EQ(moOutputsIn(L"Sheets"), (Texts{L"..x.pdf", L"_PRN.pdf", L"y_.pdf"}));
}

TEST_F(HostileValuesTest, FlatPatternsNameTheirFilesInTheFolderOfThePart)
{
    // A flat pattern's file is named after the pattern, then " - " and the part.
    const host::Variables flat = {
        {L"FileFormat", 8}, {L"SheetMetalExportAs", 1}, {L"OutputPath", LR"(<Path>\<Filename>)"}};
    // "CON" and "v2." are harmless here because the part's name follows: the base of "CON - p.dxf"
    // is "CON - p", and the dot of "v2." is no longer at the end. A name with a backslash is not
    // changed but fails the source, and no file is written.
    mvConvert({
        {"flat pattern = CON\nflat pattern = v2.", flat, {L"CON - p.dxf", L"v2. - p.dxf"}},
        {"flat pattern = ..\\up", flat, {}, TaskStatus::Failed},
    });
}

TEST_F(HostileValuesTest, TheErrorLogStaysInItsFolder)
{
    // The configuration "none" does not exist, so the task fails and has something to log. The
    // revision in the log's folder has to lose its slashes as it does in an output's path.
    mvConvert({{"revision = ../../../x",
                {{L"FileFormat", 5},
                 {L"ErrorLogPath", LR"(Logs\<Revision>)"},
                 {L"OutputConfs", 8},
                 {L"NamedConf", L"none"}},
                {},
                TaskStatus::Failed}});
    // The log is named after the instance, so this looks for the file of the task that ran last.
    EXPECT_THAT(moVaultFiles(), Contains(LR"(Logs\......x\)" + mpInstance->moGuid + L".log"));
    EXPECT_EQ(moErrorLog(), L"Document 'Case1\\p.qvnprt' didn't contain any configurations named 'none'.\r\n");
}

TEST_F(HostileValuesTest, LongAndNonLatinValuesMakeValidMacros)
{
    // Long enough to strain a path, yet each is a single folder name that the file system still
    // takes.
    const std::wstring cyrillic(120, L'\u0416');
    const std::wstring japanese(100, L'\u65E5');
    const std::string long2000(2000, 'x');
    moStore.moPutFile(cyrillic + L"\\p.qvnprt", "");
    // The second pattern writes a copy from the same long path, so both outputs must arrive.
    mvNewTask(TaskType::Convert, {{L"FileFormat", 5},
                                  {L"OutputPath", LR"(<Path>\<Filename>)"},
                                  {L"OutputPath2", LR"(<Path>\copy\<Filename>)"}});
    EXPECT_EQ(mlRunOn({cyrillic + L"\\p.qvnprt"}), S_OK);
    mvExpectOutcome(TaskStatus::Succeeded);
    EXPECT_EQ(moOutputsIn(cyrillic), (Texts{L"copy\\p.pdf", L"p.pdf"}));

    // Only Number is used in the path, but UsedVariables names all three, so the run also has to
    // cope with a title of 1500 characters and notes of 2000.
    const std::string cards = "configuration = Default\ncard = Default; Number; " +
                              goEncode(japanese, CP_UTF8) + "\ncard = Default; Title; " +
                              goEncode(std::wstring(1500, L'\u8A9E'), CP_UTF8) + "\ncard = Default; Notes; " +
                              long2000;
    mvConvert({{cards,
                {{L"OutputPath", LR"(<Path>\%Number%\f)"}, {L"UsedVariables", L"Number,Title,Notes"}},
                {japanese + L"\\f.pdf"}}});

    // No configuration has this name, so the task fails, and the log must give back all 2000
    // characters uncut.
    mvConvert({{"", {{L"OutputConfs", 8}, {L"NamedConf", std::wstring(2000, L'n')}}, {}, TaskStatus::Failed}});
    EXPECT_THAT(moErrorLog(), HasSubstr(L"named '" + std::wstring(2000, L'n') + L"'."));
}

// Two sources of one name in two folders, and a file that the list names twice. Each row has a folder of its
// own.
TEST_F(HostileValuesTest, AnOutputPathIsTheFirstSourcesAndAFileNamedTwiceIsDoneOnce)
{
    struct Row
    {
        Texts moSelected;
        std::wstring moOwner;   // whose output the vault holds; empty: nobody's
        std::wstring moRefused; // whose output was refused, for the other one has the path
        std::string moScenario = {};
    };
    // Both sources have the same file name, so a pattern made of one common folder and the file's
    // name leads them to one path.
    const std::wstring a = LR"(A\Same.qvnprt)";
    const std::wstring b = LR"(B\Same.qvnprt)";
    // The first two rows differ only in the order of selection, which shows that the first
    // selected source gets the path, not the first by name. The next two reach one file twice,
    // once by its own name and once through its folder. In the last row the clash is found only
    // after both have written, so neither output is kept.
    const Row rows[] = {
        {{a, b}, a, b},
        {{b, a}, b, a},
        {{a, a}, a, {}},
        {{L"A", a}, a, {}},
        {{a, b}, {}, b, "announce = after writing"},
    };
    moStore.miDefineVariable(L"Revision");
    for (const auto& [selected, owner, refused, scenario] : rows)
    {
        const std::wstring folder = goFormat(L"Row%d", ++miCases) + L'\\';
        SCOPED_TRACE(goEncode(folder));
        // The folder's letter goes into the card and the revision, so the output's card tells
        // which source it came from: A gives the number "A-1" and the revision "A".
        for (const wchar_t* name : {L"A", L"B"})
            moStore.moPutFile(folder + name + L"\\Same.qvnprt",
                              goEncode(goFormat(L"revision = %s\ncard = @; Number; %s-1", name, name)));
        // The pattern starts from the vault and not from the source's folder, which is what brings
        // both sources to the same file.
        mvNewTask(TaskType::Convert, {{L"FileFormat", 5},
                                      {L"ErrorLogPath", L"Logs"},
                                      {L"OutputPath", LR"(<VaultPath>\)" + folder + LR"(Out\<Filename>)"},
                                      {L"FileCardData", L"Number;100;Number\nRevision;4;\n"},
                                      {L"RefToSource", true}});
        moWorkstation.mvSetScenario(scenario);
        Texts paths;
        for (const std::wstring& path : selected)
            paths.push_back(folder + path);
        EXPECT_EQ(mlRunOn(paths), S_OK);

        const std::wstring output = folder + LR"(Out\Same.pdf)";
        const std::wstring log = moErrorLog();
        // A refused output has a message of its own and must not also be reported as one that is
        // lacking.
        EXPECT_THAT(log, Not(HasSubstr(L"No output")));
        if (!owner.empty())
        {
            const std::wstring source = folder + owner;
            // A single version means that the other source was not checked in on top of the first.
            // Content, card and reference must then all point to the same owner, for any one of
            // them could be mixed up alone.
            const host::Version& stored = moStored(output).moGetVersion();
            EXPECT_THAT(moStored(output).moVersions, SizeIs(1));
            EXPECT_THAT(stored.moContent, HasSubstr(goEncode(L"source = " + moInVault(source))));
            EXPECT_EQ(moCardValue(output, L"Number"), Variant(owner.substr(0, 1) + L"-1"));
            EXPECT_EQ(moCardValue(output, L"Revision"), Variant(owner.substr(0, 1)));
            EXPECT_THAT(stored.moReferences,
                        ElementsAre(testing::Field(&host::Reference::moPath, moInVault(source))));
        }
        else
            EXPECT_THAT(moOutputsIn(folder + L"Out"), IsEmpty());

        // Nobody was refused, so the output was written for one source only. The count of writes
        // catches a file that was done twice with the same result, which the stored version might
        // not show.
        if (refused.empty())
        {
            mvExpectOutcome(TaskStatus::Succeeded);
            EXPECT_EQ(log, L"");
            EXPECT_EQ(std::ranges::count(moWorkstation.moDetailsOf(L"WriteOutput"), moInVault(output)), 1);
            continue;
        }
        mvExpectOutcome(TaskStatus::Failed,
                        L"Task finished with errors. Please see the log-file for more details.");
        // The rows with a refusal select exactly a and b, so the other source is the one that came
        // first.
        const std::wstring first = refused == a ? b : a;
        // Builds the log's whole sentence from the source and the reason, as both messages below
        // differ only in these.
        const auto line = [&](const std::wstring& source, const std::wstring& why) {
            return L"An error occured: The output file '" + output +
                   L"' of the configuration 'Default' of the file '" + folder + source +
                   L"' was not checked in: " + why + L".";
        };
        EXPECT_THAT(log, HasSubstr(line(refused, L"it is the output of the file '" + folder + first + L"'")));
        // The first source loses its output only where nobody owns the path. In the other rows
        // this line must be absent, so the comparison checks both directions.
        const std::wstring lost = line(first, L"the file '" + folder + refused + L"' wrote it too");
        EXPECT_EQ(log.find(lost) != log.npos, owner.empty()) << goEncode(log);
    }
}

// Each value is harmless, but together they would name a device or end in a dot.
TEST_F(HostileValuesTest, JoinedValuesNameNoDevice)
{
    // "NU" and "L" pass a check one by one and make NUL together, so the joined name has to be
    // judged and not just its parts.
    const host::Variables joined = {{L"OutputPath", LR"(<Path>\<Revision><WorkflowState>)"}};
    // With an empty state the folder becomes "A.", whose dot at the end is written as "_".
    const host::Variables folder = {{L"OutputPath", LR"(<Path>\<Revision>.<WorkflowState>\f)"}};
    mvConvert({
        {"revision = NU\nstate = L", joined, {L"_NUL.pdf"}},
        {"revision = COM\nstate = \u00B9", joined, {L"_COM\u00B9.pdf"}},
        {"revision = CONOUT\nstate = $", joined, {L"_CONOUT$.pdf"}},
        {"revision = au\nstate = x", joined, {L"_aux.pdf"}},
        {"revision = A\nstate = ", folder, {LR"(A_\f.pdf)"}},
    });

    // The error log's folder as well, where the macro writes the log and where the run looks for it.
    mvConvert({{"revision = NU\nstate = L",
                {{L"ErrorLogPath", LR"(Logs\<Revision><WorkflowState>)"},
                 {L"OutputConfs", 8},
                 {L"NamedConf", L"none"}},
                {},
                TaskStatus::Failed}});
    EXPECT_THAT(moVaultFiles(), Contains(LR"(Logs\_NUL\)" + mpInstance->moGuid + L".log"));
}

// A card that leaves the file no name fails its source: a name of dots and blanks would be no file, or another.
TEST_F(HostileValuesTest, AFileThatFillingLeavesWithoutANameFailsItsSource)
{
    // The card's value is empty, so nothing follows the last backslash of the path.
    const host::Variables byCard = {{L"OutputPath", LR"(<Path>\%Number%)"}, {L"UsedVariables", L"Number"}};
    // Here the pattern adds a dot. With a backslash as the card's value the last part is "."
    // alone, which is as little a name as an empty one.
    const host::Variables dotted = {{L"OutputPath", LR"(<Path>\%Number%.)"}, {L"UsedVariables", L"Number"}};
    mvConvert({{"configuration = Default\ncard = Default; Number; ", byCard, {}, TaskStatus::Failed}});
    // The message shows the pattern with its path filled in but the variable still by name, so
    // that a reader finds the variable that was empty.
    EXPECT_EQ(moErrorLog(),
              L"The output path pattern 'Case1\\%Number%' gives no file name for 'Case1\\p.qvnprt'.\r\n");
    mvConvert({{"configuration = Default\ncard = Default; Number; \\", dotted, {}, TaskStatus::Failed}});
    EXPECT_EQ(moErrorLog(),
              L"The output path pattern 'Case2\\%Number%.' gives no file name for 'Case2\\p.qvnprt'.\r\n");

    // Two such sources would otherwise write one file.
    for (const wchar_t* source : {LR"(A\p.qvnprt)", LR"(B\p.qvnprt)"})
        moStore.moPutFile(source, "configuration = Default\ncard = Default; Number; ");
    // The pattern leads out of the folders A and B into one folder, so without a failure both
    // sources would end at the same path.
    mvNewTask(
        TaskType::Convert,
        {{L"FileFormat", 5}, {L"OutputPath", LR"(<VaultPath>\Out\%Number%)"}, {L"UsedVariables", L"Number"}});
    EXPECT_EQ(mlRunOn({LR"(A\p.qvnprt)", LR"(B\p.qvnprt)"}), S_OK);
    mvExpectOutcome(TaskStatus::Failed,
                    L"Task finished with errors. Please see the log-file for more details.");
    // Neither source may leave a file, not even the one that came first.
    EXPECT_EQ(moOutputsIn(L"Out"), Texts{});
}

// The application writes each flat pattern's file where its name leads; the macro asks for none that leads out.
TEST_F(HostileValuesTest, AFlatPatternThatClimbsFailsItsFileAndNothingIsWritten)
{
    // The folder where the climbing name leads must exist. Without it a write would fail for lack
    // of a folder, and the test would pass even if the macro did ask for the file.
    ASSERT_TRUE(gbCreateFolders(moScratch(LR"(tmp\x)")));
    moOutsideBefore = moFilesOutsideTheVault();
    const host::Variables flat = {
        {L"FileFormat", 8}, {L"SheetMetalExportAs", 1}, {L"OutputPath", LR"(<Path>\<Filename>)"}};
    // "Lid" alone would be a good name, but one bad pattern fails the whole file, so no output is
    // expected for it either.
    mvConvert(
        {{"flat pattern = Lid\nflat pattern = ..\\..\\..\\Scratch\\tmp\\x\\FP", flat, {}, TaskStatus::Failed}});
    EXPECT_EQ(moErrorLog(),
              L"The flat pattern '..\\..\\..\\Scratch\\tmp\\x\\FP' of 'Case1\\p.qvnprt' cannot name a "
              L"file: it holds the character '\\'.\r\n");

    // Adding the part's name does not help this one as it did plain "CON": the file would be
    // "CON.x - p.dxf", and what stands before its first dot is still the device.
    mvConvert({{"flat pattern = CON.x", flat, {}, TaskStatus::Failed}});
    EXPECT_EQ(moErrorLog(),
              L"The flat pattern 'CON.x' of 'Case2\\p.qvnprt' cannot name a file: Windows keeps the "
              L"name of its file for a device.\r\n");
    // Both cases must fail, but each task has its own log, so the message below is that of the
    // second one, Case4.
    mvConvert({{"flat pattern = a:b", flat, {}, TaskStatus::Failed},
               {"flat pattern = a..b", flat, {}, TaskStatus::Failed}});
    EXPECT_EQ(moErrorLog(),
              L"The flat pattern 'a..b' of 'Case4\\p.qvnprt' cannot name a file: it holds '..'.\r\n");

    // Each fault is named, wherever it stands in the name.
    const std::pair<std::string, std::wstring> named[] = {
        {"..b", L"it holds '..'"},
        {"a\x01z", L"it holds a control character"},
    };
    // Two dots count at the start of a name as they do in the middle.
    for (const auto& [name, fault] : named)
    {
        mvConvert({{"flat pattern = " + name, flat, {}, TaskStatus::Failed}});
        // mvConvert has already raised miCases, so it is the number of the case that has just run:
        // 5 and then 6.
        EXPECT_EQ(moErrorLog(),
                  goFormat(L"The flat pattern '%s' of 'Case%d\\p.qvnprt' cannot name a file: %s.\r\n",
                           goDecode(name), miCases, fault));
    }
}

// A script of the administrator's own asks for the file all the same: the application writes it where the name
// leads, as a real one would, and the run fails with the file that it was asked for.
TEST_F(HostileValuesTest, TheApplicationWritesAFlatPatternWhereItsNameLeads)
{
    // Two steps up are enough here, where the case above took three, because the part lies in the
    // vault's top folder and not in one below it.
    const std::wstring climbing = LR"(..\..\Scratch\tmp\x\FP)";
    const std::wstring written = moScratch(LR"(tmp\x\FP - p.dxf)");
    ASSERT_TRUE(gbCreateFolders(goFolderOf(written)));
    // Taken after the folders are made but before the run, so the file that the application writes
    // is not in the list and has to be deleted before the test ends.
    moOutsideBefore = moFilesOutsideTheVault();
    moStore.moPutFile(L"p.qvnprt", "flat pattern = " + goEncode(climbing, CP_UTF8));
    // The script asks for "p.dxf", while the file gets the name of the flat pattern with " - p"
    // after it.
    mvNewTask(TaskType::Script,
              {{L"SheetMetalExportAs", 1}, {L"ErrorLogPath", L"Logs"}, {L"__script", LR"(Sub main()
        Dim request As Object
        Dim part As Object
        Dim alignment(0 To 11) As Double
        Set request = Application.Qorvapp.GetOpenDocSpec("<Filepath>")
        request.DocumentType = 1
        Set part = Application.Qorvapp.OpenDoc7(request)
        part.Extension.SelectByName ")" + climbing + LR"(", "BODYFEATURE", True
        part.ExportToDWG2 "<Path>\p.dxf", "<Filepath>", 1, False, alignment, False, False, 0, Null
    End Sub)"}});

    EXPECT_EQ(mlRunOn({L"p.qvnprt"}), S_OK);
    EXPECT_EQ(mpInstance->miStatus, TaskStatus::Failed);
    // The run looks for the name it was asked for. That another file was written elsewhere does
    // not make up for it.
    EXPECT_THAT(moErrorLog(), HasSubstr(L"The output file 'p.dxf' was not written."));
    EXPECT_TRUE(gbFileExists(written));
    // Part of the check and the cleaning up at once: with the file still there the destructor
    // would report it.
    EXPECT_TRUE(gbDeleteFile(written));
}

// Each output belongs to one item of one source, and holds what its card says: a second item or source that
// reaches its path is refused, a source of the run is never written over, and no value makes the pattern climb.
// Each row has a folder of its own, and is judged by what the files hold, under which card, and by the log.
TEST_F(HostileValuesTest, EveryOutputIsItsItemsOwn)
{
    struct Output
    {
        std::wstring moPath;     // below the row's folder, or outside the vault
        std::wstring moSource;   // whose content it holds, below the row's folder
        std::wstring moItem;     // the configuration that it holds
        // Null for an output outside the vault, which has no card; the checks below also take it
        // as the sign that the path is already complete.
        const wchar_t* mpNumber; // the card value of that configuration, which the output's card holds
    };
    struct Row
    {
        std::vector<std::pair<std::wstring, std::string>> moFiles; // the row's sources, in the order selected
        host::Variables moVariables;                               // the row's folder stands for %s
        std::vector<Output> moOutputs;
        Texts moLog; // lines that the log holds, the row's folder for %s
        long miStatus;
    };
    // The two names become one without the slash, as "1/2" gives "12". The card values differ, so
    // the card shows which configuration the output was made from.
    const std::string twoItems = "configuration = 1/2\nconfiguration = 12\ncard = 1/2; Number; half\n"
                                 "card = 12; Number; twelve";
    const std::wstring outside = moScratch(L"Outside");
    // In the first row two configurations of one source meet at "12.pdf". In the second, A with
    // "_x" added hits the source A_x.step, which stays as it is and still gets its own output,
    // A_x_x.step. In the third an empty revision between two dots leaves "..", which becomes "__"
    // instead of climbing. In the fourth the two names differ only in case, which Windows takes as
    // the same file, and the path lies outside the vault.
    const Row rows[] = {
        {{{L"Fitting.qvnprt", twoItems}},
         {{L"OutputPath", LR"(<Path>\<Configuration>)"}, {L"FileConfs", 4}},
         {{L"%s12.pdf", L"Fitting.qvnprt", L"1/2", L"half"}},
         {L"The output file '%s12.pdf' of the configuration '12' of the file '%sFitting.qvnprt' was not checked in: it "
          L"is the output of the configuration '1/2'."},
         TaskStatus::Failed},
        {{{L"A.qvnprt", "configuration = Default\ncard = Default; Number; A"},
          {L"A_x.step", "configuration = Default\ncard = @; Number; A_x"}},
         {{L"OutputPath", LR"(<Path>\<Filename>_x)"}, {L"FileFormat", 18}},
         {{L"%sA_x_x.step", L"A_x.step", L"Default", L"A_x"}},
         {L"The output file '%sA_x.step' of the file '%sA.qvnprt' was not checked in: it is another source of the "
          L"run, which keeps its own content."},
         TaskStatus::Failed},
        {{{L"p.qvnprt", "revision = \nconfiguration = Default\ncard = Default; Number; 1"}},
         {{L"OutputPath", LR"(<VaultPath>\%s.<Revision>.\<Filename>)"}},
         {{LR"(%s__\p.pdf)", L"p.qvnprt", L"Default", L"1"}},
         {},
         TaskStatus::Succeeded},
        {{{LR"(A\Part.qvnprt)", "configuration = Default"}, {LR"(B\part.QVNPRT)", "configuration = Default"}},
         {{L"OutputPath", outside + LR"(\%s<Filename>)"}},
         {{outside + LR"(\%sPart.pdf)", LR"(A\Part.qvnprt)", L"Default", nullptr}},
         {L"The output file '" + outside +
          LR"(\%sPart.pdf' of the configuration 'Default' of the file '%sB\part.QVNPRT' was )"
          LR"(not checked in: it is the output of the file '%sA\Part.qvnprt'.)"},
         TaskStatus::Failed},
    };
    // The outputs' cards are checked for this variable, so the vault has to know it before the
    // first row runs.
    moStore.miDefineVariable(L"Number");
    for (const auto& [files, variables, outputs, log, status] : rows)
    {
        const std::wstring folder = goFormat(L"Items%d", ++miCases) + L'\\';
        // Fills each %s, as a log line may name the folder more than once.
        const auto inRow = [&](const std::wstring& text) {
            std::wstring filled = text;
            giReplaceAll(filled, L"%s", folder);
            return filled;
        };
        SCOPED_TRACE(goEncode(folder));
        Texts selected;
        // Keeps each source's content as it was stored before the run, for comparison afterwards;
        // its keys also tell sources from outputs further down.
        std::map<std::wstring, std::string> sourcesBefore;
        for (const auto& [name, text] : files)
        {
            moStore.moPutFile(folder + name, text);
            selected.push_back(folder + name);
            sourcesBefore[folder + name] = moStored(folder + name).moGetVersion().moContent;
        }
        mvNewTask(TaskType::Convert,
                  {{L"FileFormat", 5}, {L"ErrorLogPath", L"Logs"}, {L"FileCardData", L"Number;100;Number\n"}});
        // Only texts can hold a %s, so numbers pass through as they are. A row's value replaces
        // the default set above, as FileFormat 18 does the 5.
        for (const auto& [name, value] : variables)
            mpInstance->moVariables[name] = value.vt == VT_BSTR ? Variant(inRow(value.moAsText())) : value;
        EXPECT_EQ(mlRunOn(selected), S_OK);
        EXPECT_EQ(mpInstance->miStatus, status) << goEncode(moErrorLog());

        // A source must have neither a new version in the vault nor a changed file on the disk;
        // one could happen without the other.
        for (const auto& [path, text] : sourcesBefore)
        {
            EXPECT_THAT(moStored(path).moVersions, SizeIs(1)) << goEncode(path);
            EXPECT_EQ(goReadFile(moInVault(path)), text) << goEncode(path);
        }
        Texts expectedOutputs;
        Texts inVault;
        for (const auto& [path, source, item, number] : outputs)
        {
            const std::wstring where = inRow(path);
            const std::string content = goReadFile(number ? moInVault(where) : where);
            EXPECT_THAT(content, HasSubstr(goEncode(L"source = " + moInVault(folder + source))))
                << goEncode(where);
            // The line end is part of the text looked for, so that a longer name which merely
            // begins with this one does not match.
            EXPECT_THAT(content, HasSubstr(goEncode(L"configuration = " + item + L"\n"))) << goEncode(where);
            if (!number)
                continue;
            inVault.push_back(where.substr(folder.size()));
            EXPECT_EQ(moCardValue(where, L"Number"), Variant(number)) << goEncode(where);
        }
        // The folder ends in a backslash and moOutputsIn adds one itself, so it is taken off here.
        Texts made = moOutputsIn(folder.substr(0, folder.size() - 1));
        // A_x.step is a source, but its extension is not among those that moOutputsIn leaves out,
        // so it would be counted as an output.
        std::erase_if(made, [&](const std::wstring& path) { return sourcesBefore.contains(folder + path); });
        EXPECT_EQ(made, inVault);
        const std::wstring written = moErrorLog();
        for (const std::wstring& line : log)
            EXPECT_THAT(written, HasSubstr(L"An error occured: " + inRow(line))) << goEncode(written);
        // Without expected lines the loop above checks nothing, so an unexpected message has to be
        // ruled out here.
        if (log.empty())
        {
            EXPECT_EQ(written, L"");
        }
    }
    // The fourth row wrote outside the vault on purpose; the folder must be gone before the
    // destructor compares.
    std::filesystem::remove_all(outside);
}
