#include "framework/ComObject.h"
#include "standins/host/LocalService.h"
#include "tests/vault/KovManagerFixture.h"
#include "util/Date.h"
#include "vault/SafeArr.h"

#include <filesystem>
#include <functional>
#include <thread>

using namespace std::chrono_literals;

// The fixture's two sources are chosen so that their values can be told apart on an output's card:
// "100" or "100-L" comes from a.qvnprt and "200" from b.step. A test that changes these files or
// variables changes what the other expectations rest on.
class OutputsTest : public KovManagerTest
{
protected:
    OutputsTest()
    {
        // The card has a general section, '@', and one for each configuration. Short has the
        // variable but no value, so an output of Short is expected to fall back to the 100 of '@',
        // while Long gives 100-L.
        moStore.moPutFile(L"a.qvnprt",
                          "revision = A\nstate = Released\nconfiguration = Long\n"
                          "card = @; Number; 100\ncard = Long; Number; 100-L\ncard = Short; Number;\n");
        // Putting the same path again makes a second version. The runs select version 1, so a
        // value taken from the selected version gives revision A and one taken from the latest
        // gives B.
        moStore.moPutFile(L"a.qvnprt", "revision = B");
        moStore.moPutFile(L"b.step", "card = @; Number; 200");
        // This file is in the vault before any run, so an output of that name takes the path of a
        // known file, with a new version or a replacement, instead of a plain add.
        moStore.moPutFile(L"old.pdf", "old");
        moStore.miDefineVariable(L"Title");
        // A line of FileCardData reads target variable; kind of value; argument. This one fills
        // Title on the output's card from Number on the source's card. RefToSource asks for the
        // link from the output to its source, which the tests see in moReferences.
        mpInstance->moVariables = {{L"FileCardData", L"Title;100;Number\n"}, {L"RefToSource", true}};
    }

    void mvStartBoth(bool replace = false)
    {
        // The position in this list is the index that the tests use later: moSources[0] is
        // a.qvnprt at version 1 and moSources[1] is b.step.
        mvStart({mpVault->moSelect(L"a.qvnprt", 1), mpVault->moSelect(L"b.step")}, TaskType::Convert, replace);
    }
};

TEST_F(OutputsTest, AreAddedOrVersionedThenCardedLinkedAndCheckedIn)
{
    Texts options;
    // The recording has to be in place before the run, as it notes calls while they happen. The
    // single entry expected at the end shows that the three outputs share one check-in.
    const auto recording = goRecordCalls(L"CheckIn.SetOptions", options);
    mvStartBoth();
    mvSave(0, LR"(Out\Deep\a_long.pdf)", L"Long");
    // Once the x/.. step is resolved and the slashes and case are levelled, this is the path of
    // the line above. It must stay one output with the text registered first: the card is expected
    // to hold 100-L, the value of Long.
    mvSave(0, LR"(out/x/../deep/A_LONG.PDF)", L"Again");
    mvSave(0, L"a_short.pdf", L"Short");
    // Long means nothing to b.step, whose card has the '@' section alone, so Title becomes 200.
    // The path exists in the vault already, hence the two versions expected below.
    mvSave(1, L"old.pdf", L"Long");
    EXPECT_EQ(mlReturnOutputs(), S_OK);

    const std::tuple<const wchar_t*, int, const wchar_t*, const wchar_t*> outputs[] = {
        {LR"(Out\Deep\a_long.pdf)", 1, L"100-L", L"a.qvnprt"},
        {L"a_short.pdf", 1, L"100", L"a.qvnprt"},
        {L"old.pdf", 2, L"200", L"b.step"},
    };
    for (const auto& [path, versions, title, source] : outputs)
    {
        const host::Version& latest = moStored(path).moGetVersion();
        EXPECT_THAT(moStored(path).moVersions, SizeIs(versions));
        EXPECT_EQ(latest.moContent, "new");
        EXPECT_EQ(latest.moComment, L"Qorvane Task Add-in");
        EXPECT_EQ(moCardValue(path, L"Title"), Variant(title));
        EXPECT_THAT(latest.moReferences,
                    ElementsAre(testing::Field(&host::Reference::moPath, moInVault(source))));
    }
    EXPECT_THAT(moCheckedOutFiles(), IsEmpty());
    EXPECT_THAT(options, ElementsAre(L"10001"));
    EXPECT_THAT(moLog, IsEmpty());

    std::vector<StatusFileRecord> processed;
    EXPECT_EQ(moManager.mlCollectOutputIDs(processed, false), S_OK);
    ASSERT_THAT(processed, SizeIs(3));
    EXPECT_EQ(processed[2].miFileID, moStored(L"old.pdf").miID);
    EXPECT_EQ(processed[2].miVersion, 2);

    // Starting again clears what the manager remembers. Both kinds of file are asked for, and the
    // count must be 0 although the files of the earlier run are still in the vault.
    mvStartBoth();
    EXPECT_EQ(moManager.miCountOutputsPresent(true, true), 0u);
}

TEST_F(OutputsTest, EverySourceKindGivesItsValueAndBrokenLinesAreSkipped)
{
    // Each pair holds what follows the target variable in a line, and the value that it must give.
    // "8;x;y" yields "x;y": the text after the kind is taken whole, with separators inside it.
    // "4;" and "9;" differ by version, A from the selected one and B from the latest. A variable
    // that is unknown, one that the source's card lacks, an unknown kind and an empty rest all
    // give an empty value without failing the run.
    const std::pair<std::wstring, Variant> cases[] = {
        {L"1;", moInVault(L"a.qvnprt")},
        {L"2;", moStore.moGetRoot()},
        {L"3;", L"Long"},
        {L"4;", L"A"},
        {L"5", 1},
        {L"6;", L"Released"},
        {L"8;x;y", L"x;y"},
        {L"9;", L"B"},
        {L"100;Unknown", {}},
        {L"100;Title", {}},
        {L"42;", {}},
        {L"", {}},
    };
    // The first lines are malformed or name a variable that does not exist, and stand before the
    // valid ones on purpose: a reader that stopped at the first bad line would leave every later
    // variable empty.
    std::wstring data = L"\nUnknown;8;x\ntitle;8;x\nno separator\n;;\nTitle;7;\n";
    // Every case needs a target variable of its own. The decimal hash of the line gives a name
    // without a semicolon or line break, so it cannot upset the format, and std::hash answers the
    // same for equal strings within one execution, so the name can be worked out again when the
    // values are checked.
    const auto variableFor = [](const std::wstring& line) {
        return std::to_wstring(std::hash<std::wstring>()(line));
    };
    for (const auto& [line, value] : cases)
    {
        // The variable must be defined in the vault first. Otherwise its line would be skipped
        // like that of Unknown above, and the cases that expect an empty value would pass without
        // testing anything.
        moStore.miDefineVariable(variableFor(line));
        data += variableFor(line) + L';' + line + L'\n';
    }
    mpInstance->moVariables[L"FileCardData"] = data;

    mvStartBoth();
    mvSave(0, L"a.pdf", L"Long");
    EXPECT_EQ(mlReturnOutputs(), S_OK);

    for (const auto& [line, value] : cases)
        EXPECT_EQ(moCardValue(L"a.pdf", variableFor(line)), value) << goEncode(line);
    // Kind 7 gives the current time. The tolerance covers the time between writing the card and
    // this comparison.
    EXPECT_NEAR(moCardValue(L"a.pdf", L"Title").mfAsDouble(), gfNow(), 0.001);
}

