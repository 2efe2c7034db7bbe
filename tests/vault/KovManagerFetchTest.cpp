#include "tests/vault/KovManagerFixture.h"

class FetchTest : public KovManagerTest
{
protected:
    Texts moSourceNames() const
    {
        Texts names;
        for (const auto& source : moSources)
            names.push_back(goFileNameOf(source->moPath));
        return names;
    }
};

TEST_F(FetchTest, EachLaunchExpandsFoldersByItsOwnTaskType)
{
    for (const wchar_t* path :
         {LR"(A.1\Sub\deep.step)", LR"(A.1\part.QVNPRT)", LR"(A.1\note.txt)", LR"(A.1\bare)"})
        moStore.moPutFile(path, "");
    // The last two entries, a folder with an unknown number and an item of kind 7, add nothing and
    // raise nothing.
    const std::vector<host::Selection> selection = {mpVault->moSelect(LR"(A.1\note.txt)"),
                                                    mpVault->moSelect(LR"(A.1\bare)"),
                                                    mpVault->moSelect(L"A.1"),
                                                    {SelectionKind::Folder, 99, 0, moInVault(L"Unknown")},
                                                    {7, 1, 1, moInVault(L"other.kind")}};

    mpInstance->moVariables[L"__type"] = 1;
    mvGetFiles(selection, false);
    // A file named directly stays even where the folder would not bring it, as note.txt shows, but
    // bare is dropped. The files of a folder come before those of its subfolders, so deep.step is
    // last although it was stored first.
    EXPECT_THAT(moSourceNames(), ElementsAre(L"note.txt", L"part.QVNPRT", L"deep.step"));
    EXPECT_TRUE(moSources[1]->mbCadFile);
    // The list was built without getting, so nothing may have reached the disk.
    EXPECT_FALSE(gbFileExists(moSources[1]->moPath));

    mpInstance->moVariables[L"__type"] = 2;
    mvGetFiles(selection, false);
    // Now the folder brings bare too. Its place after part.QVNPRT shows that it comes from the
    // folder and not from being named.
    EXPECT_THAT(moSourceNames(), ElementsAre(L"note.txt", L"part.QVNPRT", L"bare", L"deep.step"));
}

TEST_F(FetchTest, AFileNamedTwiceIsOneSourceAsItWasNamedFirst)
{
    moStore.moPutFile(L"a.qvnprt", "");
    moStore.moPutFile(LR"(F\f.qvnprt)", "");
    moStore.moPutFile(LR"(F\Sub\g.qvnprt)", "");
    // The same files, as a list may spell them.
    const auto spelled = [&](const std::wstring& path, const std::wstring& spelling) {
        // The numbers of file and folder stay as they were; only the path is spelled differently.
        host::Selection selection = mpVault->moSelect(path);
        selection.moPath = moStore.moGetRoot() + spelling;
        return selection;
    };
    mvStart({mpVault->moSelect(L"a.qvnprt", 1, L"First"), mpVault->moSelect(LR"(F\Sub\g.qvnprt)"),
             mpVault->moSelect(L"F"), mpVault->moSelect(L"a.qvnprt", 0, L"Again"),
             mpVault->moSelect(LR"(F\f.qvnprt)"), spelled(L"a.qvnprt", L"/A.qvnprt"),
             spelled(LR"(F\f.qvnprt)", LR"(\.\F\f.qvnprt)"),
             spelled(LR"(F\Sub\g.qvnprt)", LR"(\F\\Sub\g.qvnprt)")});

    // g.qvnprt keeps the place where it was named, ahead of its folder F, which then adds just
    // f.qvnprt.
    EXPECT_THAT(moSourceNames(), ElementsAre(L"a.qvnprt", L"g.qvnprt", L"f.qvnprt"));
    // The later selection with "Again" and version 0 must not change what the first one chose.
    EXPECT_EQ(moSources[0]->moConfiguration, L"First");
    EXPECT_EQ(moSources[0]->miVersion, 1);
}

TEST_F(FetchTest, FetchesTheChosenVersionAndResolvesTheLatest)
{
    // Both files get two versions, "one" as version 1 and "two" as version 2.
    for (const char* content : {"one", "two"})
    {
        moStore.moPutFile(L"a.qvnprt", content);
        moStore.moPutFile(L"b.qvnprt", content);
    }
    mvStart({mpVault->moSelect(L"a.qvnprt", 1, L"Long"), mpVault->moSelect(L"b.qvnprt", -1)});

    EXPECT_EQ(goReadFile(moInVault(L"a.qvnprt")), "one");
    EXPECT_EQ(goReadFile(moInVault(L"b.qvnprt")), "two");
    EXPECT_EQ(moSources[0]->moConfiguration, L"Long");
    EXPECT_EQ(moSources[0]->miVersionInHand(), 1);
    // The selection said -1, the latest; the version in hand is the number that this turned out to
    // be.
    EXPECT_EQ(moSources[1]->miVersionInHand(), 2);
}

