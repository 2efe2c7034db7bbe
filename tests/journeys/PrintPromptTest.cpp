/*
 * Launches a print task against a small vault and checks what the prompt shows, which files it
 * hands on and what it stores. The constructor of the fixture puts the files, and moLaunch runs
 * the prompt and returns its outcome, with mbCancelled and moFiles. Work in the dialog is
 * registered with mvOnNextDialog before moLaunch, as the prompt opens and closes inside that call.
 * The variables of mpInstance are both input and output: a test sets them before the launch and
 * reads them after it. With __printer_showprintdlg false the same decisions are made without a
 * dialog.
 */
#include "tests/journeys/WindowFixture.h"
#include "util/Text.h"

#include <climits>

// An assembly with a shared part, a sub-assembly that refers back to it, a drawing of it and an old part.
class PrintPromptTest : public WindowTest
{
protected:
    PrintPromptTest()
    {
        // The content of a file lists what it refers to, one "reference = " line each. An empty
        // file refers to nothing.
        moStore.moPutFile(L"p.qvnprt", "");
        moStore.moPutFile(L"old.prt", "");
        moStore.moPutFile(L"s.qvnasm", "reference = p.qvnprt");
        moStore.moPutFile(L"a.qvnasm", "reference = p.qvnprt\nreference = s.qvnasm\nreference = old.prt");
        // Put a second time, now that a.qvnasm exists to refer back to. This gives s.qvnasm a
        // version 2, while a.qvnasm was built with version 1, and the tests of as-built and latest
        // versions rest on that difference.
        moStore.moPutFile(L"s.qvnasm", "reference = p.qvnprt\nreference = a.qvnasm");
        moStore.moPutFile(L"d.qvndrw", "reference = a.qvnasm");
        // The printer has to be named, as a launch with an empty one is refused.
        mpInstance->moVariables = {{L"__type", 2}, {L"__printer_prname", L"Office"}};
    }

    host::LaunchPrompt moLaunch(const std::vector<std::wstring>& paths = {L"a.qvnasm"})
    {
        std::vector<host::Selection> files;
        for (const std::wstring& path : paths)
            files.push_back(mpVault->moSelect(path));
        // The prompt does its work while it is constructed, so the outcome is complete once this
        // returns, whether the dialog was shown or not.
        return {mpAddIn, *mpVault, *mpInstance, files};
    }