TEST_F(OutputsTest, ReplacingDeletesAndAddsAgainButNeverASource)
{
    const host::LocalService service;
    // Taken before the run, because the file is deleted as soon as its replacement is registered.
    // A new id afterwards proves that the file was added afresh and did not just receive a
    // version.
    const long oldId = moStored(L"old.pdf").miID;
    mvStartBoth(true);
    mvSave(0, L"old.pdf");
    // This is b.step itself in another case, written by b.step as its own output. Even in a
    // replacing run a source is not deleted: it gets a second version, and the announcements below
    // do not mention it.
    mvSave(1, L"B.STEP");
    EXPECT_EQ(mlReturnOutputs(), S_OK);

    EXPECT_NE(moStored(L"old.pdf").miID, oldId);
    EXPECT_THAT(moStored(L"old.pdf").moVersions, SizeIs(1));
    EXPECT_THAT(moStored(L"b.step").moVersions, SizeIs(2));
    EXPECT_THAT(moCheckedOutFiles(), IsEmpty());
    EXPECT_THAT(service.moGetAnnouncements(),
                AllOf(SizeIs(4),
                      Each(testing::Field(&host::LocalService::Announcement::moPath, moInVault(L"old.pdf")))));
}

TEST_F(OutputsTest, AnOutputThatNeverArrivesIsReported)
{
    // The first time the vault has an earlier version, which is deleted; the second time it has none.
    moStore.moPutFile(L"gone.pdf", "old");
    const std::wstring unwritten = L"The output file '" + moInVault(L"gone.pdf") + L"' was not written";
    // The rounds build on each other. The first deletes gone.pdf from the vault and nothing
    // replaces it, so the second finds no earlier version and the message ends after "was not
    // written". Swapping the rows would break both expectations.
    for (const auto& [result, log] :
         {std::pair{E_KOV_LOCAL_FILE_NOT_FOUND,
                    Texts{unwritten + L", and its earlier version is deleted from the vault."}},
          {E_KOV_LOCAL_FILE_NOT_FOUND, Texts{unwritten + L'.'}}})
    {
        mvStartBoth(true);
        moLog.clear();
        moManager.mvSetCurrentFile(moSources[0].get());
        // Registering without writing stands for an application that promised a file and failed.
        // The output of the other source, saved next, must still be checked in.
        moManager.mvRegisterOutput(moInVault(L"gone.pdf"), {}, false);
        mvSave(1, L"b.pdf");

        EXPECT_EQ(mlReturnOutputs(), result);
        EXPECT_EQ(moLog, log);
        EXPECT_EQ(moStored(L"b.pdf").moGetVersion().moContent, "new");
        EXPECT_EQ(moStore.mpFindFile(L"gone.pdf"), nullptr);
    }

    // A new version keeps the vault's local copy where the output goes: that it is still the file that was
    // there tells that the application never wrote it.
    mvStartBoth();
    moLog.clear();
    moManager.mvSetCurrentFile(moSources[0].get());
    moManager.mvRegisterOutput(moInVault(L"old.pdf"), {}, false);
    // Without the local copy in place the manager would merely find no file, and the check below
    // would pass without proving that an unchanged old file is told from a new one.
    ASSERT_TRUE(gbFileExists(moInVault(L"old.pdf")));
    EXPECT_EQ(mlReturnOutputs(), E_KOV_LOCAL_FILE_NOT_FOUND);
    EXPECT_THAT(moLog, ElementsAre(L"The output file '" + moInVault(L"old.pdf") + L"' was not written."));
    EXPECT_EQ(moStored(L"old.pdf").moGetVersion().moContent, "old");
}

// Two or more sources name one path: the first keeps it with its own file, card and link, or, where a later one
// may have written over that file already, none is returned.
TEST_F(OutputsTest, APathThatAnEarlierSourceHasIsRefusedToALaterOne)
{
    struct Step
    {
        // An index into moSources; the source is made current before its step runs.
        size_t miSource;
        const char* mpWritten; // none: announced
    };
    struct Case
    {
        const wchar_t* mpPath;
        std::vector<Step> moSteps;
        // The index of the source whose file, card and link must end up in the vault, or -1 where
        // the path must go to no one.
        int miKeeper; // -1: neither
    };
    // Every file here is written at one time, as a quick application's may be, so the sources' files differ by
    // their size alone: "b" is the first's file as far as a stamp can tell.
    const Case cases[] = {
        {LR"(Out\1.pdf)", {{0, nullptr}, {0, "a"}, {1, nullptr}, {1, "bb"}}, 0},
        {LR"(Out\2.pdf)", {{1, nullptr}, {1, "bb"}, {0, nullptr}, {0, "a"}}, 1},
        {LR"(Out\3.pdf)", {{0, nullptr}, {0, "a"}, {1, "bb"}, {1, nullptr}}, -1},
        {LR"(Out\4.pdf)", {{0, nullptr}, {1, nullptr}, {1, "bb"}}, -1},
        {LR"(Out\5.pdf)", {{0, nullptr}, {1, nullptr}}, -1},
        {LR"(Out\6.pdf)", {{0, nullptr}, {0, "a"}, {1, nullptr}, {1, "b"}, {2, nullptr}, {2, "ccc"}}, 0},
        {L"old.pdf", {{0, nullptr}, {0, "a"}, {1, nullptr}, {1, "bb"}, {1, nullptr}}, 0},
        {L"old.pdf", {{0, nullptr}, {0, "a"}, {1, "bb"}, {1, nullptr}}, -1},
    };
    moStore.moPutFile(L"c.step", "card = @; Number; 300");
    const auto oneTime = std::filesystem::file_time_type::clock::now();
    for (const auto& [path, steps, keeper] : cases)
    {
        SCOPED_TRACE(goEncode(path));
        // Read anew for each case, since the last two use the same path. Case 7 checks "a" into
        // old.pdf, so the content that case 8 must leave alone is "a" and no longer "old".
        const size_t versionsBefore = moStore.mpFindFile(path) ? moStored(path).moVersions.size() : 0;
        const std::string contentBefore = versionsBefore ? moStored(path).moGetVersion().moContent : "";
        mvStart(
            {mpVault->moSelect(L"a.qvnprt", 1), mpVault->moSelect(L"b.step"), mpVault->moSelect(L"c.step")});
        moLog.clear();
        std::vector<size_t> later; // in the order in which they come
        for (const auto& [source, written] : steps)
        {
            moManager.mvSetCurrentFile(moSources[source].get());
            if (written)
            {
                gvWriteFile(moInVault(path), written);
                // Setting one time on every file takes away the help of the clock: a manager that
                // relied on the time of writing alone could not tell these files apart.
                std::filesystem::last_write_time(moInVault(path), oneTime);
            }
            else
                moManager.mvRegisterOutput(moInVault(path), {}, false);
            // Each later source is noted once, in order of appearance, because each is reported
            // once however many steps it has. In case 7, source 1 has three steps and still gives
            // a single log line.
            if (source != steps.front().miSource && std::ranges::count(later, source) == 0)
                later.push_back(source);
        }
        const size_t first = steps.front().miSource;
        for (const size_t other : later)
            EXPECT_TRUE(moManager.mbHasOutputsOf(*moSources[other]));
        EXPECT_EQ(mlReturnOutputs(), E_KOV_NAME_ALREADY_EXISTS);

        const auto line = [&](size_t source, const std::wstring& why) {
            return L"The output file '" + moInVault(path) + L"' of the file '" + moSources[source]->moPath +
                   L"' was not checked in: " + why + L".";
        };
        Texts log;
        // The expected log follows the later sources in order. With a keeper there is one line for
        // each of them: case 6 gives two, for sources 1 and 2. Without a keeper, each refusal is
        // followed by a line telling that the first source lost the file as well, so case 3 also
        // gives two.
        for (const size_t other : later)
        {
            log.push_back(line(other, L"it is the output of the file '" + moSources[first]->moPath + L"'"));
            if (keeper < 0)
                log.push_back(line(first, L"the file '" + moSources[other]->moPath + L"' wrote it too"));
        }
        EXPECT_EQ(moLog, log);

        if (keeper >= 0)
        {
            const host::Version& latest = moStored(path).moGetVersion();
            EXPECT_EQ(latest.moContent, keeper == 0 ? "a" : "bb");
            // Content, card and link are checked together, so that a file of one source with the
            // card or link of the other would be noticed. No configuration is named at
            // registration, so source 0 gives the 100 of '@'.
            EXPECT_EQ(moCardValue(path, L"Title"), Variant(keeper == 0 ? L"100" : L"200"));
            EXPECT_THAT(latest.moReferences,
                        ElementsAre(testing::Field(&host::Reference::moPath, moSources[keeper]->moPath)));
        }
        else if (versionsBefore == 0)
            EXPECT_EQ(moStore.mpFindFile(path), nullptr);
        else
            EXPECT_EQ(moStored(path).moGetVersion().moContent, contentBefore);
        EXPECT_EQ(moManager.miCountOutputsPresent(false, true), keeper < 0 ? 0u : 1u);
        EXPECT_THAT(moCheckedOutFiles(), IsEmpty());
        // A file set aside while a later source uses its path has a name that starts with '~'.
        // None may remain, whoever got the path.
        for (const auto& entry : std::filesystem::directory_iterator(goFolderOf(moInVault(path))))
            EXPECT_FALSE(entry.path().filename().native().starts_with(L"~")) << entry.path().string();
    }
}

