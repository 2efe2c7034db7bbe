/*
 * Drives the print task's setup dialog through simulated user input and checks what ends up in the
 * task's variables and menu commands. Each test seeds `moVariables`, opens the dialog with
 * `moOpen`, optionally shows and edits pages, then presses OK or Cancel. The variables are both
 * the source the pages load from and the target they store to, so a test can open the dialog again
 * to check that its own output loads back. Failure tests cover refused input, failed loads and
 * failed stores, which leave different amounts of data behind.
 */
#include "tests/journeys/SetupFixture.h"

class PrintSetupTest : public SetupTest
{
protected:
    // The type is seeded before each test body runs, so a test that replaces the whole map has to
    // put this entry back.
    PrintSetupTest() { moVariables[L"__type"] = 2; }

    // These titles serve both as the expected page names and as the keys passed to `moShowPage`,
    // so they must match the dialog's text exactly.
    static constexpr wchar_t moPrinter[] = L"Printer";
    static constexpr wchar_t moPaper[] = L"Paper Size, Scale and Orientation";
    static constexpr wchar_t moMargins[] = L"Margins";
    static constexpr wchar_t moFiles[] = L"Files";
};

TEST_F(PrintSetupTest, ANewPrintTaskStoresEveryDefault)
{
    auto dialog = moOpen();
    Texts names;
    for (const auto& page : dialog.moGetPages())
        names.push_back(page.moName);
    // `ElementsAre` also fixes the order of the pages, not just their presence.
    EXPECT_THAT(names, ElementsAre(L"Menu Command", moPrinter, moPaper, moMargins, moFiles));

    const Window printer = dialog.moShowPage(moPrinter);
    // Each row reads as paper, a bar, then printer, so "A|" is a paper with no printer assigned.
    // Row positions matter elsewhere: Default is row 10, counted from zero.
    EXPECT_THAT(
        User::mzRowsOf(printer.moItem(IDC_PAPER_PRINTERS)),
        ElementsAre(L"A|", L"B|", L"C|", L"D|", L"E|", L"A0|", L"A1|", L"A2|", L"A3|", L"A4|", L"Default|"));
    const Window paper = dialog.moShowPage(moPaper);
    // `UpdateWindow` delivers a pending paint at once instead of leaving it in the queue, so the
    // enabled states below are read after the page has painted.
    UpdateWindow(paper);
    EXPECT_FALSE(paper.moItem(IDC_SCALE).mbIsEnabled());
    EXPECT_FALSE(paper.moItem(IDC_SCALE_ALLOW).mbIsEnabled());
    dialog.mvPressOk();

    // The whole map is compared in any order, so an extra or missing variable fails the test. The
    // expected text is split at spaces: every literal but the last needs its trailing space to
    // keep neighbouring entries apart, and no expected value may itself contain a space.
    EXPECT_THAT(
        mzDescribe(moVariables),
        testing::UnorderedElementsAreArray(goSplit(
            LR"(__type=2 __menucmd_display=true __printer_prseltype=0 __printer_prname="" __printer_prnamelist="" )"
            LR"(__printer_papsize_A="" __printer_papsize_B="" __printer_papsize_C="" __printer_papsize_D="" )"
            LR"(__printer_papsize_E="" __printer_papsize_A0="" __printer_papsize_A1="" __printer_papsize_A2="" )"
            LR"(__printer_papsize_A3="" __printer_papsize_A4="" __printer_papsize_DEF="" )"
            LR"(__printer_usedrwnfo=true __printer_defpapsize=10 __printer_usersizechange=true )"
            LR"(__printer_deforientation=1 __printer_userorientchange=true __printer_scalefit=true )"
            LR"(__printer_scalevalue=100 __printer_userscalechange=true )"
            LR"(__printer_margintype=1 __printer_headertype=1 __printer_footertype=1 __printer_margintop=0.0f )"
            LR"(__printer_marginbottom=0.0f __printer_marginleft=0.0f __printer_marginright=0.0f )"
            LR"(__printer_headerleft="" __printer_headercenter="" __printer_headerright="" )"
            LR"(__printer_footerleft="" __printer_footercenter="" __printer_footerright="" )"
            LR"(__printer_showprintdlg=true __printer_autoselectrefstype=1 __printer_refversiontype=2 )"
            LR"(ErrorLogPath="\Logs\Task")",
            L' ')));
    EXPECT_THAT(mpTask->moMenuCommands,
                ElementsAre(host::TaskProperties::MenuCommand{2, L"Print Files", 0x4001,
                                                              L"Prints selected documents with Qorvane"}));
}