    // File names without their folders, with the configuration in angle brackets where there is
    // one, such as "p.qvnprt <Short>" without the blank.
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
        // Valid as long as the tree isn't filled anew, as a switch of versions may do, so the
        // tests read the rows again after each step.
        HTREEITEM mhItem;
        std::wstring moLabel;
        UINT miBox; // 0 none, 1 cleared, 2 checked
        int miDepth;
    };

    // The control's tree view lies in a window of the control's own.
    static Window mzTree(Window prompt)
    {
        // Goes through the windows directly on the tab control and looks for a tree view in each.
        // FindWindowEx continues after the child it is given and returns null after the last,
        // which ends the loop.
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
        // Null when there is no such row, which is what ends the loops over siblings and children.
        return reinterpret_cast<HTREEITEM>(tree.mlSend(TVM_GETNEXTITEM, relation, item));
    }

    static TreeRow mzRow(Window tree, HTREEITEM item, int depth)
    {
        wchar_t text[MAX_PATH] = {};
        TVITEMW row{};
        row.mask = TVIF_TEXT | TVIF_STATE;
        row.hItem = item;
        // The number of the box picture lies in the bits from 12 on. A state of 0x2000 shifted
        // down by 12 gives 2, a checked box.
        row.stateMask = TVIS_STATEIMAGEMASK;
        row.pszText = text;
        // A longer label would be cut here, and the comparisons with it would fail.
        row.cchTextMax = MAX_PATH;
        tree.mlSend(TVM_GETITEMW, 0, &row);
        return {item, text, row.state >> 12, depth};
    }

    // Opens every row, as the user would have to, to see what lies below it.
    static std::vector<TreeRow> mzRows(Window tree, HTREEITEM parent = TVI_ROOT, int depth = 0)
    {
        std::vector<TreeRow> rows;
        // Depth first, a row before those below it. mzTreeOf prints the rows in this order, and
        // mzToggle counts equal labels by it.
        for (HTREEITEM item = mzNext(tree, TVGN_CHILD, parent); item; item = mzNext(tree, TVGN_NEXT, item))
        {
            rows.push_back(mzRow(tree, item, depth));
            // Opened before its children are asked for, so that rows which are added only on
            // opening are found too.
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
        // Follows a single path instead of listing everything. Thirty diamonds give 61 lines this
        // way, where mzRows would have to walk more than two to the thirtieth rows.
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
                // With last, each child replaces the one before it. Otherwise the first one stays.
                // A row without children leaves null, and the descent ends there.
                chosen = last || !chosen ? child : chosen;
            }
            spine.push_back(line);
            item = chosen;
        }
        return spine;
    }

    static Window mzGripOf(Window prompt)
    {
        HWND grip = nullptr; // the static of id -1 is none
        // Goes through all the children and keeps the last one that has the id.
        for (HWND child = nullptr; (child = FindWindowExW(prompt, child, nullptr, nullptr));)
            grip = GetWindowLongPtrW(child, GWLP_ID) == IDC_SIZE_GRIP ? child : grip;
        return grip;
    }

    // The left button pressed at one point and, once the press is being handled, moved to the other in two
    // steps and let go, as the mouse gives them: whatever holds the mouse then gets the moves. Handled before
    // this ends; a drag that never ends is given up with Escape.
    static void mzDrag(Window dialog, POINT from, POINT to)
    {
        // Absolute mouse input counts from 0 to 65535 across the primary screen, whatever its
        // resolution. On a screen 1920 wide, pixel 1919 becomes 65535 and pixel 960 becomes 32785.
        const auto at = [](POINT point, DWORD flags) {
            INPUT input{};
            input.type = INPUT_MOUSE;
            input.mi.dx = MulDiv(point.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
            input.mi.dy = MulDiv(point.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
            input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | flags;
            return input;
        };
        const POINT halfway{(from.x + to.x) / 2, (from.y + to.y) / 2};
        INPUT press[] = {at(from, 0), at(from, MOUSEEVENTF_LEFTDOWN)};
        // Kept in a static member, as the timer's function can capture nothing. While it isn't
        // empty, the loop below knows that the drag is still to come.
        moRestOfDrag = {at(halfway, 0), at(to, 0), at(to, MOUSEEVENTF_LEFTUP)};
        // SendInput returns how many events it could insert, which is fewer when the desktop takes
        // no input. There is then no drag to wait for.
        ASSERT_EQ(SendInput(static_cast<UINT>(std::size(press)), press, sizeof *press), std::size(press));

        // A timer also runs inside the loop of a window that handles the press by holding the mouse.
        const UINT_PTR move = SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR timer, DWORD) {
            // The timer would repeat, and a second round would send an empty list.
            KillTimer(nullptr, timer);
            SendInput(static_cast<UINT>(moRestOfDrag.size()), moRestOfDrag.data(), sizeof(INPUT));
            // Turns the loop below from waiting for messages to taking those that are left.
            moRestOfDrag.clear();
        });
        // Posted to the thread and not to a window, so that it reaches whichever loop is reading
        // messages at that moment.
        const UINT_PTR giveUp = SetTimer(nullptr, 0, 5000, [](HWND, UINT, UINT_PTR, DWORD) {
            PostThreadMessageW(GetCurrentThreadId(), WM_KEYDOWN, VK_ESCAPE, 1);
        });
        // Until the moves are sent it waits, as the queue may be empty for a while. After that it
        // takes what is there and ends with the last message. If a window handles the press in a
        // loop of its own, the whole drag passes inside DispatchMessage.
        for (MSG message; moRestOfDrag.empty() ? PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)
                                               : GetMessageW(&message, nullptr, 0, 0) > 0;)
        {
            if (!IsDialogMessageW(dialog, &message))
            {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        KillTimer(nullptr, move);
        // Left running, it would send Escape into a later dialog.
        KillTimer(nullptr, giveUp);
    }

    static inline std::vector<INPUT> moRestOfDrag;

    // A chain of diamonds: t0 refers to l1 and r1, which both refer to t1, and so on down to the part
    // t<levels>.
    void mvPutDiamonds(int levels)
    {
        // From the bottom up, so that each reference names a file that is there already. Two
        // levels give t2.qvnprt, then l2, r2 and t1, then l1, r1 and t0: three files for each
        // level and one more.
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
        // Has the references checked along with the launched file.
        mpInstance->moVariables[L"__printer_autoselectrefstype"] = 2;
    }

    static std::wstring mzDiamond(wchar_t side, int level, int levels)
    {
        // Of two levels, t2 is the part t2.qvnprt, while t1, l2 and r2 are assemblies with the
        // ending .qvnasm.
        return side + std::to_wstring(level) + (side == L't' && level == levels ? L".qvnprt" : L".qvnasm");
    }

    // Each row indented by its depth, with [x], [ ] or no box.
    static Texts mzTreeOf(Window prompt)
    {
        // Two blanks for each level, then the box. A row without a box, such as an unsupported
        // file, has its label directly after the indent.
        Texts rows;
        for (const auto& [item, label, box, depth] : mzRows(mzTree(prompt)))
            rows.push_back(std::wstring(2 * depth, L' ') +
                           (box == 2   ? L"[x] "
                            : box == 1 ? L"[ ] "
                                       : L"") +
                           label);
        return rows;
    }

    // "name=3", "name=2.5f" or "name=\"text\"" as the instance holds it, for names such as "A B".
    Texts moStored(std::wstring_view names) const
    {
        // The quotes and the f show the type that was stored, which matters as much as the value:
        // the text "10", the number 10 and the float 10.0f give three different lines. A name that
        // isn't there gives "absent" and is not added by the lookup.
        Texts lines;
        for (const std::wstring& name : goSplit(names, L' '))
        {
            const auto found = mpInstance->moVariables.find(name);
            const Variant* value = found == mpInstance->moVariables.end() ? nullptr : &found->second;
            lines.push_back(!value                 ? name + L" absent"
                            : value->vt == VT_BSTR ? name + L"=\"" + value->moAsText() + L'"'
                            : value->vt == VT_R4   ? name + L'=' + goFormatFixed(value->fltVal, 1) + L'f'
                                                   : name + L'=' + value->moAsText());
        }
        return lines;
    }

    // The margins tab's page, a dialog of its own on the prompt.
    static Window mzMarginsPage(Window prompt) { return FindWindowExW(prompt, nullptr, WC_DIALOG, nullptr); }

    // on, off or hidden, for each of the controls.
    static std::wstring mzStates(Window dialog, std::initializer_list<int> ids)
    {
        std::wstring states;
        for (const int id : ids)
        {
            const Window control = dialog.moItem(id);
            // Hidden is asked first, so a control that is both hidden and disabled counts as
            // hidden.
            states += std::wstring(states.empty() ? L"" : L" ") + (!control.mbIsShown()    ? L"hidden"
                                                                   : control.mbIsEnabled() ? L"on"
                                                                                           : L"off");
        }
        return states;
    }

    static std::wstring mzJoined(const Texts& items)
    {
        // The count in front tells an empty list, "0:", from a list with one empty item, "1:".
        std::wstring joined = std::to_wstring(items.size()) + L':';
        for (size_t index = 0; index < items.size(); ++index)
            joined += (index ? L"|" : L"") + items[index];
        return joined;
    }

    // What the prompt shows of each setting that the task decides.
    static Texts mzShown(Window prompt)
    {
        // One line for each setting, which the cases compare whole. The states come in the order
        // of the ids, so "printer Office off on" is a disabled list with an enabled label.
        const ComboBox printers = prompt.moItem(IDC_PROMPT_PRINTER);
        const ComboBox papers = prompt.moItem(IDC_PROMPT_PAPER);
        return {
            L"printers " + mzJoined(User::mzItemsOf(printers)),
            L"printer " + printers.moSelectedText() + L' ' +
                mzStates(prompt, {IDC_PROMPT_PRINTER, IDC_PROMPT_PRINTER_LABEL}),
            L"paper " + papers.moSelectedText() + L' ' + mzStates(prompt, {IDC_PROMPT_PAPER}),
            L"scale " + prompt.moItem(IDC_SCALE).moGetText() + L' ' +
                mzStates(prompt, {IDC_SCALE, IDC_SCALE_SPIN}),
            std::wstring(L"orientation ") +
                (User::mzIsChecked(prompt.moItem(IDC_LANDSCAPE)) ? L"landscape " : L"portrait ") +
                mzStates(prompt, {IDC_PROMPT_ORIENTATION_BOX, IDC_PORTRAIT, IDC_LANDSCAPE}),
            std::wstring(L"versions ") +
                (User::mzIsChecked(prompt.moItem(IDC_AS_BUILT_REFERENCES)) ? L"as built " : L"latest ") +
                mzStates(prompt, {IDC_REFERENCES_LABEL, IDC_AS_BUILT_REFERENCES, IDC_LATEST_REFERENCES}),
            L"tabs " + mzJoined(User::mzTabsOf(prompt.moItem(IDC_PROMPT_TABS))),
        };
    }

    // Toggles the box of the row with that label, as the space key does.
    static void mzToggle(Window prompt, const std::wstring& label, int occurrence = 0)
    {
        const Window tree = mzTree(prompt);
        std::vector<HTREEITEM> items;
        // Listing the rows also opens them all, so the row can be selected wherever it lies.
        for (const TreeRow& row : mzRows(tree))
        {
            if (row.moLabel == label)
                items.push_back(row.mhItem);
        }
        // Equal labels are told apart by their occurrence from the top, counted from 0. Without
        // this check a missing row would be read past the end of the list.
        ASSERT_GT(items.size(), static_cast<size_t>(occurrence));
        // The space key acts on the row that has the caret, so the row is selected first.
        tree.mlSend(TVM_SELECTITEM, TVGN_CARET, items[occurrence]);
        tree.mlSend(WM_KEYDOWN, VK_SPACE, 1);
    }
};