// The later source's file may be held open when the run ends, and the earlier one's cannot come back over it:
// the path is then nobody's, and no file waits aside for ever.
TEST_F(OutputsTest, AFileThatCannotComeBackIsLostToItsSourceAndLeavesNothingAside)
{
    const std::wstring path = moInVault(LR"(Out\held.pdf)");
    mvStartBoth();
    moManager.mvSetCurrentFile(moSources[0].get());
    moManager.mvRegisterOutput(path, {}, false);
    gvWriteFile(path, "a");
    moManager.mvSetCurrentFile(moSources[1].get());
    moManager.mvRegisterOutput(path, {}, false);
    gvWriteFile(path, "bb");
    {
        // The handle shares reading alone, so as long as it is open nobody can write, delete or
        // rename over the file. It has to be opened after "bb" is written and to close at the end
        // of the block, before the folder is searched.
        const Handle held(
            CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(held);
        EXPECT_EQ(mlReturnOutputs(), E_KOV_NAME_ALREADY_EXISTS);
    }

    const std::wstring start = L"The output file '" + path + L"' of the file '";
    // The steps are those of case 1 in the test above, where source 0 kept its file. Here "a"
    // cannot be put back, so source 0 is refused too and gets the second line.
    EXPECT_THAT(moLog, ElementsAre(start + moSources[1]->moPath +
                                       L"' was not checked in: it is the output of the file '" +
                                       moSources[0]->moPath + L"'.",
                                   start + moSources[0]->moPath + L"' was not checked in: the file '" +
                                       moSources[1]->moPath + L"' wrote it too."));
    EXPECT_EQ(moStore.mpFindFile(LR"(Out\held.pdf)"), nullptr);
    EXPECT_EQ(moManager.miCountOutputsPresent(false, true), 0u);
    for (const auto& entry : std::filesystem::directory_iterator(goFolderOf(path)))
        EXPECT_FALSE(entry.path().filename().native().starts_with(L"~")) << entry.path().string();
}

// Within one source, each configuration, sheet or flat pattern is an item of its own, which owns the path that
// it claims first as a source does. Outside the vault the first keeps its file as well, though nothing is
// checked in there.
TEST_F(OutputsTest, APathThatAnEarlierItemHasIsRefusedToALaterOne)
{
    using Kind = KovManager::Item::Kind;
    struct Step
    {
        KovManager::Item moItem;
        const char* mpWritten; // none: announced
    };
    struct Case
    {
        std::wstring moPath;
        std::vector<Step> moSteps;
        // Compared with the file on disk, which also works for the path outside the vault.
        const char* mpKept; // what the path holds in the end; none: nobody's
        // The source's path is left as %s in these lines, as the table is built before the loop
        // starts the runs whose source it names. goFormat fills it in for the comparison.
        Texts moLog;
    };
    // The items differ in one respect at a time: twelve and sheet share a name but not a kind,
    // twelve and component share kind and name but not the component's file, and the two flat
    // patterns differ just by the case of their configuration. Each pair must count as two items.
    const KovManager::Item half{Kind::Configuration, L"1/2", {}};
    const KovManager::Item twelve{Kind::Configuration, L"12", {}};
    const KovManager::Item lower{Kind::Configuration, L"a", {}};
    const KovManager::Item sheet{Kind::Sheet, L"12", {}};
    const KovManager::Item component{Kind::Configuration, L"12", moInVault(L"Part^Asm.qvnprt")};
    const KovManager::Item unread{Kind::Unread, {}, {}}; // as when the application failed, and is tried again
    const KovManager::Item flatOfMid{Kind::FlatPattern, L"FP", {}, L"Mid"};
    const KovManager::Item flatOfMID{Kind::FlatPattern, L"FP", {}, L"MID"};
    // What the application's output of the item is called: its configuration or sheet.
    const auto textOf = [](const KovManager::Item& item) {
        return item.meKind == Kind::FlatPattern ? item.moConfiguration : item.moName;
    };
    const auto refused = [](const std::wstring& path, const std::wstring& later, const std::wstring& first) {
        return L"The output file '" + path + L"' of " + later +
               L" of the file '%s' was not checked in: it is the "
               L"output of " +
               first + L".";
    };
    const std::wstring p1 = moInVault(LR"(Items\A.pdf)");
    const std::wstring p2 = moInVault(LR"(Items\B.pdf)");
    const std::wstring p3 = moInVault(LR"(Items\C.pdf)");
    const std::wstring p4 = moInVault(LR"(Items\D.pdf)");
    const std::wstring p5 = moScratch(LR"(Outside\E.pdf)");
    const std::wstring p6 = moInVault(LR"(Items\F.pdf)");
    const std::wstring p7 = moInVault(LR"(Items\G.pdf)");
    const std::wstring p8 = moInVault(LR"(Items\FP - H.dxf)");
    // Each case has a path of its own, so no case finds a file from an earlier one. For B.pdf the
    // same item comes twice: "aa" is its own newer file, nothing is refused and the run succeeds.
    // For C.pdf the first item had written nothing when the second registered, so nobody keeps the
    // path. For G.pdf the unread item registers first but claims nothing, so configuration 1/2 is
    // the owner and 12 is refused.
    const Case cases[] = {
        {p1,
         {{half, nullptr}, {half, "a"}, {twelve, nullptr}, {twelve, "bb"}},
         "a",
         {refused(p1, L"the configuration '12'", L"the configuration '1/2'")}},
        {p2, {{half, nullptr}, {half, "a"}, {half, nullptr}, {half, "aa"}}, "aa", {}},
        {p3,
         {{half, nullptr}, {twelve, nullptr}, {twelve, "bb"}},
         nullptr,
         {refused(p3, L"the configuration '12'", L"the configuration '1/2'"),
          L"The output file '" + p3 +
              L"' of the configuration '1/2' of the file '%s' was not checked in: the "
              L"configuration '12' wrote it too."}},
        {p4,
         {{half, nullptr}, {half, "a"}, {sheet, nullptr}, {sheet, "bb"}, {lower, nullptr}, {lower, "ccc"}},
         "a",
         {refused(p4, L"the sheet '12'", L"the configuration '1/2'"),
          refused(p4, L"the configuration 'a'", L"the configuration '1/2'")}},
        {p5,
         {{half, nullptr}, {half, "a"}, {twelve, nullptr}, {twelve, "bb"}},
         "a",
         {refused(p5, L"the configuration '12'", L"the configuration '1/2'")}},
        {p6,
         {{half, nullptr}, {half, "a"}, {component, nullptr}, {component, "bb"}},
         "a",
         {refused(p6, L"the configuration '12' of '" + moInVault(L"Part^Asm.qvnprt") + L"'",
                  L"the configuration '1/2'")}},
        {p7,
         {{unread, nullptr}, {half, nullptr}, {half, "a"}, {twelve, nullptr}, {twelve, "bb"}},
         "a",
         {refused(p7, L"the configuration '12'", L"the configuration '1/2'")}},
        {p8,
         {{flatOfMid, nullptr}, {flatOfMid, "a"}, {flatOfMID, nullptr}, {flatOfMID, "bb"}},
         "a",
         {refused(p8, L"the flat pattern 'FP' of the configuration 'MID'",
                  L"the flat pattern 'FP' of the configuration 'Mid'")}},
    };
    // Replaces all the variables of the fixture, RefToSource included, so these runs check the
    // card and not the links.
    mpInstance->moVariables = {{L"FileCardData", L"Title;3;\n"}};
    for (const auto& [path, steps, kept, log] : cases)
    {
        SCOPED_TRACE(goEncode(path));
        mvStartBoth();
        moLog.clear();
        moManager.mvSetCurrentFile(moSources[0].get());
        // E.pdf lies outside the vault, where no vault folder is made for an output, and the
        // direct write below needs the folder.
        gbCreateFolders(goFolderOf(path));
        for (const auto& [item, written] : steps)
        {
            if (written)
                gvWriteFile(path, written);
            else
                moManager.mvRegisterOutput(path, textOf(item), false, item);
        }
        // The refusal is answered for E.pdf as well, though neither file would be checked in
        // there: the conflict counts wherever the path lies.
        EXPECT_EQ(mlReturnOutputs(), log.empty() ? S_OK : E_KOV_NAME_ALREADY_EXISTS);

        Texts expected;
        for (const std::wstring& line : log)
            expected.push_back(goFormat(line.c_str(), moSources[0]->moPath));
        EXPECT_EQ(moLog, expected);
        const bool inVault = gbIsUnder(path, moStore.moGetRoot());
        if (kept)
        {
            EXPECT_EQ(goReadFile(path), kept);
            if (inVault)
            {
                // The store takes paths relative to its root, so the root and the separator after
                // it are cut off: with a root of 4 characters, C:\V, the name starts at position
                // 5. The expected Title is the text of the first item that is not the unread one,
                // so a case needs at least one such step or find_if would return the end.
                EXPECT_EQ(moCardValue(path.substr(moStore.moGetRoot().size() + 1), L"Title"),
                          Variant(textOf(std::ranges::find_if(steps, [&](const Step& step) {
                                             return step.moItem != unread;
                                         })->moItem)));
            }
        }
        else if (inVault)
        {
            EXPECT_EQ(moStore.mpFindFile(path.substr(moStore.moGetRoot().size() + 1)), nullptr);
        }
        for (const auto& entry : std::filesystem::directory_iterator(goFolderOf(path)))
            EXPECT_FALSE(entry.path().filename().native().starts_with(L"~")) << entry.path().string();
    }
}

// Another source of the run keeps its own content, and is converted from it: what was written over it goes when
// the next source begins, or when the run ends or is forgotten.
TEST_F(OutputsTest, AnOutputOnAnotherSourceIsRefusedAndTheSourceKeepsItsContent)
{
    const std::wstring other = moInVault(L"b.step");
    const std::wstring spelled = moInVault(L"B.STEP"); // as another source's macro may spell it
    mvStartBoth();
    // Read before anything is registered on the path, because the test asks for exactly these
    // bytes back, twice.
    const std::string before = goReadFile(other);
    moManager.mvSetCurrentFile(moSources[0].get());
    // The path is claimed and written over twice, and the log below still has one line for it. The
    // second claim must not take "written over" for the content worth keeping.
    for (int time = 0; time < 2; ++time)
    {
        moManager.mvRegisterOutput(spelled, L"Long", false);
        gvWriteFile(other, "written over");
    }
    // Making the next source current is what brings its content back, since it is converted from
    // this file. Waiting until the outputs return would be too late.
    moManager.mvSetCurrentFile(moSources[1].get());
    EXPECT_EQ(goReadFile(other), before);
    EXPECT_TRUE(moManager.mbHasOutputsOf(*moSources[0]));

    EXPECT_EQ(mlReturnOutputs(), E_KOV_NAME_ALREADY_EXISTS);
    EXPECT_THAT(moLog,
                ElementsAre(L"The output file '" + spelled + L"' of the file '" + moSources[0]->moPath +
                            L"' was not checked in: it is another source of the run, which keeps its own "
                            L"content."));
    EXPECT_THAT(moStored(L"b.step").moVersions, SizeIs(1));
    EXPECT_THAT(moCheckedOutFiles(), IsEmpty());

    // A run that ends before its outputs return, and is forgotten, leaves the source as it was.
    mvStartBoth();
    moManager.mvSetCurrentFile(moSources[0].get());
    moManager.mvRegisterOutput(other, {}, false);
    gvWriteFile(other, "written over");
    // Assigning a new manager drops the old state without the outputs having been returned.
    // Dropping it must restore the source and clear away the copy kept aside.
    moManager = KovManager();
    EXPECT_EQ(goReadFile(other), before);
    for (const auto& entry : std::filesystem::directory_iterator(goFolderOf(other)))
        EXPECT_FALSE(entry.path().filename().native().starts_with(L"~")) << entry.path().string();
}

TEST_F(OutputsTest, AnOutputIsLookedUpOnceAndGetsAFolderOnlyWhereTheVaultLacksOne)
{
    moStore.moCreateFolder(L"Old");
    mvStartBoth();
    const auto lookUp = [&](const std::wstring& path) { return L"Vault.GetFileFromPath " + moInVault(path); };
    const auto hasFolder = [&](const std::wstring& path) {
        return L"Vault.GetFolderFromPath " + moInVault(path);
    };
    // The rows depend on their order within one run. The first looks the file and its folder up
    // and creates \New\Deep; the second is the same path spelled otherwise and must cause no call
    // at all. Old exists, so nothing is created there. A known file is checked out at registration
    // and its folder is not asked for. For a path outside the vault the manager stops after the
    // one lookup.
    const std::pair<std::wstring, Texts> cases[] = {
        {moInVault(LR"(New\Deep\a.pdf)"),
         {lookUp(LR"(New\Deep\a.pdf)"), hasFolder(LR"(New\Deep)"), L"Vault.GetRootFolder ",
          LR"(Folder.CreateFolderPath \New\Deep)"}},
        {moInVault(LR"(new/x/..\deep\A.PDF)"), {}},
        {moInVault(LR"(Old\a.pdf)"), {lookUp(LR"(Old\a.pdf)"), hasFolder(L"Old")}},
        {moInVault(L"old.pdf"),
         {lookUp(L"old.pdf"), L"File.GetID ", L"Folder.GetID ", L"File.GetLatestVersion ",
          L"File.IsCheckedOut ", L"File.CheckOut "}},
        {moScratch(L"outside.pdf"), {L"Vault.GetFileFromPath " + moScratch(L"outside.pdf")}},
    };
    for (const auto& [path, calls] : cases)
    {
        Texts made;
        // Answering S_OK lets the call go on, so the manager behaves as it would unobserved. The
        // observer lives for one row, which keeps the lists apart. A call without detail ends in a
        // space, as the expected texts do.
        const host::CallObserver recording([&](const host::Call& call) {
            made.push_back(std::wstring(call.moName) + L' ' + std::wstring(call.moDetail));
            return S_OK;
        });
        moManager.mvRegisterOutput(path, {}, false);
        EXPECT_EQ(made, calls) << goEncode(path);
    }
    EXPECT_TRUE(moStore.mpFindFolder(LR"(New\Deep)"));
}

TEST_F(OutputsTest, ALocalFileIsDeletedOnlyWhenTheVaultSaysItHasNone)
{
    mvStartBoth();
    moManager.mvSetCurrentFile(moSources[1].get()); // b.step's own output may replace it
    // E_FAIL leaves open whether the vault has x.pdf, so the local file must stay. S_FALSE says
    // that it has none, so y.pdf may go as a leftover. b.step gets the same answer and stays,
    // because it is a source of the run.
    for (const auto& [path, answer, survives] :
         {std::tuple{L"x.pdf", E_FAIL, true}, {L"b.step", S_FALSE, true}, {L"y.pdf", S_FALSE, false}})
    {
        glGuard([&] { gvWriteFile(moInVault(path), "local"); });
        const auto failing = goFailCalls(L"Vault.GetFileFromPath", answer);
        moManager.mvRegisterOutput(moInVault(path), {}, false);
        EXPECT_EQ(gbFileExists(moInVault(path)), survives);
    }
}

namespace
{
// The same file through the drive that stands for the whole file system.
std::wstring goOnOtherDrive(const std::wstring& path)
{
    using ToUnix = char*(CDECL*)(const wchar_t*);
    // This entry point exists in Wine's kernel32 and not in that of Windows, so the helper needs
    // Wine. The calling convention is part of the function type and has to match on 32-bit x86.
    const auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
    char* unix = toUnix(path.c_str());
    std::wstring other = L"Z:" + goDecode(unix);
    // The string was allocated on the process heap by the call and belongs to the caller. It is
    // released after goDecode has built the text from it.
    HeapFree(GetProcessHeap(), 0, unix);
    std::ranges::replace(other, L'/', L'\\');
    return other;
}
} // namespace

TEST_F(OutputsTest, NothingOutsideTheRootIsDeleted)
{
    mvStartBoth();
    // Registering deletes a local leftover in the first row alone. The other rows probe the test
    // for being inside: neighbours whose names begin much like the vault's, a path that starts
    // with the root but leaves it through "..", and a file inside the root reached by another
    // drive. Where the path as given does not lie under the root, the file must survive.
    const std::pair<std::wstring, bool> cases[] = {
        {moInVault(LR"(Out\in.pdf)"), false},      {moScratch(LR"(Outside\a.pdf)"), true},
        {moScratch(LR"(Vault2\a.pdf)"), true},     {moScratch(L"Vault.pdf"), true},
        {moInVault(LR"(..\Outside\b.pdf)"), true}, {goOnOtherDrive(moInVault(L"z.pdf")), true},
    };
    for (const auto& [path, survives] : cases)
    {
        gbCreateFolders(goFolderOf(path));
        gvWriteFile(path, "local");
        moManager.mvRegisterOutput(path, {}, false);
        EXPECT_EQ(gbFileExists(path), survives) << goEncode(path);
    }
}

TEST_F(OutputsTest, WhatLiesOutsideTheRootIsCountedButNeverAdded)
{
    const std::wstring beside = moScratch(LR"(Vault2\a.pdf)");
    const std::wstring log = moScratch(LR"(Vault2\run.log)");
    gbCreateFolders(goFolderOf(beside));
    gvWriteFile(log, "error");
    mvStartBoth();
    mvSave(0, beside);
    mvSave(0, LR"(..\Vault2\b.pdf)");
    // Two names of 200 characters make the path longer than the classic 260 of MAX_PATH, though
    // each name is within the 255 that a file system commonly allows. It lies in the vault and has
    // to be added.
    mvSave(0, std::wstring(200, L'd') + L'\\' + std::wstring(200, L'f') + L".pdf");
    EXPECT_EQ(mlReturnOutputs(), S_OK);
    EXPECT_EQ(moManager.mlAddAndCheckInFile(log), S_OK);

    // The fixture's three files and the long one. The two outputs in Vault2 count as outputs,
    // which makes 3 with the long one, but do not enter the vault. The first flag of the count
    // takes in kept files such as the log, the second the outputs.
    EXPECT_THAT(moVaultFiles(), SizeIs(4));
    EXPECT_EQ(moManager.miCountOutputsPresent(false, true), 3u);
    EXPECT_EQ(moManager.miCountOutputsPresent(true, false), 1u);
    EXPECT_TRUE(moManager.mbAnyKeptFileExists());
}

TEST_F(OutputsTest, OneRefusedOutputIsReportedAndTheOthersArrive)
{
    // Both obstacles are set up before the run: a folder that refuses adds, and a file checked out
    // on another computer. They strike at different points, the lock when the output is registered
    // and the folder when it is added.
    moStore.moCreateFolder(L"Closed").mbWritable = false;
    moStore.moPutFile(L"held.pdf", "theirs").moLockComputer = L"ELSEWHERE";
    mvStartBoth();
    mvSave(0, L"held.pdf");
    mvSave(0, LR"(Closed\a.pdf)");
    mvSave(1, L"b.pdf");

    EXPECT_EQ(mlReturnOutputs(), E_KOV_LOCKED_ON_OTHER_COMPUTER);
    EXPECT_THAT(moLog, ElementsAre(L"Preparing the output file '" + moInVault(L"held.pdf") + L"'.",
                                   L"Error adding a file to the vault."));
    EXPECT_EQ(moCardValue(L"b.pdf", L"Title"), Variant(L"200"));
    // The lock on held.pdf was there before the run and is not the manager's to release.
    EXPECT_THAT(moCheckedOutFiles(), ElementsAre(L"held.pdf"));
}

TEST_F(OutputsTest, RefusedAddsAnswerTheLastCodeAndOnlyAKnownFileIsLookedUpAgain)
{
    mvStartBoth();
    mvSave(0, L"x.pdf");
    mvSave(1, L"y.pdf");
    {
        // The third argument limits the failure to one path, so the two adds of one run can fail
        // with different codes. The later one, E_ACCESSDENIED, is what the run must answer, while
        // both files are logged.
        const auto first = goFailCalls(L"Add.AddFile", E_KOV_PERMISSION_DENIED, moInVault(L"x.pdf"));
        const auto second = goFailCalls(L"Add.AddFile", E_ACCESSDENIED, moInVault(L"y.pdf"));
        EXPECT_EQ(mlReturnOutputs(), E_ACCESSDENIED);
    }
    EXPECT_THAT(moLog, ElementsAre(L"Adding file '" + moInVault(L"x.pdf") + L"' from path.",
                                   L"Adding file '" + moInVault(L"y.pdf") + L"' from path."));

    // An add that the vault answers as done, without the ids, is taken at its word.
    mvStartBoth();
    mvSave(0, L"z.pdf");
    Texts lookups;
    // Begins after the save, because registering looks the path up too and would put z.pdf into
    // the list. What is left to record is whether returning the outputs asks for it again.
    const auto recording = goRecordCalls(L"Vault.GetFileFromPath", lookups);
    const auto answering = goFailCalls(L"Add.Result", S_FALSE);
    static_cast<void>(mlReturnOutputs());
    EXPECT_THAT(lookups, Not(Contains(moInVault(L"z.pdf"))));
}

namespace
{
// The vault, but for what its adds answer, which the test changes as a vault of another make might give it.
class AddsAnsweredOtherwise final : public ComObject<KovVaultEx>
{
public:
    using Answer = std::function<void(AddResultRecord&)>;

    AddsAnsweredOtherwise(KovVaultEx* vault, Answer answer) : mpVault(vault), moAnswer(std::move(answer)) {}

    STDMETHODIMP mlGetName(BSTR* name) noexcept override { return mpVault->mlGetName(name); }
    STDMETHODIMP mlGetRootPath(BSTR* path) noexcept override { return mpVault->mlGetRootPath(path); }
    STDMETHODIMP mlGetRootFolder(KovFolder** folder) noexcept override
    {
        return mpVault->mlGetRootFolder(folder);
    }
    STDMETHODIMP mlGetFileFromPath(BSTR path, KovFolder** folder, KovFile** file) noexcept override
    {
        return mpVault->mlGetFileFromPath(path, folder, file);
    }
    STDMETHODIMP mlGetFolderFromPath(BSTR path, KovFolder** folder) noexcept override
    {
        return mpVault->mlGetFolderFromPath(path, folder);
    }
    STDMETHODIMP mlGetErrorText(long code, BSTR* name, BSTR* description) noexcept override
    {
        return mpVault->mlGetErrorText(code, name, description);
    }
    STDMETHODIMP mlCreateUtility(long id, IUnknown** utility) noexcept override
    {
        const HRESULT result = mpVault->mlCreateUtility(id, utility);
        // Failures and the other utilities, check-in among them, go back untouched.
        if (FAILED(result) || id != KovUtility::Add)
            return result;
        // The inner batch arrives with a reference that the caller would own. The pointer takes
        // that reference over, as the same out parameter is about to be overwritten with the
        // wrapper; otherwise nobody would release the inner object.
        const auto batch = ComPtr<IUnknown>::mzAdopt(*utility);
        // The wrapper gets its own copy of the answer function, so it does not depend on this
        // object for it.
        return glAnswer(utility, goCreate<Adds>(goQuery<KovUtil_BatchAdd>(batch), moAnswer));
    }
    STDMETHODIMP mlChooseFolder(long parentWindow, BSTR title, KovFolder** folder) noexcept override
    {
        return mpVault->mlChooseFolder(parentWindow, title, folder);
    }
    STDMETHODIMP mlBrowseFiles(long parentWindow, long options, BSTR filter, BSTR extension, BSTR fileName,
                               BSTR folder, BSTR caption, KovPathList** paths) noexcept override
    {
        return mpVault->mlBrowseFiles(parentWindow, options, filter, extension, fileName, folder, caption,
                                      paths);
    }

private:
    class Adds final : public ComObject<KovUtil_BatchAdd>
    {
    public:
        Adds(ComPtr<KovUtil_BatchAdd> batch, Answer answer)
            : mpBatch(std::move(batch)), moAnswer(std::move(answer))
        {
        }

        STDMETHODIMP mlAddFile(BSTR path, BSTR folderPath, long tag, BSTR newName, long flags) noexcept override
        {
            return mpBatch->mlAddFile(path, folderPath, tag, newName, flags);
        }
        STDMETHODIMP mlCommit(long fileCount, SAFEARRAY** results) noexcept override
        {
            const HRESULT result = mpBatch->mlCommit(fileCount, results);
            return glGuard([&] {
                // The array still belongs to the caller of mlCommit, so it is borrowed: the
                // records are changed in place and the array is not destroyed here. The code of
                // the inner call is returned as it was, and an absent array is passed over.
                if (results && *results)
                    std::ranges::for_each(SafeArr<AddResultRecord>(*results, ArrayUse::Borrow), moAnswer);
                return result;
            });
        }

    private:
        ComPtr<KovUtil_BatchAdd> mpBatch;
        Answer moAnswer;
    };

    ComPtr<KovVaultEx> mpVault;
    Answer moAnswer;
};
} // namespace

// The vault may answer that the file is there already, and with either id or neither; what it lacks is asked
// for, and the card, the link and the check-in take the file's own ids.
TEST_F(OutputsTest, AFileAddedMeanwhileIsTakenAsItIs)
{
    const std::pair<const char*, std::function<void(AddResultRecord&, const host::StoredFile&)>> answers[] = {
        {"without ids", [](AddResultRecord&, const host::StoredFile&) {}},
        {"with the file's id",
         [](AddResultRecord& record, const host::StoredFile& file) { record.miFileID = file.miID; }},
        {"with the folder's id",
         [](AddResultRecord& record, const host::StoredFile& file) { record.miFolderID = file.miFolderID; }},
    };
    int count = 0;
    for (const auto& [name, answer] : answers)
    {
        SCOPED_TRACE(name);
        const std::wstring path = goFormat(L"a%d.pdf", ++count);
        mvStartBoth();
        moLog.clear();
        mvSave(0, path);
        // The file must appear after the registration and before the return. The manager has then
        // found the path free and tries to add it, and the vault answers that the name exists. Put
        // in earlier, it would have been checked out as a known file.
        const host::StoredFile& added = moStore.moAdd(moInVault(path));
        // Edits just the record that tells of the existing name. The lambda refers to locals of
        // this round, so the wrapper must not be used beyond it.
        const auto vault = goCreate<AddsAnsweredOtherwise>(mpVault.mpGet(), [&](AddResultRecord& record) {
            if (record.mlResult == E_KOV_NAME_ALREADY_EXISTS)
                answer(record, added);
        });
        // Called on the manager directly, so that the wrapper can take the place of the fixture's
        // own vault.
        EXPECT_EQ(moManager.mlCheckInOutputs(vault, mpInstance, *this), S_OK);
        EXPECT_THAT(moLog, IsEmpty());
        EXPECT_THAT(moCheckedOutFiles(), IsEmpty());
        EXPECT_EQ(moCardValue(path, L"Title"), Variant(L"100"));
        EXPECT_THAT(moStored(path).moGetVersion().moReferences,
                    ElementsAre(testing::Field(&host::Reference::moPath, moInVault(L"a.qvnprt"))));
    }
}

TEST_F(OutputsTest, AnswersWithoutAnObjectAreFailures)
{
    // S_FALSE passes SUCCEEDED, so a caller that tests nothing else would go on to use an object
    // that it did not get. For each of these calls the run has to turn it into a failure and still
    // leave nothing checked out.
    for (const wchar_t* call : {L"Add.Commit", L"Vault.GetFileFromPath", L"File.GetCard"})
    {
        mvStartBoth();
        // The name of the call doubles as the file name, which gives each round a path that the
        // vault does not have yet.
        mvSave(0, call);
        gvWriteFile(moInVault(L"run.log"), "error");
        const auto empty = goFailCalls(call, S_FALSE);
        EXPECT_TRUE(FAILED(mlReturnOutputs()));
        EXPECT_THAT(moCheckedOutFiles(), IsEmpty());
    }

    const auto empty = goFailCalls(L"Add.Commit", S_FALSE);
    EXPECT_EQ(moManager.mlAddAndCheckInFile(moInVault(L"run.log")), E_UNEXPECTED);
}

// A run that cannot begin must not leave the earlier run's outputs to be counted or returned with its own.
TEST_F(OutputsTest, ABeginningThatFailsAnswersItsCodeAndForgetsTheEarlierRun)
{
    for (const HRESULT code : {E_POINTER, E_ABORT})
    {
        mvStartBoth();
        mvSave(0, L"a_short.pdf", L"Short");
        // Makes sure that there is something to forget; otherwise the count of 0 below would hold
        // for a manager that does nothing.
        ASSERT_EQ(moManager.miCountOutputsPresent(false, true), 1U);

        // Set up once the first run has begun, so that the second beginning is the one to meet it.
        // In the round with E_POINTER the missing vault must be answered before this call could
        // matter.
        const auto failing = goFailCalls(L"Vault.GetRootPath", E_ABORT);
        EXPECT_EQ(moManager.mlInit(code == E_POINTER ? nullptr : mpVault.mpGet(), TaskType::Convert, false),
                  code);
        EXPECT_EQ(moManager.miCountOutputsPresent(true, true), 0U);
    }
}

TEST_F(OutputsTest, WhicheverCallFailsItIsReportedAndNothingStaysCheckedOut)
{
    // Fails one vault call in each round: the first, then the second and so on. The loop has no
    // limit of its own and ends with the first round in which no call was left to fail, so newly
    // added calls are covered without a change here.
    for (int failAt = 1;; ++failAt)
    {
        const std::wstring fresh = goFormat(L"new%d.pdf", failAt);
        const std::wstring known = moStore.moPutFile(goFormat(L"known%d.pdf", failAt), "old").moPath;
        mvStartBoth();
        moLog.clear();

        int count = 0;
        std::wstring failed;
        // Set up after the store is filled and the run is started, so counting begins with the
        // registrations. With failAt 3, calls 1 and 2 pass, the third answers E_ABORT and the
        // later ones pass again, which shows how the manager goes on after a single failure.
        const host::CallObserver failing([&](const host::Call& call) {
            return ++count == failAt ? failed.append(call.moName).append(call.moDetail), E_ABORT : S_OK;
        });
        mvSave(0, fresh);
        mvSave(1, known);
        const HRESULT result = mlReturnOutputs();
        if (failed.empty())
            break;

        SCOPED_TRACE(goEncode(failed));
        // A failure code and a log line must come together: no silent failure, and no complaint
        // about a run that succeeded.
        EXPECT_EQ(FAILED(result), !moLog.empty());
        // Some calls can fail without failing the run. Then the card and the link must be
        // complete, or something was lost without a word.
        if (SUCCEEDED(result))
        {
            EXPECT_EQ(moCardValue(fresh, L"Title"), Variant(L"100"));
            EXPECT_THAT(moStored(known).moGetVersion().moReferences, SizeIs(1));
        }
        // The name and the detail are joined without a separator, so this is Vault.CreateUtility
        // with the detail 6. Once the check-in itself fails, both files stay checked out; a
        // failure anywhere else must leave none.
        const bool checkInFailed = failed.starts_with(L"CheckIn.") || failed == L"Vault.CreateUtility6";
        EXPECT_THAT(moCheckedOutFiles(), SizeIs(checkInFailed ? 2 : 0));
        // Clears the files that a failed check-in left behind, since the next round counts the
        // checked-out files of the whole store.
        for (const std::wstring& path : moCheckedOutFiles())
            moStore.mvCheckIn(moStored(path), {});
    }
}

TEST_F(OutputsTest, TheErrorLogIsAddedOnceAndThenGetsVersions)
{
    Texts options;
    const auto recording = goRecordCalls(L"CheckIn.SetOptions", options);
    const std::wstring log = moInVault(LR"(Logs\run.log)");
    mvStartBoth();
    // There is no log on disk yet. That is no error, but S_FALSE tells it from a log that was
    // taken in, and nothing counts as kept.
    EXPECT_EQ(moManager.mlAddAndCheckInFile(log), S_FALSE);
    EXPECT_FALSE(moManager.mbAnyKeptFileExists());

    gbCreateFolders(goFolderOf(log));
    // Each pass is a run of its own: the first adds the log, the second checks it out and gives it
    // version 2. The options recorded are "1" both times, unlike the "10001" of a check-in of
    // outputs.
    for (const char* text : {"first", "second"})
    {
        mvStartBoth();
        moManager.mvCheckOutFile(log);
        gvWriteFile(log, text);
        EXPECT_EQ(moManager.mlAddAndCheckInFile(log), S_OK);
        EXPECT_EQ(moStored(log).moGetVersion().moContent, text);
        EXPECT_EQ(moStored(log).moGetVersion().moComment, L"Qorvane Task Add-in");
        EXPECT_TRUE(moManager.mbAnyKeptFileExists());
    }
    EXPECT_THAT(moCheckedOutFiles(), IsEmpty());
    EXPECT_THAT(options, ElementsAre(L"1", L"1"));

    // The final status lists a kept file only when asked to.
    std::vector<StatusFileRecord> processed;
    // Both calls fill the same vector. The size of 1 afterwards shows that the first call added
    // nothing and the second added the log.
    EXPECT_EQ(moManager.mlCollectOutputIDs(processed, false), S_OK);
    EXPECT_EQ(moManager.mlCollectOutputIDs(processed, true), S_OK);
    ASSERT_THAT(processed, SizeIs(1));
    EXPECT_EQ(processed[0].miFileID, moStored(log).miID);
    EXPECT_EQ(processed[0].miFolderID, moStore.mpFindFolder(L"Logs")->miID);
    EXPECT_EQ(processed[0].miVersion, 2);

    // A log that the vault will not take in still tells that the run went wrong.
    mvStartBoth();
    moManager.mvCheckOutFile(log);
    gvWriteFile(log, "third");
    const auto failing = goFailCalls(L"CheckIn.Run", E_KOV_PERMISSION_DENIED);
    EXPECT_EQ(moManager.mlAddAndCheckInFile(log), E_KOV_PERMISSION_DENIED);
    EXPECT_TRUE(moManager.mbAnyKeptFileExists());
}

TEST_F(OutputsTest, ALogOfAnEarlierRunCountsOnlyForWhatThisRunAdds)
{
    const std::wstring log = moInVault(L"run.log");
    moStore.moPutFile(L"run.log", "earlier");
    // The fields are a label, what happens to the local copy after the check-out, the code,
    // whether the log counts as kept, and the stored content. An untouched log answers S_OK but
    // does not count, as this run had nothing to add. The row that writes must come last, for it
    // changes the stored content that the others expect to be "earlier".
    const std::tuple<const char*, std::function<void()>, HRESULT, bool, std::string> cases[] = {
        {"untouched", [] {}, S_OK, false, "earlier"},
        {"its local copy gone", [&] { gbDeleteFile(log); }, S_FALSE, false, "earlier"},
        {"written", [&] { gbAppendToFile(log, " more"); }, S_OK, true, "earlier more"},
    };
    for (const auto& [name, change, result, kept, content] : cases)
    {
        SCOPED_TRACE(name);
        mvStartBoth();
        moManager.mvCheckOutFile(log);
        change();
        EXPECT_EQ(moManager.mlAddAndCheckInFile(log), result);
        EXPECT_EQ(moManager.mbAnyKeptFileExists(), kept);
        EXPECT_EQ(moStored(L"run.log").moGetVersion().moContent, content);
        EXPECT_THAT(moCheckedOutFiles(), IsEmpty());
    }
}

TEST(LocalService, GetsOneMessageWithThePathCutAndNeedNotBeThere)
{
    // No service exists at this point, and the call must simply return.
    KovManager::mvNotifyPipe(1, L"nobody listens");

    const host::LocalService service;
    KovManager::mvNotifyPipe(1, std::wstring(300, L'x'));
    KovManager::mvNotifyPipe(2, {});
    using Announcement = host::LocalService::Announcement;
    // A message takes two bytes for each character of the path and 6 more: the 300 characters are
    // cut to 260, and 260 * 2 + 6 is 526. An empty path still makes a message, of 6 bytes.
    EXPECT_THAT(service.moGetAnnouncements(),
                ElementsAre(Announcement{1, std::wstring(260, L'x'), 526}, Announcement{2, L"", 6}));
}

// Another process that has taken the local service's mutex and keeps it until the object ends.
class BusyLocalService
{
public:
    BusyLocalService()
        : moThread([this] {
              // A mutex belongs to the thread that took it, so this one thread takes it, waits and
              // releases it. Taken on the test's own thread, it would let that thread straight
              // through, as an owner may take its mutex again.
              const Handle mutex(CreateMutexW(nullptr, TRUE, KovLocalService::MutexName));
              SetEvent(mhTaken);
              WaitForSingleObject(mhDone, INFINITE);
              ReleaseMutex(mutex);
          })
    {
        // Returns once the thread has passed the creation of the mutex, so a test does not start
        // before it.
        WaitForSingleObject(mhTaken, INFINITE);
    }
    // The thread holds a pointer to this object, so it must not be copied.
    BusyLocalService(const BusyLocalService&) = delete;
    BusyLocalService& operator=(const BusyLocalService&) = delete;
    ~BusyLocalService()
    {
        // The signal has to come before the join, as the thread waits for it without a limit.
        SetEvent(mhDone);
        moThread.join();
    }

private:
    // The events are declared before the thread, so they exist when it starts and are closed after
    // it is gone. They are manual-reset events and stay set, so it does not matter whether the
    // wait or the signal comes first.
    const Handle mhTaken{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    const Handle mhDone{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    std::thread moThread;
};

TEST_F(OutputsTest, ABusyLocalServiceIsPassedByWithATraceLineAndAnAbandonedOneIsFree)
{
    const host::LocalService service;
    mvStartBoth();
    {
        const BusyLocalService busy;
        const auto waited = [](const auto& step) {
            const auto start = std::chrono::steady_clock::now();
            step();
            return std::chrono::steady_clock::now() - start;
        };
        EXPECT_LT(waited([] { KovManager::mvNotifyPipe(1, L"busy"); }), 5s);

        // Three announcements of a new output would wait three times.
        EXPECT_LT(waited([&] { mvSave(0, L"new.pdf"); }), 5s);
        // One line for the output, with its path: after the first wait in vain the manager gives
        // up the remaining announcements for it.
        EXPECT_THAT(moTrace, ElementsAre(HasSubstr(moInVault(L"new.pdf"))));
    }
    EXPECT_EQ(mlReturnOutputs(), S_OK);
    EXPECT_EQ(moStored(L"new.pdf").moGetVersion().moContent, "new");
    // The service was there all along, but what was passed over is not sent later, and the run
    // itself succeeded without it.
    EXPECT_THAT(service.moGetAnnouncements(), IsEmpty());

    // An owner that ended without releasing the mutex has left it to the next one.
    Handle abandoned;
    // The thread ends as owner without releasing the mutex, which Windows then treats as abandoned
    // and gives to the next waiter with a notice of its own. The handle is kept outside the thread
    // so that the mutex outlives it.
    std::thread([&] { abandoned = Handle(CreateMutexW(nullptr, TRUE, KovLocalService::MutexName)); }).join();
    KovManager::mvNotifyPipe(2, L"abandoned");
    KovManager::mvNotifyPipe(3, L"released");

    // Each announcement gives the mutex back: the next one, from another thread, goes at once.
    const auto start = std::chrono::steady_clock::now();
    // The thread that owns a mutex can take it again at once, so a call from this thread would not
    // show whether it had been released. Another thread would have to wait.
    std::thread([] { KovManager::mvNotifyPipe(4, L"next"); }).join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    using Announcement = host::LocalService::Announcement;
    // The sizes follow the same sum: 9 * 2 + 6 is 24, 8 * 2 + 6 is 22 and 4 * 2 + 6 is 14.
    EXPECT_THAT(service.moGetAnnouncements(),
                ElementsAre(Announcement{2, L"abandoned", 24}, Announcement{3, L"released", 22},
                            Announcement{4, L"next", 14}));
}
