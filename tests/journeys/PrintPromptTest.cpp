#include "tests/journeys/WindowFixture.h"
#include "util/Text.h"

// An assembly with a shared part, a sub-assembly that refers back to it, a drawing of it and an old part.
class PrintPromptTest : public WindowTest
{
protected:
    PrintPromptTest()
    {
        moStore.moPutFile(L"p.qvnprt", "");
        moStore.moPutFile(L"old.prt", "");
        moStore.moPutFile(L"s.qvnasm", "reference = p.qvnprt");
        moStore.moPutFile(L"a.qvnasm", "reference = p.qvnprt\nreference = s.qvnasm\nreference = old.prt");
        moStore.moPutFile(L"s.qvnasm", "reference = p.qvnprt\nreference = a.qvnasm");
        moStore.moPutFile(L"d.qvndrw", "reference = a.qvnasm");
        mpInstance->moVariables = {{L"__type", 2}, {L"__printer_prname", L"Office"}};
    }

    host::LaunchPrompt moLaunch(const std::vector<std::wstring>& paths = {L"a.qvnasm"})
    {
        std::vector<host::Selection> files;
        for (const std::wstring& path : paths)
            files.push_back(mpVault->moSelect(path));
        return {mpAddIn, *mpVault, *mpInstance, files};
    }

    static Texts mzNames(const std::vector<host::Selection>& files)
    {
        Texts names;
        for (const host::Selection& file : files)
            names.push_back(goFileNameOf(file.moPath) +
                            (file.moConfiguration.empty() ? L"" : L"<" + file.moConfiguration + L">"));
        return names;
    }

    struct TreeRow
    {
        HTREEITEM mhItem;
        std::wstring moLabel;
        UINT miBox; // 0 none, 1 cleared, 2 checked
        int miDepth;
    };

    static Window mzTree(Window prompt)
    {
        return FindWindowExW(prompt.moItem(IDC_PROMPT_TABS), nullptr, WC_TREEVIEWW, nullptr);
    }

    static std::vector<TreeRow> mzRows(Window tree, HTREEITEM parent = TVI_ROOT, int depth = 0)
    {
        std::vector<TreeRow> rows;
        for (auto item = reinterpret_cast<HTREEITEM>(tree.mlSend(TVM_GETNEXTITEM, TVGN_CHILD, parent)); item;
             item = reinterpret_cast<HTREEITEM>(tree.mlSend(TVM_GETNEXTITEM, TVGN_NEXT, item)))
        {
            wchar_t text[MAX_PATH] = {};
            TVITEMW row{};
            row.mask = TVIF_TEXT | TVIF_STATE;
            row.hItem = item;
            row.stateMask = TVIS_STATEIMAGEMASK;
            row.pszText = text;
            row.cchTextMax = MAX_PATH;
            tree.mlSend(TVM_GETITEMW, 0, &row);
            rows.push_back({item, text, row.state >> 12, depth});
            const auto below = mzRows(tree, item, depth + 1);
            rows.insert(rows.end(), below.begin(), below.end());
        }
        return rows;
    }

    // Each row indented by its depth, with [x], [ ] or no box.
    static Texts mzTreeOf(Window prompt)
    {
        Texts rows;
        for (const auto& [item, label, box, depth] : mzRows(mzTree(prompt)))
            rows.push_back(std::wstring(2 * depth, L' ') +
                           (box == 2   ? L"[x] "
                            : box == 1 ? L"[ ] "
                                       : L"") +
                           label);
        return rows;
    }

    // Toggles the box of the row with that label, as the space key does.
    static void mzToggle(Window prompt, const std::wstring& label, int occurrence = 0)
    {
        const Window tree = mzTree(prompt);
        std::vector<HTREEITEM> items;
        for (const TreeRow& row : mzRows(tree))
        {
            if (row.moLabel == label)
                items.push_back(row.mhItem);
        }
        ASSERT_GT(items.size(), static_cast<size_t>(occurrence));
        tree.mlSend(TVM_SELECTITEM, TVGN_CARET, items[occurrence]);
        tree.mlSend(WM_KEYDOWN, VK_SPACE, 1);
    }
};

