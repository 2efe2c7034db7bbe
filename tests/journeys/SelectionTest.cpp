#include "tests/journeys/WindowFixture.h"

class SelectionTest : public WindowTest
{
protected:
    SelectionTest()
    {
        for (const wchar_t* path : {L"b.qvnprt", L"b.qvnprt", LR"(Sub\a.qvndrw)", L"c.txt"})
            moStore.moPutFile(path, "");
    }

    void mvAdd(Window dialog, int button, const Texts& paths)
    {
        mpVault->moPickFiles = mpVault->moPickFolder = [=](HWND, const std::wstring&) { return paths; };
        User::mzClick(dialog.moItem(button));
    }

    host::LaunchPrompt moLaunch(const std::vector<host::Selection>& files = {})
    {
        return {mpAddIn, *mpVault, *mpInstance, files};
    }
};

TEST_F(SelectionTest, CollectsFilesAndFoldersInTheOrderOfTheirPaths)
{
    Texts filters;
    const auto recording = goRecordCalls(L"Vault.BrowseFiles", filters);
    moUser.mvOnNextDialog([&](Window dialog) {
        const Window list = dialog.moItem(IDC_SELECTION_LIST);
        EXPECT_EQ(dialog.moGetText(), L"Select Files and Folders for Task");
        User::mzClick(dialog.moItem(IDOK));
        EXPECT_THAT(moUser.moTakeMessages(), ElementsAre(L"Please select at least one folder or file."));

        mvAdd(dialog, IDC_ADD_FILES,
              {L"c.txt", LR"(c:\SCRATCH\vault\b.qvnprt)", L"missing.txt", L"c.txt", LR"(Sub\a.qvndrw)"});
        mvAdd(dialog, IDC_ADD_FOLDER, {L"Sub"});
        mvAdd(dialog, IDC_ADD_FOLDER, {});
        EXPECT_THAT(User::mzRowsOf(list),
                    ElementsAre(LR"(\c.txt)", LR"(\b.qvnprt)", LR"(\Sub\a.qvndrw)", LR"(\Sub)"));

        EXPECT_FALSE(dialog.moItem(IDC_REMOVE).mbIsEnabled());
        ListView(list).mvSelect(0);
        ListView(list).mvSelect(2);
        EXPECT_TRUE(dialog.moItem(IDC_REMOVE).mbIsEnabled());
        list.mlSend(WM_KEYDOWN, VK_DELETE, 1);
        EXPECT_FALSE(dialog.moItem(IDC_REMOVE).mbIsEnabled());
        User::mzClick(dialog.moItem(IDOK));
    });

    const auto launch = moLaunch();
    EXPECT_FALSE(launch.mbCancelled);
    Texts files;
    for (const host::Selection& file : launch.moFiles)
        files.push_back(goFormat(L"%d %s %d", file.miKind, file.moPath, file.miVersion));
    EXPECT_THAT(files, ElementsAre(LR"(2 C:\Scratch\Vault\Sub 0)", LR"(1 c:\SCRATCH\vault\b.qvnprt 2)"));
    EXPECT_THAT(goEncode(mpInstance->moVariables[L"__selection_list"].moAsText()), HasSubstr("a.qvndrw"));
    EXPECT_THAT(goEncode(filters.at(0)),
                AllOf(testing::StartsWith(
                          "Qorvane Files (*.qvnasm;*.qvnprt;*.qvndrw)|*.qvnasm; *.qvnprt; *.qvndrw|Part ("),
                      testing::EndsWith("|Rhino (*.3dm)|*.3dm|All files (*.*)|*.*||")));
}

TEST_F(SelectionTest, StaysUsableWhenTheVaultFails)
{
    moUser.mvOnNextDialog([&](Window dialog) {
        for (const auto& [call, button, messages] : {std::tuple{L"Vault.BrowseFiles", IDC_ADD_FILES, 0},
                                                     {L"File.GetID", IDC_ADD_FILES, 1},
                                                     {L"Vault.ChooseFolder", IDC_ADD_FOLDER, 1}})
        {
            const auto failing = goFailCalls(call);
            mvAdd(dialog, button, {L"c.txt"});
            EXPECT_EQ(moUser.moTakeMessages(), Texts(messages, L"An unspecified error occurred."));
        }
        User::mzClick(dialog.moItem(ID_HELP));
        EXPECT_THAT(moUser.moTakeMessages(), ElementsAre(L"QVTaskAddIn/SelectionDlg"));
        User::mzPress(dialog, VK_ESCAPE);
    });
    EXPECT_TRUE(moLaunch().mbCancelled);
    EXPECT_FALSE(mpInstance->moVariables.contains(L"__selection_list"));

    const auto failing = goFailCalls(L"Vault.GetRootPath", E_ABORT);
    EXPECT_EQ(moLaunch().mlResult, E_ABORT);
}

TEST_F(SelectionTest, IsNotShownWhenTheHostHasFiles)
{
    EXPECT_FALSE(moLaunch({mpVault->moSelect(L"c.txt")}).mbCancelled);
    EXPECT_THAT(goEncode(mpInstance->moVariables[L"__selection_list"].moAsText()), HasSubstr("c.txt"));
}
