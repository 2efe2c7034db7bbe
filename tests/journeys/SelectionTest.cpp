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
        files.push_back(
            goFormat(L"%d %d %d %s %d", file.miKind, file.miID, file.miFolderID, file.moPath, file.miVersion));
    const host::StoredFile& part = moStored(L"b.qvnprt");
    ASSERT_NE(part.miID, part.miFolderID);
    EXPECT_THAT(
        files,
        ElementsAre(goFormat(LR"(2 %d 0 C:\Scratch\Vault\Sub 0)", moStored(LR"(Sub\a.qvndrw)").miFolderID),
                    goFormat(LR"(1 %d %d c:\SCRATCH\vault\b.qvnprt 2)", part.miID, part.miFolderID)));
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

TEST_F(SelectionTest, APrintLaunchThatIsCancelledWritesNoList)
{
    struct Case
    {
        const wchar_t* mpHostFile; // null: the host passes none, and the user cancels the selection
        int miPromptButton;        // 0: no print prompt is shown
    };
    for (const auto& [hostFile, button] : {Case{nullptr, 0}, {L"b.qvnprt", IDCANCEL}, {L"b.qvnprt", IDOK}})
    {
        SCOPED_TRACE(button);
        mpInstance->moVariables = {{L"__type", 2}, {L"__printer_prname", L"Office"}};
        std::vector<host::Selection> files;
        if (hostFile)
            files.push_back(mpVault->moSelect(hostFile));
        else
        {
            moUser.mvOnNextDialog([](Window dialog) { User::mzPress(dialog, VK_ESCAPE); });
            mpInstance->moVariables[L"__printer_showprintdlg"] =
                false; // a prompt run all the same stays unseen
        }
        if (button)
            moUser.mvOnNextDialog([button](Window prompt) { User::mzClick(prompt.moItem(button)); });

        Texts read;
        const auto recording = goRecordCalls(L"Task.GetValue", read);
        EXPECT_EQ(moLaunch(files).mbCancelled, button != IDOK);
        EXPECT_EQ(mpInstance->moVariables.contains(L"__selection_list"), button == IDOK);
        EXPECT_EQ(std::ranges::count(read, L"__printer_showprintdlg"), button ? 1 : 0);
    }
}