TEST_F(PrintPromptTest, ChecksTheLaunchedFilesAndWhatTheTaskSelectsBesides)
{
    struct Case
    {
        std::vector<std::wstring> moLaunched;
        int miAutoSelect;
        const wchar_t* mpPrinted;
    };
    moStore.moCreateFolder(L"Sub");
    moStore.moPutFile(LR"(Sub\n.qvnprt)", "");
    const Case cases[] = {
        {{L"a.qvnasm"}, 0, L"a.qvnasm"},
        {{L"a.qvnasm"}, 1, L"a.qvnasm d.qvndrw"},
        {{L"a.qvnasm"}, 2, L"a.qvnasm p.qvnprt s.qvnasm"},
        {{L"a.qvnasm"}, 3, L"a.qvnasm p.qvnprt s.qvnasm d.qvndrw"},
        {{L"d.qvndrw"}, 0, L"d.qvndrw"},
        {{L"d.qvndrw", L"Sub"}, 2, L"d.qvndrw a.qvnasm p.qvnprt s.qvnasm n.qvnprt"},
    };
    for (const auto& [launched, autoSelect, printed] : cases)
    {
        SCOPED_TRACE(autoSelect);
        mpInstance->moVariables[L"__printer_showprintdlg"] = false;
        mpInstance->moVariables[L"__printer_autoselectrefstype"] = autoSelect;
        const auto launch = moLaunch(launched);
        EXPECT_FALSE(launch.mbCancelled);
        EXPECT_EQ(mzNames(launch.moFiles), goSplit(printed, L' '));
    }

    // Unseen, the prompt stores what an untouched OK would.
    host::Variables& stored = mpInstance->moVariables;
    EXPECT_EQ(stored[L"__printer_refversiontype"].miAsInt(), 0);
    EXPECT_EQ(stored[L"__printer_deforientation"].miAsInt(), 0);
    EXPECT_EQ(stored[L"__printer_defpapsize"].miAsInt(), 10);
    EXPECT_EQ(stored[L"__printer_copycount"].miAsInt(), 1);
    EXPECT_EQ(stored[L"__printer_prname"].moAsText(), L"Office");
    for (const wchar_t* type : {L"__printer_margintype", L"__printer_headertype", L"__printer_footertype"})
        EXPECT_EQ(stored[type].miAsInt(), 0) << goEncode(type);
}

TEST_F(PrintPromptTest, AnUnseenPromptThatCannotStoreCancelsTheLaunch)
{
    mpInstance->moVariables[L"__printer_showprintdlg"] = false;
    mpInstance->moVariables[L"__printer_prname"] = L"";
    EXPECT_TRUE(moLaunch().mbCancelled);
    EXPECT_THAT(moUser.moTakeMessages(), ElementsAre(L"No printer selected."));
    EXPECT_FALSE(mpInstance->moVariables.contains(L"__selection_list"));

    // What the first store wrote stays written, so the task starts afresh.
    mpInstance->moVariables = {
        {L"__type", 2}, {L"__printer_prname", L"Office"}, {L"__printer_showprintdlg", false}};
    const auto failing = goFailCalls(L"Task.SetValue", E_FAIL, L"__printer_headertype");
    EXPECT_TRUE(moLaunch().mbCancelled);
    EXPECT_THAT(moUser.moTakeMessages(), ElementsAre(L"An unspecified error occurred."));
}

TEST_F(PrintPromptTest, SharedFilesShareOneBoxThatSurvivesASwitchOfVersions)
{
    moStore.moPutFile(L"p.qvnprt", "configuration = Short\nconfiguration = Long");
    mpInstance->moVariables[L"__printer_autoselectrefstype"] = 2;
    moUser.mvOnNextDialog([&](Window prompt) {
        EXPECT_THAT(mzTreeOf(prompt),
                    ElementsAre(L"[x] a.qvnasm", L"  [x] p.qvnprt", L"  [x] s.qvnasm", L"    [x] p.qvnprt",
                                L"  old.prt - Unsupported File Format", L"  [ ] d.qvndrw"));
        EXPECT_EQ(prompt.moItem(IDC_TOTAL).moGetText(), L"Total: 3");

        mzToggle(prompt, L"p.qvnprt", 1);
        EXPECT_THAT(mzTreeOf(prompt), testing::Contains(L"  [ ] p.qvnprt"));
        EXPECT_THAT(mzTreeOf(prompt), testing::Not(testing::Contains(L"    [x] p.qvnprt")));
        mzToggle(prompt, L"d.qvndrw");
        mzToggle(prompt, L"old.prt - Unsupported File Format");
        User::mzType(prompt.moItem(IDC_COPIES), L"3");
        EXPECT_EQ(prompt.moItem(IDC_TOTAL).moGetText(), L"Total: 9");

        // The latest versions bring a part in two configurations, which follow the rules.
        User::mzClick(prompt.moItem(IDC_LATEST_REFERENCES));
        EXPECT_THAT(mzTreeOf(prompt),
                    ElementsAre(L"[x] a.qvnasm", L"  [x] p.qvnprt <Short>", L"  [x] p.qvnprt <Long>",
                                L"  [x] s.qvnasm", L"    [x] p.qvnprt <Short>", L"    [x] p.qvnprt <Long>",
                                L"  old.prt - Unsupported File Format", L"  [x] d.qvndrw"));
        User::mzClick(prompt.moItem(IDC_AS_BUILT_REFERENCES));
        EXPECT_THAT(mzTreeOf(prompt), testing::Contains(L"    [ ] p.qvnprt"));
        EXPECT_EQ(prompt.moItem(IDC_TOTAL).moGetText(), L"Total: 9");
        User::mzClick(prompt.moItem(IDOK));
    });
    const auto launch = moLaunch();
    EXPECT_EQ(mzNames(launch.moFiles), goSplit(L"a.qvnasm s.qvnasm d.qvndrw", L' '));
    EXPECT_EQ(mpInstance->moVariables[L"__printer_copycount"].miAsInt(), 3);
    EXPECT_EQ(mpInstance->moVariables[L"__printer_refversiontype"].miAsInt(), 0);
}