TEST_F(PrintSetupTest, ChangedSettingsLoadAndStoreUnchanged)
{
    // Most values differ from the defaults, so a page that ignored its input would be noticed. The
    // paper size 11 is one past the last list row, 10, and is expected to come back as 10.
    moVariables.insert({{L"__printer_prseltype", 2},
                        {L"__printer_papsize_A3", L"Large"},
                        {L"__printer_defpapsize", 11},
                        {L"__printer_scalefit", false},
                        {L"__printer_scalevalue", 1500},
                        {L"__printer_margintype", 2},
                        {L"__printer_margintop", 12.5f},
                        {L"__printer_headerleft", L"one\r\ntwo"},
                        {L"__printer_autoselectrefstype", 3},
                        {L"__printer_refversiontype", 0},
                        {L"ErrorLogPath", LR"(\Elsewhere\)"}});
    // OK is pressed without the test showing any page, so values must survive even on pages the
    // user never visits.
    moOpen().mvPressOk();
    mvExpectStored(LR"(__printer_papsize_A3="Large" __printer_defpapsize=10 __printer_scalevalue=1500 )"
                   LR"(__printer_margintop=12.5f __printer_autoselectrefstype=3 ErrorLogPath="\Elsewhere\")");

    // The snapshot is taken after the first store, when corrections such as 11 to 10 have already
    // been made. From here a second load and store must change nothing.
    const Texts before = mzDescribe(moVariables);
    auto dialog = moOpen();
    const Window paper = dialog.moShowPage(moPaper);
    UpdateWindow(paper);
    EXPECT_TRUE(paper.moItem(IDC_SCALE).mbIsEnabled());
    const Window margins = dialog.moShowPage(moMargins);
    EXPECT_EQ(margins.moItem(IDC_MARGIN_TOP).moGetText(), L"12.5");
    EXPECT_TRUE(margins.moItem(IDC_MARGIN_TOP).mbIsEnabled());
    dialog.mvPressOk();
    EXPECT_EQ(mzDescribe(moVariables), before);
}

TEST_F(PrintSetupTest, APageThatRefusesItsInputIsShownAgainAndNothingIsStored)
{
    // `std::tuple` deduces pointers from the string arrays, which gives both cases one type
    // despite their different lengths; the braced list needs that.
    for (const auto& [page, edit, text, message] :
         {std::tuple{moPaper, IDC_SCALE, L"", L"Please enter an integer."},
          {moMargins, IDC_MARGIN_LEFT, L"wide", L"Please enter a number."}})
    {
        auto dialog = moOpen();
        const Window shown = dialog.moShowPage(page);
        // The fixed option is chosen before typing because the scale box starts out disabled with
        // the default settings.
        if (edit == IDC_MARGIN_LEFT)
            User::mzClick(shown.moItem(IDC_MARGINS_FIXED));
        else
            User::mzClick(shown.moItem(IDC_SCALE_FIXED));
        User::mzType(shown.moItem(edit), text);
        // Moving to another page first means OK is pressed while the faulty page is not the one
        // selected; the dialog must then bring that page back.
        dialog.moShowPage(moFiles);
        dialog.mvPressOk();
        EXPECT_TRUE(dialog.mbIsOpen());
        EXPECT_TRUE(shown.mbIsShown());
        EXPECT_THAT(moUser.moTakeMessages(), ElementsAre(message));
        // This variable belongs to the printer settings, which precede both faulty pages, so its
        // absence shows that input is checked on later pages before earlier ones are stored.
        EXPECT_FALSE(moVariables.contains(L"__printer_prseltype"));
        EXPECT_THAT(mpTask->moMenuCommands, SizeIs(1));
        dialog.mvPressCancel();
    }
}

TEST_F(PrintSetupTest, APageThatCouldNotBeLoadedOverwritesNothing)
{
    // Every value here differs from the default a new task would get, so a page falling back to
    // defaults after a failed load would visibly overwrite something.
    moVariables.insert({{L"__printer_prseltype", 1},
                        {L"__printer_prname", L"Office"},
                        {L"__printer_papsize_A4", L"Large"},
                        {L"__printer_defpapsize", 3},
                        {L"__printer_scalefit", false},
                        {L"__printer_margintype", 2},
                        {L"__printer_marginleft", 7.5f},
                        {L"__printer_footerright", L"page"},
                        {L"__printer_showprintdlg", false},
                        {L"__printer_refversiontype", 1},
                        {L"ErrorLogPath", L"Elsewhere"}});
    mvExpectEachFailedLoadStoresNothing();
}

TEST_F(PrintSetupTest, AFailedStoreStopsThePagesAfterItAndIsReportedAfterTheMenuCommandIsWritten)
{
    // Each case names the variable whose store fails, one written just before it and one that
    // would follow. For `__printer_scalefit`, the orientation flag must be present and the scale
    // value absent.
    for (const auto& [failing, before, after] :
         {std::tuple{L"__printer_prname", L"__printer_prseltype", L"__printer_prnamelist"},
          {L"__printer_scalefit", L"__printer_userorientchange", L"__printer_scalevalue"},
          {L"__printer_marginleft", L"__printer_marginbottom", L"__printer_marginright"}})
    {
        // Both the map and the commands are reset because an earlier round's leftovers would
        // satisfy or break the checks below.
        moVariables = {{L"__type", 2}};
        mpTask->moMenuCommands.clear();
        const auto failure = goFailCalls(L"Task.SetValue", E_FAIL, failing);
        auto dialog = moOpen();
        dialog.mvPressOk();
        EXPECT_EQ(dialog.mlResult, E_FAIL) << goEncode(failing);
        // The list was emptied above, so this one entry was written during this round even though
        // the dialog returns `E_FAIL`.
        EXPECT_THAT(mpTask->moMenuCommands, SizeIs(1));
        EXPECT_TRUE(moVariables.contains(before)) << goEncode(before);
        // `__printer_showprintdlg` stands for the pages after the failing one, so a store that
        // skipped only the rest of its own page would be caught.
        for (const wchar_t* unwritten : {failing, after, L"__printer_showprintdlg"})
            EXPECT_FALSE(moVariables.contains(unwritten)) << goEncode(unwritten);
    }
}

