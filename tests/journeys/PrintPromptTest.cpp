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

    // The control's tree view lies in a window of the control's own.
    static Window mzTree(Window prompt)
    {
        for (HWND child = nullptr;
             (child = FindWindowExW(prompt.moItem(IDC_PROMPT_TABS), child, nullptr, nullptr));)
        {
            if (const HWND tree = FindWindowExW(child, nullptr, WC_TREEVIEWW, nullptr))
                return tree;
        }
        return nullptr;
    }

    static HTREEITEM mzNext(Window tree, UINT relation, HTREEITEM item)
    {
        return reinterpret_cast<HTREEITEM>(tree.mlSend(TVM_GETNEXTITEM, relation, item));
    }

    static TreeRow mzRow(Window tree, HTREEITEM item, int depth)
    {
        wchar_t text[MAX_PATH] = {};
        TVITEMW row{};
        row.mask = TVIF_TEXT | TVIF_STATE;
        row.hItem = item;
        row.stateMask = TVIS_STATEIMAGEMASK;
        row.pszText = text;
        row.cchTextMax = MAX_PATH;
        tree.mlSend(TVM_GETITEMW, 0, &row);
        return {item, text, row.state >> 12, depth};
    }

    // Opens every row, as the user would have to, to see what lies below it.
    static std::vector<TreeRow> mzRows(Window tree, HTREEITEM parent = TVI_ROOT, int depth = 0)
    {
        std::vector<TreeRow> rows;
        for (HTREEITEM item = mzNext(tree, TVGN_CHILD, parent); item; item = mzNext(tree, TVGN_NEXT, item))
        {
            rows.push_back(mzRow(tree, item, depth));
            tree.mlSend(TVM_EXPAND, TVE_EXPAND, item);
            const auto below = mzRows(tree, item, depth + 1);
            rows.insert(rows.end(), below.begin(), below.end());
        }
        return rows;
    }

    // From the first root down into the first or the last row below, each row with the labels of those below
    // it.
    static Texts mzSpineOf(Window prompt, bool last)
    {
        const Window tree = mzTree(prompt);
        Texts spine;
        for (HTREEITEM item = mzNext(tree, TVGN_CHILD, TVI_ROOT); item;)
        {
            tree.mlSend(TVM_EXPAND, TVE_EXPAND, item);
            std::wstring line = mzRow(tree, item, 0).moLabel + L':';
            HTREEITEM chosen = nullptr;
            for (HTREEITEM child = mzNext(tree, TVGN_CHILD, item); child;
                 child = mzNext(tree, TVGN_NEXT, child))
            {
                line += L' ' + mzRow(tree, child, 0).moLabel;
                chosen = last || !chosen ? child : chosen;
            }
            spine.push_back(line);
            item = chosen;
        }
        return spine;
    }

    // A chain of diamonds: t0 refers to l1 and r1, which both refer to t1, and so on down to the part
    // t<levels>.
    void mvPutDiamonds(int levels)
    {
        moStore.moPutFile(mzDiamond(L't', levels, levels), "");
        for (int level = levels; level > 0; --level)
        {
            for (const wchar_t side : {L'l', L'r'})
                moStore.moPutFile(mzDiamond(side, level, levels),
                                  "reference = " + goEncode(mzDiamond(L't', level, levels)));
            moStore.moPutFile(mzDiamond(L't', level - 1, levels),
                              "reference = " + goEncode(mzDiamond(L'l', level, levels)) +
                                  "\nreference = " + goEncode(mzDiamond(L'r', level, levels)));
        }
        mpInstance->moVariables[L"__printer_autoselectrefstype"] = 2;
    }

    static std::wstring mzDiamond(wchar_t side, int level, int levels)
    {
        return side + std::to_wstring(level) + (side == L't' && level == levels ? L".qvnprt" : L".qvnasm");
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

TEST_F(PrintPromptTest, SharedSubAssembliesShowUnderEachParentOfTheirs)
{
    mvPutDiamonds(2);
    moUser.mvOnNextDialog([&](Window prompt) {
        EXPECT_THAT(mzTreeOf(prompt),
                    ElementsAre(L"[x] t0.qvnasm", L"  [x] l1.qvnasm", L"    [x] t1.qvnasm",
                                L"      [x] l2.qvnasm", L"        [x] t2.qvnprt", L"      [x] r2.qvnasm",
                                L"        [x] t2.qvnprt", L"  [x] r1.qvnasm", L"    [x] t1.qvnasm",
                                L"      [x] l2.qvnasm", L"        [x] t2.qvnprt", L"      [x] r2.qvnasm",
                                L"        [x] t2.qvnprt"));
        EXPECT_EQ(prompt.moItem(IDC_TOTAL).moGetText(), L"Total: 7");
        User::mzClick(prompt.moItem(IDOK));
    });
    EXPECT_EQ(mzNames(moLaunch({L"t0.qvnasm"}).moFiles),
              goSplit(L"t0.qvnasm l1.qvnasm t1.qvnasm l2.qvnasm t2.qvnprt r2.qvnasm r1.qvnasm", L' '));
}

// Below thirty diamonds lie two to the thirtieth paths to the last part.
TEST_F(PrintPromptTest, ADeepChainOfSharedSubAssembliesOpensQuickly)
{
    constexpr int levels = 30;
    mvPutDiamonds(levels);
    Texts left;
    Texts right;
    Texts files{mzDiamond(L't', 0, levels)};
    for (int level = 1; level <= levels; ++level)
    {
        const std::wstring above = mzDiamond(L't', level - 1, levels);
        const std::wstring below = mzDiamond(L't', level, levels);
        for (Texts* spine : {&left, &right})
            spine->push_back(above + L": " + mzDiamond(L'l', level, levels) + L' ' +
                             mzDiamond(L'r', level, levels));
        left.push_back(mzDiamond(L'l', level, levels) + L": " + below);
        right.push_back(mzDiamond(L'r', level, levels) + L": " + below);
        files.insert(files.end(), {mzDiamond(L'l', level, levels), below});
    }
    for (Texts* spine : {&left, &right})
        spine->push_back(mzDiamond(L't', levels, levels) + L':');
    for (int level = levels; level > 0; --level)
        files.push_back(mzDiamond(L'r', level, levels));

    const auto start = std::chrono::steady_clock::now();
    moUser.mvOnNextDialog([&](Window prompt) {
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_THAT(mzSpineOf(prompt, false), ElementsAreArray(left));
        EXPECT_THAT(mzSpineOf(prompt, true), ElementsAreArray(right));
        EXPECT_EQ(prompt.moItem(IDC_TOTAL).moGetText(), goFormat(L"Total: %d", 3 * levels + 1));
        User::mzClick(prompt.moItem(IDOK));
    });
    EXPECT_EQ(mzNames(moLaunch({mzDiamond(L't', 0, levels)}).moFiles), files);
}