// Runs the launch without the dialog, so the files that come back are the ones that the rules
// check. As the cases show, 0 adds nothing to the launched files, 1 their drawings, 2 what they
// refer to and 3 both.
TEST_F(PrintPromptTest, ChecksTheLaunchedFilesAndWhatTheTaskSelectsBesides)
{
    struct Case
    {
        std::vector<std::wstring> moLaunched;
        int miAutoSelect;
        const wchar_t* mpPrinted;
    };
    // Launching a folder prints the files in it, here n.qvnprt, and not the folder.
    moStore.moCreateFolder(L"Sub");
    moStore.moPutFile(LR"(Sub\n.qvnprt)", "");
    // The order counts: each launched file is followed by what it brings along. p.qvnprt is
    // reached through both assemblies but printed once, and old.prt is in no row, as its format is
    // not supported.
    const Case cases[] = {
        {{L"a.qvnasm"}, 0, L"a.qvnasm"},
        {{L"a.qvnasm"}, 1, L"a.qvnasm d.qvndrw"},
        {{L"a.qvnasm"}, 2, L"a.qvnasm p.qvnprt s.qvnasm"},
        {{L"a.qvnasm"}, 3, L"a.qvnasm p.qvnprt s.qvnasm d.qvndrw"},
        {{L"d.qvndrw"}, 0, L"d.qvndrw"},
        {{L"Sub"}, 0, L"n.qvnprt"},
        {{L"d.qvndrw", L"Sub"}, 2, L"d.qvndrw a.qvnasm p.qvnprt s.qvnasm n.qvnprt"},
    };
    for (const auto& [launched, autoSelect, printed] : cases)
    {
        SCOPED_TRACE(autoSelect);
        // Set again for each case, together with the rule, since the variables carry over from one
        // launch to the next.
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

// Without a dialog there is nobody to correct a setting, so a refusal has to cancel the launch as
// well as tell its reason.
TEST_F(PrintPromptTest, AnUnseenPromptThatCannotStoreCancelsTheLaunch)
{
    mpInstance->moVariables[L"__printer_showprintdlg"] = false;
    mpInstance->moVariables[L"__printer_prname"] = L"";
    EXPECT_TRUE(moLaunch().mbCancelled);
    EXPECT_THAT(moUser.moTakeMessages(), ElementsAre(L"No printer selected."));
    // The list of files is not stored when the launch is refused.
    EXPECT_FALSE(mpInstance->moVariables.contains(L"__selection_list"));

    // What the first store wrote stays written, so the task starts afresh.
    mpInstance->moVariables = {
        {L"__type", 2}, {L"__printer_prname", L"Office"}, {L"__printer_showprintdlg", false}};
    // The printer is valid this time, and the failure comes from the task itself, part of the way
    // through the store. It lasts until the test ends.
    const auto failing = goFailCalls(L"Task.SetValue", E_FAIL, L"__printer_headertype");
    EXPECT_TRUE(moLaunch().mbCancelled);
    EXPECT_THAT(moUser.moTakeMessages(), ElementsAre(L"An unspecified error occurred."));
}

TEST_F(PrintPromptTest, SharedFilesShareOneBoxThatSurvivesASwitchOfVersions)
{
    // A second version, which brings two configurations. The assemblies were built with the first,
    // which has none, so only the latest versions show Short and Long.
    moStore.moPutFile(L"p.qvnprt", "configuration = Short\nconfiguration = Long");
    mpInstance->moVariables[L"__printer_autoselectrefstype"] = 2;
    moUser.mvOnNextDialog([&](Window prompt) {
        // p.qvnprt stands in two rows but counts once in the total of 3. The drawing is listed
        // with its box cleared, as the rule 2 checks references alone.
        EXPECT_THAT(mzTreeOf(prompt),
                    ElementsAre(L"[x] a.qvnasm", L"  [x] p.qvnprt", L"  [x] s.qvnasm", L"    [x] p.qvnprt",
                                L"  old.prt - Unsupported File Format", L"  [ ] d.qvndrw"));
        EXPECT_EQ(prompt.moItem(IDC_TOTAL).moGetText(), L"Total: 3");

        // Clears the second row of the part, and the first must follow, as both stand for the same
        // file.
        mzToggle(prompt, L"p.qvnprt", 1);
        EXPECT_THAT(mzTreeOf(prompt), testing::Contains(L"  [ ] p.qvnprt"));
        EXPECT_THAT(mzTreeOf(prompt), testing::Not(testing::Contains(L"    [x] p.qvnprt")));
        mzToggle(prompt, L"d.qvndrw");
        // This row has no box, so the key changes nothing: a.qvnasm, s.qvnasm and d.qvndrw remain,
        // and three copies of them make 9.
        mzToggle(prompt, L"old.prt - Unsupported File Format");
        User::mzType(prompt.moItem(IDC_COPIES), L"3");
        EXPECT_EQ(prompt.moItem(IDC_TOTAL).moGetText(), L"Total: 9");

        // The latest versions bring a part in two configurations, which follow the rules.
        User::mzClick(prompt.moItem(IDC_LATEST_REFERENCES));
        EXPECT_THAT(mzTreeOf(prompt),
                    ElementsAre(L"[x] a.qvnasm", L"  [x] p.qvnprt <Short>", L"  [x] p.qvnprt <Long>",
                                L"  [x] s.qvnasm", L"    [x] p.qvnprt <Short>", L"    [x] p.qvnprt <Long>",
                                L"  old.prt - Unsupported File Format", L"  [x] d.qvndrw"));
        // Back at the first listing, the part is still cleared, so the choice has outlived the
        // rows that showed it.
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
        // Thirteen rows for seven files. t1.qvnasm is listed in full below l1 and again below r1,
        // and the total counts each file once.
        EXPECT_THAT(mzTreeOf(prompt),
                    ElementsAre(L"[x] t0.qvnasm", L"  [x] l1.qvnasm", L"    [x] t1.qvnasm",
                                L"      [x] l2.qvnasm", L"        [x] t2.qvnprt", L"      [x] r2.qvnasm",
                                L"        [x] t2.qvnprt", L"  [x] r1.qvnasm", L"    [x] t1.qvnasm",
                                L"      [x] l2.qvnasm", L"        [x] t2.qvnprt", L"      [x] r2.qvnasm",
                                L"        [x] t2.qvnprt"));
        EXPECT_EQ(prompt.moItem(IDC_TOTAL).moGetText(), L"Total: 7");
        User::mzClick(prompt.moItem(IDOK));
    });
    // Each file comes where the walk down the tree meets it first. r1.qvnasm is last, as
    // everything below it was already met below l1.
    EXPECT_EQ(mzNames(moLaunch({L"t0.qvnasm"}).moFiles),
              goSplit(L"t0.qvnasm l1.qvnasm t1.qvnasm l2.qvnasm t2.qvnprt r2.qvnasm r1.qvnasm", L' '));
}

// Below thirty diamonds lie two to the thirtieth paths to the last part.
TEST_F(PrintPromptTest, ADeepChainOfSharedSubAssembliesOpensQuickly)
{
    constexpr int levels = 30;
    mvPutDiamonds(levels);
    // The expected labels along the first and the last rows, worked out without walking the tree.
    // Each level adds a line for the t file with both its children and one for the l or r file
    // with its only child.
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
    // The part at the bottom has no children, so its line ends at the colon.
    for (Texts* spine : {&left, &right})
        spine->push_back(mzDiamond(L't', levels, levels) + L':');
    // The walk goes down all the l files first and meets the r files on its way back, the deepest
    // one first.
    for (int level = levels; level > 0; --level)
        files.push_back(mzDiamond(L'r', level, levels));

    // Taken before the launch, so the five seconds cover building the list as well as opening the
    // prompt.
    const auto start = std::chrono::steady_clock::now();
    moUser.mvOnNextDialog([&](Window prompt) {
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_THAT(mzSpineOf(prompt, false), ElementsAreArray(left));
        EXPECT_THAT(mzSpineOf(prompt, true), ElementsAreArray(right));
        // Three files for each of the 30 levels and the one at the top make 91.
        EXPECT_EQ(prompt.moItem(IDC_TOTAL).moGetText(), goFormat(L"Total: %d", 3 * levels + 1));
        User::mzClick(prompt.moItem(IDOK));
    });
    EXPECT_EQ(mzNames(moLaunch({mzDiamond(L't', 0, levels)}).moFiles), files);
}

// Each case lays its variables over those of a new task, opens the prompt, notes what it shows and
// cancels.
TEST_F(PrintPromptTest, ShowsWhatTheTaskLetsTheUserChoose)
{
    struct Case
    {
        host::Variables moVariables;
        Texts moShown; // among what the prompt shows
    };
    // The printers are sorted without regard to case and empty lines are dropped, so B, a and C
    // show as a|B|C. The task's printer "c" finds C in the list, while D is not in it and makes a
    // fourth entry.
    const Case cases[] = {
        // Lines end at a carriage return, a line feed or both; the task's printer is chosen, or added.
        {{{L"__printer_prseltype", 1},
          {L"__printer_prnamelist", L"B\r\n\r\na\r\nC"},
          {L"__printer_prname", L"c"}},
         {L"printers 3:a|B|C", L"printer C on on"}},
        {{{L"__printer_prseltype", L"1"}, {L"__printer_prnamelist", L"B\n\na\nC"}, {L"__printer_prname", L"c"}},
         {L"printers 3:a|B|C", L"printer C on on"}},
        {{{L"__printer_prseltype", 1}, {L"__printer_prnamelist", L"B\ra\r\rC"}, {L"__printer_prname", L"D"}},
         {L"printers 4:a|B|C|D", L"printer D on on"}},
        {{{L"__printer_prseltype", 0}, {L"__printer_prnamelist", L"Y\nX"}, {L"__printer_prname", L""}},
         {L"printers 2:X|Y", L"printer X off on"}},
        {{{L"__printer_prseltype", 1}, {L"__printer_prname", L""}}, {L"printers 0:", L"printer  on on"}},

        // A new task: a fixed printer, and everything else open.
        {{},
         {L"printers 1:Office", L"printer Office off on", L"paper A4 on", L"scale 0 off off",
          L"orientation portrait on on on", L"versions as built on on on", L"tabs 2:Files|Margins"}},

        // The printer of the paper size, which may be none.
        {{{L"__printer_prseltype", 2}, {L"__printer_defpapsize", 9}, {L"__printer_papsize_A3", L"Large"}},
         {L"printers 1:Large", L"printer Large off off", L"paper A3 on"}},
        {{{L"__printer_prseltype", 2}}, {L"printers 1:", L"printer  off off", L"paper A4 on"}},

        {{{L"__printer_usersizechange", 0}, {L"__printer_defpapsize", 11}}, {L"paper  off"}},
        {{{L"__printer_scalefit", 0}, {L"__printer_scalevalue", 150}}, {L"scale 150 on on"}},
        {{{L"__printer_scalefit", 0}, {L"__printer_userscalechange", 0}}, {L"scale 0 off off"}},
        {{{L"__printer_deforientation", 1}, {L"__printer_userorientchange", 0}},
         {L"orientation landscape hidden hidden hidden"}},

        {{{L"__printer_refversiontype", 2}}, {L"versions latest on on on"}},
        {{{L"__printer_refversiontype", 0}}, {L"versions as built hidden hidden hidden"}},
        {{{L"__printer_refversiontype", 1}}, {L"versions latest hidden hidden hidden"}},

        {{{L"__printer_margintype", 0}, {L"__printer_headertype", 2}, {L"__printer_footertype", 2}},
         {L"tabs 1:Files"}},
        {{{L"__printer_margintype", 2}, {L"__printer_headertype", 0}, {L"__printer_footertype", 1}},
         {L"tabs 2:Files|Margins"}},
    };
    for (const auto& [variables, shown] : cases)
    {
        mpInstance->moVariables = {{L"__type", 2}, {L"__printer_prname", L"Office"}};
        for (const auto& [name, value] : variables)
            mpInstance->moVariables[name] = value;
        // Filled in the dialog and compared after the launch, when the prompt is closed.
        Texts seen;
        moUser.mvOnNextDialog([&](Window prompt) {
            seen = mzShown(prompt);
            prompt.mlSend(WM_COMMAND, IDCANCEL);
        });
        EXPECT_TRUE(moLaunch().mbCancelled);
        // A case names just the lines that it is about. What else the prompt shows may differ.
        EXPECT_THAT(seen, testing::IsSupersetOf(shown)) << goEncode(shown.front());
    }
}

TEST_F(PrintPromptTest, RefusesCopiesThatAreNoneOrMoreThanANumberHolds)
{
    struct Case
    {
        // Typed as a user would, so that text which is no valid number of copies can be tried too.
        const wchar_t* mpCopies;
        const wchar_t* mpTotal; // of two files
        bool mbRefused;
    };
    // The total is the copies times two files, and 0 for copies that are refused. 2147483648 is
    // one more than an int holds. 2147483647 is valid, and its total of 4294967294 shows that the
    // product is not computed in an int.
    const Case cases[] = {
        {L"3", L"Total: 6", false},
        {L"0", L"Total: 0", true},
        {L"", L"Total: 0", true},
        {L"2147483648", L"Total: 0", true},
        {L"99999999999", L"Total: 0", true},
        {L"2147483647", L"Total: 4294967294", false},
    };
    moUser.mvOnNextDialog([&](Window prompt) {
        for (const auto& [copies, total, refused] : cases)
        {
            SCOPED_TRACE(goEncode(copies));
            User::mzType(prompt.moItem(IDC_COPIES), copies);
            EXPECT_EQ(prompt.moItem(IDC_TOTAL).moGetText(), total);
            // OK would close the prompt here and end the test early. The last case is a valid one,
            // so the OK after the loop stores its copies.
            if (!refused)
                continue;
            User::mzClick(prompt.moItem(IDOK));
            EXPECT_THAT(moUser.moTakeMessages(), ElementsAre(L"Enter number of copies to print."));
            // The user is led to the field that has to be corrected.
            EXPECT_EQ(GetFocus(), prompt.moItem(IDC_COPIES));
        }
        User::mzClick(prompt.moItem(IDOK));
    });
    EXPECT_THAT(mzNames(moLaunch().moFiles), ElementsAre(L"a.qvnasm", L"d.qvndrw"));
    EXPECT_EQ(mpInstance->moVariables[L"__printer_copycount"].miAsInt(), INT_MAX);
}

// The first OK wrote the version that was chosen then, which must not decide whether the next OK may write.
TEST_F(PrintPromptTest, AnOkAfterARefusedOneStoresTheChoicesMadeSince)
{
    moUser.mvOnNextDialog([&](Window prompt) {
        User::mzType(prompt.moItem(IDC_COPIES), L"0");
        User::mzClick(prompt.moItem(IDOK));
        EXPECT_THAT(moUser.moTakeMessages(), ElementsAre(L"Enter number of copies to print."));
        // The version and the margins were written before the copies were checked, so a refused OK
        // leaves part of the settings in the task.
        EXPECT_THAT(moStored(L"__printer_refversiontype __printer_margintype __printer_copycount"),
                    ElementsAre(L"__printer_refversiontype=0", L"__printer_margintype=0",
                                L"__printer_copycount absent"));

        // The task holds 0 by now. A prompt that opened with it would show as-built versions and
        // hide this choice, but the one that is open still has to store the 1.
        User::mzClick(prompt.moItem(IDC_LATEST_REFERENCES));
        User::mzChooseTab(prompt.moItem(IDC_PROMPT_TABS), 1);
        const Window page = mzMarginsPage(prompt);
        User::mzClick(page.moItem(IDC_MARGINS_FIXED));
        User::mzType(page.moItem(IDC_MARGIN_TOP), L"5");
        User::mzType(prompt.moItem(IDC_COPIES), L"2");
        User::mzClick(prompt.moItem(IDOK));
    });
    EXPECT_FALSE(moLaunch().mbCancelled);
    EXPECT_THAT(
        moStored(L"__printer_refversiontype __printer_margintype __printer_margintop __printer_copycount"),
        ElementsAre(L"__printer_refversiontype=1", L"__printer_margintype=2", L"__printer_margintop=5",
                    L"__printer_copycount=2"));
}

TEST_F(PrintPromptTest, ARefusedMarginChoosesItsTabAndFilesLeadsBack)
{
    moUser.mvOnNextDialog([&](Window prompt) {
        const Window tabs = prompt.moItem(IDC_PROMPT_TABS);
        User::mzChooseTab(tabs, 1);
        const Window page = mzMarginsPage(prompt);
        // Makes the top margin something that OK has to write. Then the files are chosen again, so
        // that only the failed write can lead back to the margins.
        User::mzClick(page.moItem(IDC_MARGINS_FIXED));
        User::mzChooseTab(tabs, 0);
        {
            const auto failing = goFailCalls(L"Task.SetValue", E_FAIL, L"__printer_margintop");
            User::mzClick(prompt.moItem(IDOK));
        }
        EXPECT_THAT(moUser.moTakeMessages(), ElementsAre(L"An unspecified error occurred."));
        EXPECT_EQ(TabControl(tabs).miSelection(), 1);
        EXPECT_TRUE(page.mbIsShown());
        // IsWindowVisible also counts the windows that the tree lies in, so it notices when the
        // control hides the tree's parent and not the tree.
        EXPECT_FALSE(IsWindowVisible(mzTree(prompt)));

        User::mzChooseTab(tabs, 0);
        EXPECT_FALSE(page.mbIsShown());
        EXPECT_TRUE(IsWindowVisible(mzTree(prompt)));
        prompt.mlSend(WM_COMMAND, IDCANCEL);
    });
    EXPECT_TRUE(moLaunch().mbCancelled);
}

// The records give the version that the listing attached: the one that was built with, or the latest.
TEST_F(PrintPromptTest, ThePrintedFilesKeepTheVersionsOfTheirListing)
{
    // The launched a.qvnasm still has one version, while s.qvnasm has had its second since the
    // constructor.
    moStore.moPutFile(L"p.qvnprt", ""); // version 2, which neither assembly was built with
    mpInstance->moVariables.insert({{L"__printer_showprintdlg", false}, {L"__printer_autoselectrefstype", 2}});
    for (const auto& [versions, printed] :
         {std::pair{0, L"a.qvnasm@1 p.qvnprt@1 s.qvnasm@1"}, {1, L"a.qvnasm@1 p.qvnprt@2 s.qvnasm@2"}})
    {
        // 0 takes the versions that were built with, p@1 and s@1, and 1 the latest, p@2 and s@2.
        mpInstance->moVariables[L"__printer_refversiontype"] = versions;
        Texts records;
        for (const host::Selection& file : moLaunch().moFiles)
            records.push_back(goFileNameOf(file.moPath) + L'@' + std::to_wstring(file.miVersion));
        EXPECT_EQ(records, goSplit(printed, L' '));
    }
}

// The run finds each file by its record, as the vault would name it.
TEST_F(PrintPromptTest, EachPrintedFileIsRecordedWithItsOwnIdAndFolder)
{
    moStore.moCreateFolder(L"Sub");
    moStore.moPutFile(LR"(Sub\n.qvnprt)", "");
    mpInstance->moVariables.insert({{L"__printer_showprintdlg", false}, {L"__printer_autoselectrefstype", 2}});
    // The path, the id and the folder together, so that a file with the id of another, or with the
    // folder of the file that brought it, is noticed.
    const auto describe = [](const host::Selection& file) {
        return goFormat(L"%s id %d in %d", file.moPath, file.miID, file.miFolderID);
    };
    // The vault is asked for each file by its path, which gives the record to expect independently
    // of the listing. The order is that of the walk: the drawing, its assembly, what that refers
    // to, and last the file of the launched folder.
    Texts expected;
    for (const wchar_t* path : {L"d.qvndrw", L"a.qvnasm", L"p.qvnprt", L"s.qvnasm", LR"(Sub\n.qvnprt)"})
        expected.push_back(describe(mpVault->moSelect(path)));
    Texts printed;
    for (const host::Selection& file : moLaunch({L"d.qvndrw", L"Sub"}).moFiles)
        printed.push_back(describe(file));
    EXPECT_EQ(printed, expected);
}

TEST_F(PrintPromptTest, TheChosenOrientationIsStored)
{
    // The stored orientation, the button to click, or 0 for none, and the orientation expected.
    // Without a click the stored one has to come through the OK unchanged, and each button has to
    // replace the other's value.
    for (const auto& [stored, click, expected] :
         {std::tuple{0, 0, 0}, {1, 0, 1}, {0, IDC_LANDSCAPE, 1}, {1, IDC_PORTRAIT, 0}})
    {
        mpInstance->moVariables[L"__printer_deforientation"] = stored;
        moUser.mvOnNextDialog([&, click = click](Window prompt) {
            if (click)
                User::mzClick(prompt.moItem(click));
            User::mzClick(prompt.moItem(IDOK));
        });
        EXPECT_FALSE(moLaunch().mbCancelled);
        EXPECT_EQ(mpInstance->moVariables[L"__printer_deforientation"].miAsInt(), expected)
            << stored << " " << click;
    }
}

// The tab shows only what the task leaves to the user, starts with the printer's margins and without header and
// footer, and stores what it shows.
TEST_F(PrintPromptTest, TheMarginsTabStoresWhatItShows)
{
    // More lines than a section shows, typed as the user types them.
    const std::wstring longText =
        L"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8 with a line longer than the section is wide";
    struct Case
    {
        // The variables are set first, moShown is compared before moWork runs, and moStored after
        // the OK. The work may be empty, which stores the tab untouched.
        host::Variables moVariables;
        std::function<void(Window page)> moWork;
        Texts moShown;
        Texts moStored;
    };
    // The first case reads a margin from an int, a float and a text, and a margin that is not
    // there shows empty. The second shows 12.5 as 12 and -3 as empty. In the third the task fixes
    // the margins and leaves out the footer, so the header moves up and no margin is stored.
    const Case cases[] = {
        {{{L"__printer_margintop", 10},
          {L"__printer_marginbottom", 10.0f},
          {L"__printer_marginleft", L"15"},
          {L"__printer_headerleft", L"Kept"}},
         {},
         {L"margins 10 10 15 ", L"header Kept||", L"printer's margins", L"groups on on on"},
         {L"__printer_margintype=0", L"__printer_headertype=0", L"__printer_footertype=0",
          L"__printer_margintop=10", L"__printer_headerleft=\"Kept\""}},
        {{{L"__printer_margintop", 12.5}, {L"__printer_marginright", -3}},
         [&](Window page) {
             // The margin edits are disabled until this is chosen. The negative margin and the one
             // too large for an int are both stored as 0.
             User::mzClick(page.moItem(IDC_MARGINS_FIXED));
             page.moItem(IDC_MARGIN_BOTTOM).mvSetText(L"-5"); // as a paste leaves it
             User::mzType(page.moItem(IDC_MARGIN_LEFT), L"99999999999");
             User::mzClick(page.moItem(IDC_FOOTER_USE));
             User::mzType(page.moItem(IDC_FOOTER_CENTER), longText);
         },
         {L"margins 12   ", L"printer's margins"},
         {L"__printer_margintype=2", L"__printer_margintop=12", L"__printer_marginbottom=0",
          L"__printer_marginleft=0", L"__printer_marginright=0", L"__printer_headertype=0",
          L"__printer_footertype=2", L"__printer_footerleft=\"\"",
          L"__printer_footercenter=\"" + longText + L'"', L"__printer_footerright=\"\""}},
        {{{L"__printer_margintype", 2}, {L"__printer_footertype", 0}, {L"__printer_headerright", L"Page"}},
         [&](Window page) {
             // Enables the three texts of the header. The right one still shows "Page" from the
             // task and is stored with the others.
             User::mzClick(page.moItem(IDC_HEADER_USE));
             User::mzType(page.moItem(IDC_HEADER_LEFT), longText);
         },
         {L"groups hidden on hidden", L"header box at the top"},
         {L"__printer_margintype=2", L"__printer_headertype=2", L"__printer_footertype=0",
          L"__printer_headerleft=\"" + longText + L'"', L"__printer_headercenter=\"\"",
          L"__printer_headerright=\"Page\"", L"__printer_margintop absent"}},
    };
    for (const auto& [variables, work, shown, stored] : cases)
    {
        mpInstance->moVariables = {{L"__type", 2}, {L"__printer_prname", L"Office"}};
        for (const auto& [name, value] : variables)
            mpInstance->moVariables[name] = value;
        moUser.mvOnNextDialog([&](Window prompt) {
            User::mzChooseTab(prompt.moItem(IDC_PROMPT_TABS), 1);
            const Window page = mzMarginsPage(prompt);
            // The separator also follows an empty text, so the places stay clear: "margins 12   "
            // is a top margin of 12 and three empty ones.
            const auto texts = [&](std::initializer_list<int> ids, const wchar_t* between) {
                std::wstring joined;
                for (const int id : ids)
                    joined +=
                        (joined.empty() && id == *ids.begin() ? L"" : between) + page.moItem(id).moGetText();
                return joined;
            };
            const Texts seen = {
                L"margins " +
                    texts({IDC_MARGIN_TOP, IDC_MARGIN_BOTTOM, IDC_MARGIN_LEFT, IDC_MARGIN_RIGHT}, L" "),
                L"header " + texts({IDC_HEADER_LEFT, IDC_HEADER_CENTER, IDC_HEADER_RIGHT}, L"|"),
                User::mzIsChecked(page.moItem(IDC_PRINTER_MARGINS)) ? L"printer's margins" : L"custom margins",
                L"groups " + mzStates(page, {IDC_MARGINS_BOX, IDC_HEADER_BOX, IDC_FOOTER_BOX}),
                page.moItem(IDC_HEADER_BOX).moGetBounds().top == page.moItem(IDC_MARGINS_BOX).moGetBounds().top
                    ? L"header box at the top"
                    : L"header box below the margins",
            };
            EXPECT_THAT(seen, testing::IsSupersetOf(shown));
            // Header and margins both start unused here, even where the task fixes the margins, so
            // their edits are off until the work turns them on.
            EXPECT_FALSE(page.moItem(IDC_HEADER_LEFT).mbIsEnabled());
            EXPECT_FALSE(page.moItem(IDC_MARGIN_TOP).mbIsEnabled());
            if (work)
                work(page);
            // The first case types nothing, and the other two fill one edit each, so an edit
            // without the long text is passed over.
            for (const int id : {IDC_HEADER_LEFT, IDC_FOOTER_CENTER})
            {
                // What was typed beyond the box is there, and scrolled into view.
                if (page.moItem(id).moGetText() == longText)
                {
                    EXPECT_GT(page.moItem(id).mlSend(EM_GETFIRSTVISIBLELINE), 0);
                }
            }
            User::mzClick(prompt.moItem(IDOK));
        });
        EXPECT_FALSE(moLaunch().mbCancelled);
        std::wstring names;
        // Cuts each expected line at its "=" or at the blank before "absent", which leaves the
        // name to look up.
        for (const std::wstring& line : stored)
            names += line.substr(0, line.find_first_of(L"= ")) + L' ';
        EXPECT_THAT(moStored(names), ElementsAreArray(stored));
    }
}

// The labels and edits of each group spread over their box as it grows, the footer's down with it too.
TEST_F(PrintPromptTest, TheMarginsTabsEditsFollowTheirBoxes)
{
    struct Row
    {
        // For the margins the row ends with the unit behind the last edit, for the header and the
        // footer with the last edit itself.
        int miBox;
        std::vector<std::pair<int, int>> moColumns; // label and edit
        int miLast;                                 // the control that ends the row
    };
    const Row rows[] = {
        {IDC_MARGINS_BOX,
         {{IDC_MARGIN_TOP_LABEL, IDC_MARGIN_TOP},
          {IDC_MARGIN_BOTTOM_LABEL, IDC_MARGIN_BOTTOM},
          {IDC_MARGIN_LEFT_LABEL, IDC_MARGIN_LEFT},
          {IDC_MARGIN_RIGHT_LABEL, IDC_MARGIN_RIGHT}},
         IDC_MARGIN_RIGHT_UNIT},
        {IDC_HEADER_BOX,
         {{IDC_HEADER_LEFT_LABEL, IDC_HEADER_LEFT},
          {IDC_HEADER_CENTER_LABEL, IDC_HEADER_CENTER},
          {IDC_HEADER_RIGHT_LABEL, IDC_HEADER_RIGHT}},
         IDC_HEADER_RIGHT},
        {IDC_FOOTER_BOX,
         {{IDC_FOOTER_LEFT_LABEL, IDC_FOOTER_LEFT},
          {IDC_FOOTER_CENTER_LABEL, IDC_FOOTER_CENTER},
          {IDC_FOOTER_RIGHT_LABEL, IDC_FOOTER_RIGHT}},
         IDC_FOOTER_RIGHT},
    };
    moUser.mvOnNextDialog([&](Window prompt) {
        User::mzChooseTab(prompt.moItem(IDC_PROMPT_TABS), 1);
        const Window page = mzMarginsPage(prompt);
        const auto bounds = [&](int id) { return page.moItem(id).moGetBounds(); };
        std::map<int, RECT> before;
        for (const Row& row : rows)
        {
            // The ids recorded here are the ones looked up after the growth. Any other would give
            // an empty rectangle, as the map adds what it doesn't find.
            for (const int id : {row.miBox, row.miLast, row.moColumns.front().second})
                before[id] = bounds(id);
        }

        prompt.mvGrowBy(200, 200);
        for (const auto& [box, columns, last] : rows)
        {
            SCOPED_TRACE(box);
            // The space between the last control and the right edge of the box must stay, so the
            // row widens along with the box. Two pixels are allowed for the rounding when the
            // width is shared out among the columns.
            EXPECT_NEAR(bounds(box).right - bounds(last).right, before[box].right - before[last].right, 2);
            EXPECT_NEAR(bounds(columns.front().second).left - bounds(box).left,
                        before[columns.front().second].left - before[box].left, 2);
            // Vertically nothing is shared out, so this distance has to stay exact.
            EXPECT_EQ(bounds(box).bottom - bounds(last).bottom, before[box].bottom - before[last].bottom);
            for (size_t column = 0; column < columns.size(); ++column)
            {
                const auto [label, edit] = columns[column];
                EXPECT_EQ(bounds(label).left, bounds(edit).left);
                if (column > 0)
                {
                    // The columns keep their order and don't touch, however the new width is
                    // divided.
                    EXPECT_LT(bounds(columns[column - 1].second).right, bounds(edit).left);
                }
            }
        }
        prompt.mlSend(WM_COMMAND, IDCANCEL);
    });
    EXPECT_TRUE(moLaunch().mbCancelled);
}

// The buttons reach into the tab control's edge; at every size they are whole, and every point of them is
// theirs.
TEST_F(PrintPromptTest, TheVersionButtonsLieAboveTheTabsAtEverySize)
{
    moUser.mvOnNextDialog([&](Window prompt) {
        const RECT start = prompt.moGetBounds();
        // A size of 1 by 1 is less than the prompt allows and so gives its smallest size. The
        // first size and a larger one follow.
        for (const auto& [width, height] : {std::pair{1, 1},
                                            {giWidth(start), giHeight(start)},
                                            {giWidth(start) + 300, giHeight(start) + 200}})
        {
            prompt.mvResize(width, height);
            const RECT client = prompt.moGetClientRect();
            for (const int id : {IDC_AS_BUILT_REFERENCES, IDC_LATEST_REFERENCES})
            {
                const RECT button = prompt.moItem(id).moGetBounds();
                // The right and bottom edges of a rectangle lie just outside it, so the last pixel
                // of the button is one less.
                for (const POINT point :
                     {POINT{button.left, button.top}, POINT{button.right - 1, button.top},
                      POINT{button.left, button.bottom - 1}, POINT{button.right - 1, button.bottom - 1}})
                {
                    EXPECT_TRUE(PtInRect(&client, point)) << width;
                    // Gives the topmost child at the point. If the tab control lay above the
                    // button where the two overlap, it would be found in its place.
                    EXPECT_EQ(ChildWindowFromPointEx(prompt, point, CWP_SKIPINVISIBLE), prompt.moItem(id))
                        << width << ": " << id;
                }
            }
        }
        prompt.mlSend(WM_COMMAND, IDCANCEL);
    });
    EXPECT_TRUE(moLaunch().mbCancelled);
}

// The tree and the margins page cover the tab control's display area, and the grip keeps its size in the
// bottom right corner, at the smallest size, at the first and at larger ones, in either direction.
TEST_F(PrintPromptTest, TheTreeTheMarginsAndTheGripFollowThePromptAtEverySize)
{
    const auto place = [](const RECT& bounds) {
        return goFormat(L"%d,%d %dx%d", bounds.left, bounds.top, giWidth(bounds), giHeight(bounds));
    };
    moUser.mvOnNextDialog([&](Window prompt) {
        const Window tabs = prompt.moItem(IDC_PROMPT_TABS);
        const Window grip = mzGripOf(prompt);
        const RECT start = prompt.moGetBounds();
        const RECT startGrip = grip.moGetBounds();
        // The first size comes last, after the smallest and the larger ones, so an error that adds
        // up from one resize to the next would show. The growth of 1 and 7 catches rounding that
        // round numbers would hide.
        for (const auto& [width, height] : {std::pair{1, 1},
                                            {giWidth(start) + 300, giHeight(start) + 200},
                                            {giWidth(start) + 1, giHeight(start) + 7},
                                            {giWidth(start), giHeight(start)}})
        {
            SCOPED_TRACE(width);
            prompt.mvResize(width, height);
            // The message turns the client area of the tab control into the part below its tabs,
            // in the control's own coordinates. The window around the tree is a child of the
            // control and is compared in these.
            RECT area = tabs.moGetClientRect();
            tabs.mlSend(TCM_ADJUSTRECT, FALSE, &area);
            EXPECT_EQ(place(Window(GetParent(mzTree(prompt))).moGetBounds()), place(area));
            // The margins page is a child of the prompt, so the area is moved to the prompt's
            // coordinates first, as the two corner points of the rectangle.
            MapWindowPoints(tabs, prompt, reinterpret_cast<POINT*>(&area), 2);
            EXPECT_EQ(place(mzMarginsPage(prompt).moGetBounds()), place(area));

            const RECT client = prompt.moGetClientRect();
            // Worked out from the corner and the size at the start, so a grip that was scaled
            // along with the prompt fails as well.
            EXPECT_EQ(place(grip.moGetBounds()),
                      place({client.right - giWidth(startGrip), client.bottom - giHeight(startGrip),
                             client.right, client.bottom}));
        }
        prompt.mlSend(WM_COMMAND, IDCANCEL);
    });
    EXPECT_TRUE(moLaunch().mbCancelled);
}

// Dragging the grip with the mouse sizes the prompt from its bottom right corner, and what lies on the prompt
// follows as it follows the frame.
TEST_F(PrintPromptTest, DraggingTheGripSizesThePrompt)
{
    moUser.mvOnNextDialog([&](Window prompt) {
        // How far the control's top left lies from the bottom right of the prompt's client area. A
        // control that moves with that corner and keeps its size keeps this pair.
        const auto fromCorner = [&](int id) {
            const RECT bounds = prompt.moItem(id).moGetBounds();
            const RECT client = prompt.moGetClientRect();
            return std::pair{client.right - bounds.left, client.bottom - bounds.top};
        };
        const Window grip = mzGripOf(prompt);
        const RECT start = prompt.moGetBounds();
        const auto button = fromCorner(IDOK);
        const int tabs = giWidth(prompt.moItem(IDC_PROMPT_TABS).moGetBounds());

        RECT onScreen{};
        // The mouse works in screen coordinates, while moGetBounds gives the grip's place on the
        // prompt.
        GetWindowRect(grip, &onScreen);
        const POINT from{(onScreen.left + onScreen.right) / 2, (onScreen.top + onScreen.bottom) / 2};
        // Two different amounts, so that a mix-up of width and height would show.
        constexpr std::pair growth{90, 60};
        mzDrag(prompt, from, {from.x + growth.first, from.y + growth.second});

        const RECT end = prompt.moGetBounds();
        // Only the bottom right corner may follow the mouse. If the top left moved too, the prompt
        // would have been dragged and not sized.
        EXPECT_EQ(std::pair(end.left, end.top), std::pair(start.left, start.top));
        EXPECT_EQ(std::pair(giWidth(end), giHeight(end)),
                  std::pair(giWidth(start) + growth.first, giHeight(start) + growth.second));
        // The OK button has moved with the corner, while the tab control below has taken up the
        // whole growth in width.
        EXPECT_EQ(fromCorner(IDOK), button);
        EXPECT_EQ(giWidth(prompt.moItem(IDC_PROMPT_TABS).moGetBounds()), tabs + growth.first);
        const RECT client = prompt.moGetClientRect();
        EXPECT_EQ(std::pair(grip.moGetBounds().right, grip.moGetBounds().bottom),
                  std::pair(client.right, client.bottom));
        prompt.mlSend(WM_COMMAND, IDCANCEL);
    });
    EXPECT_TRUE(moLaunch().mbCancelled);
}