TEST_F(FetchTest, ReferencesComeAsBuiltOnlyWhenTheTaskAsks)
{
    // The order of the three calls is the point: the assembly is stored while the part still holds
    // "built", so that is the version it was built with.
    moStore.moPutFile(L"part.qvnprt", "built");
    moStore.moPutFile(L"top.qvnasm", "reference = part.qvnprt");
    moStore.moPutFile(L"part.qvnprt", "latest");

    // SourceRefs decides if it is there: the third case has the printer's 0, which by itself gives
    // "built", but gets the latest. A number kept as text counts like a number.
    const std::pair<host::Variables, const char*> cases[] = {
        {{}, "latest"},
        {{{L"SourceRefs", 5}}, "built"},
        {{{L"SourceRefs", 6}, {L"__printer_refversiontype", 0}}, "latest"},
        {{{L"__printer_refversiontype", L"0"}}, "built"},
        {{{L"__printer_refversiontype", 2}}, "latest"},
    };
    // The expected content changes from case to case, so a file left by the case before cannot
    // pass for a fresh one.
    for (const auto& [variables, content] : cases)
    {
        mpInstance->moVariables = variables;
        mvStart({mpVault->moSelect(L"top.qvnasm")});
        EXPECT_EQ(goReadFile(moInVault(L"part.qvnprt")), content);
    }
}

TEST_F(FetchTest, NeverOverwritesWorkCheckedOutOnThisComputer)
{
    host::StoredFile& here = moStore.moPutFile(L"here.qvnprt", "vault");
    moStore.mvCheckOut(here);
    // The name is lowered in place, so the check for this computer has to ignore case.
    CharLowerW(here.moLockComputer.data());
    moStore.moPutFile(L"away.qvnprt", "vault").moLockComputer = L"ELSEWHERE";
    gvWriteFile(moInVault(L"here.qvnprt"), "work");
    gvWriteFile(moInVault(L"away.qvnprt"), "stale");

    // The empty path selects the root folder, which brings both files. The one checked out
    // elsewhere is replaced, as its local copy is no work of this computer.
    mvStart({mpVault->moSelect(L"")});
    EXPECT_EQ(goReadFile(moInVault(L"away.qvnprt")), "vault");

    // If it cannot be told who holds the file, the get has to fail rather than overwrite it.
    const auto failing = goFailCalls(L"File.GetLockComputer");
    EXPECT_RAISES(mvStart({mpVault->moSelect(L"")}), E_FAIL);
    EXPECT_EQ(goReadFile(moInVault(L"here.qvnprt")), "work");
}

TEST_F(FetchTest, AFileThatCannotBeFetchedFailsTheGetAfterTheOthers)
{
    moStore.moPutFile(LR"(Secret\a.qvnprt)", "");
    moStore.moPutFile(L"b.qvnprt", "");
    moStore.mpFindFolder(L"Secret")->mbReadable = false;

    // The folder that cannot be read is named first, so b.qvnprt arrives only if the error is held
    // back until the other files are done.
    EXPECT_RAISES(mvStart({mpVault->moSelect(L"Secret"), mpVault->moSelect(L"b.qvnprt")}),
                  E_KOV_PERMISSION_DENIED);
    EXPECT_THAT(moSources, SizeIs(2));
    EXPECT_TRUE(gbFileExists(moInVault(L"b.qvnprt")));

    for (const auto& [path, allowed] : {std::pair{LR"(<VaultPath>\Secret\a.qvnprt)", false},
                                        {LR"(<VaultPath>\b.qvnprt)", true},
                                        {LR"(D:\theme.xml)", true}})
    {
        std::wstring expanded = path;
        // The path is expanded in place, also when access is refused. A path outside the vault is
        // not subject to the vault's permissions.
        EXPECT_EQ(moManager.mbCanAccessFile(expanded), allowed);
        EXPECT_EQ(expanded.find(L'<'), expanded.npos);
    }
}

TEST_F(FetchTest, FoldersOfAnyDepthAreWalkedButAnEndlessOneIsRefused)
{
    std::wstring deep = L"Deep";
    for (int level = 0; level < 300; ++level)
        deep += L"\\d";
    moStore.moPutFile(L"Deep\\first.step", "");
    moStore.moPutFile(deep + L"\\last.step", "");
    moStore.moPutFile(L"Deep\\next.step", "");
    // The tree is 300 levels deep, so a walk that called itself for each level would need more
    // stack than there is here.
    gvOnSmallStack([&] { mvGetFiles({mpVault->moSelect(L"Deep")}, false); });
    EXPECT_THAT(moSourceNames(), ElementsAre(L"first.step", L"next.step", L"last.step"));

    // A vault whose folder holds itself.
    moStore.moPutFile(L"Loop\\a.step", "");
    host::StoredFolder& loop = *moStore.mpFindFolder(moInVault(L"Loop"));
    // The folder becomes its own subfolder. Each round makes the path longer, so its length ends
    // the walk with ERROR_FILENAME_EXCED_RANGE.
    loop.moSubFolders.push_back(loop.miID);
    gvOnSmallStack([&] {
        EXPECT_RAISES(mvGetFiles({mpVault->moSelect(L"Loop")}, false),
                      HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE));
    });
}