TEST_F(PrintSetupTest, PrintersAreEditedInPlaceRowByRow)
{
    auto dialog = moOpen();
    const Window page = dialog.moShowPage(moPrinter);
    User::mzClick(page.moItem(IDC_PRINTER_BY_PAPER));
    const Window list = page.moItem(IDC_PAPER_PRINTERS);
    // Draining the queue lets posted messages take effect before the test looks for the editor;
    // without it a check could see the state from before the click or key press.
    const auto settle = [] {
        for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);)
            DispatchMessageW(&message);
    };
    // The editor is looked up afresh on each call, since it comes and goes as cells are entered
    // and left and a kept handle could be stale.
    const auto editor = [&] { return Window(list.moItem(IDC_PAPER_PRINTER_EDIT)); };

    User::mzClickCell(list, 0, 1);
    settle();
    ASSERT_TRUE(editor());
    // The buffer starts with other text so that an unanswered message cannot pass. The size 5
    // includes the terminator, leaving room for four characters, hence "Focu".
    wchar_t name[16] = L"untouched";
    editor().mlSend(RegisterWindowMessageW(L"WM_GET_HWNDCLASSNAME"), name, 5);
    EXPECT_STREQ(name, L"Focu");
    User::mzType(editor(), L"Large");
    User::mzPress(page, VK_TAB); // on to B
    settle();
    User::mzType(editor(), L"Gone");
    // Escape discards the text and closes the editor, so row B stays empty, while the "Large"
    // already confirmed with Tab in row A is kept.
    User::mzPress(page, VK_ESCAPE);
    settle();
    EXPECT_FALSE(editor());

    User::mzClickCell(list, 10, 1); // Default
    settle();
    User::mzType(editor(), L"Office");
    User::mzPress(page, VK_TAB); // past the last row
    settle();
    EXPECT_FALSE(editor());
    EXPECT_THAT(User::mzRowsOf(list), testing::AllOf(testing::Contains(L"A|Large"), testing::Contains(L"B|"),
                                                     testing::Contains(L"Default|Office")));
    // Switching back to the fixed printer stores selection type 0, yet the printers entered per
    // paper must still be stored rather than dropped.
    User::mzClick(page.moItem(IDC_PRINTER_FIXED));
    dialog.mvPressOk();
    mvExpectStored(LR"(__printer_prseltype=0 __printer_papsize_A="Large" __printer_papsize_B="" )"
                   LR"(__printer_papsize_DEF="Office")");
}

TEST_F(PrintSetupTest, HeaderAndFooterSectionsTakeMoreLinesThanTheyShow)
{
    // This array and `names` are matched by index, so a section and its variable must keep the
    // same position in both.
    const int sections[] = {IDC_HEADER_LEFT, IDC_HEADER_CENTER, IDC_HEADER_RIGHT,
                            IDC_FOOTER_LEFT, IDC_FOOTER_CENTER, IDC_FOOTER_RIGHT};
    const wchar_t* names[] = {L"__printer_headerleft", L"__printer_headercenter", L"__printer_headerright",
                              L"__printer_footerleft", L"__printer_footercenter", L"__printer_footerright"};
    // Builds eight lines: a long first one and then "1" to "7". Starting with the control's id
    // makes each text unique, so sections stored under each other's variables would be detected.
    const auto text = [](int section) {
        std::wstring lines = std::to_wstring(section) + L" is a line longer than its box is wide";
        for (int line = 1; line < 8; ++line)
            lines += L"\r\n" + std::to_wstring(line);
        return lines;
    };
    mvEdit(moMargins, [&](Window page) {
        User::mzClick(page.moItem(IDC_HEADER_FIXED));
        User::mzClick(page.moItem(IDC_FOOTER_FIXED));
        for (const int section : sections)
        {
            User::mzType(page.moItem(section), text(section));
            // A first visible line above zero means the box has scrolled, which shows that it
            // accepted more lines than fit.
            EXPECT_GT(page.moItem(section).mlSend(EM_GETFIRSTVISIBLELINE), 0) << section;
        }
    });
    // The comparison is made after `mvEdit` returns and covers the full text, including the `\r\n`
    // breaks.
    for (size_t section = 0; section < std::size(sections); ++section)
        EXPECT_EQ(moVariables[names[section]].moAsText(), text(sections[section])) << goEncode(names[section]);
}
