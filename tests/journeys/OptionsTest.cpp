/*
 * Works in the option dialogs of the export formats as a user would and checks which variables of
 * the task come out. A test fills moVariables, then has mvInOptions open the dialog of one format,
 * run a callback in it and end it with a button. The results are compared with mvExpectStored
 * afterwards. The variables live through the whole test, so a dialog starts from what the one
 * before it stored. Messages gather in moUser until moTakeMessages takes them, which is why the
 * tests compare them right after the step that raises them.
 */
#include "tests/journeys/SetupFixture.h"

class OptionsTest : public SetupTest
{
protected:
    // Works in the option dialog of a format and presses OK, or the given button; with none, the work closes
    // it. The page is cancelled.
    void mvInOptions(int format, const std::function<void(Window)>& work, int button = IDOK)
    {
        // Set before the page opens, as the format decides which option dialog the button on the
        // page leads to.
        moVariables[L"FileFormat"] = format;
        // Registered before the click that opens the dialog. It refers to the parameters of this
        // method, so the dialog has to open and end within that click.
        moUser.mvOnNextDialog([&](Window frame) {
            work(mzPanelOf(frame));
            // With 0 the work itself must have ended the dialog, as the Alt+V test does with Enter
            // or Escape.
            if (button)
                User::mzClick(frame.moItem(button));
            // A refused OK, or work that closed nothing, leaves the dialog open. It is reported
            // and closed, so that the test can go on to its other checks.
            if (frame.mbIsShown())
            {
                ADD_FAILURE() << "The dialog stayed open.";
                frame.mlSend(WM_CLOSE);
            }
        });
        // The tests find the options in moVariables although this page is cancelled, so the OK of
        // the option dialog has to store them by itself.
        User::mzClick(moOpen().moShowPage(moConversion).moItem(IDC_FORMAT_OPTIONS));
    }

    // Presses OK and expects the dialog to stay, exactly one message that begins with the given
    // text, and no change to the variables. The options are a panel within the dialog, so OK is
    // looked up on their parent.
    void mvExpectRefusal(Window options, const std::wstring& start)
    {
        // Compared as text before and after, so a refusal that comes only after some options were
        // written fails too.
        const Texts before = mzDescribe(moVariables);
        User::mzClick(options.moParent().moItem(IDOK));
        EXPECT_TRUE(options.moParent().mbIsShown());
        EXPECT_THAT(moUser.moTakeMessages(), ElementsAre(testing::StartsWith(start)));
        EXPECT_EQ(mzDescribe(moVariables), before);
    }

    // Sends what an up-down control tells its parent before it moves, and gives back the text of
    // the edit afterwards. In the tests a negative change raises the value and a positive one
    // lowers it. The position is passed as 0, so the result has to come from the edit.
    static std::wstring mzStep(Window options, int spin, int edit, int change)
    {
        NMUPDOWN step{{options.moItem(spin), static_cast<UINT_PTR>(spin), UDN_DELTAPOS}, 0, change};
        options.mlSend(WM_NOTIFY, spin, &step);
        return options.moItem(edit).moGetText();
    }

    // Alt and a letter as the keyboard gives them, through the dialog manager to the window with the focus.
    static void mzPressWithAlt(Window dialog, wchar_t letter)
    {
        // Builds the lParam of a key message: a repeat count of 1 in the low word, the scan code
        // from bit 16 and the KF_ flags in the high word. KF_ALTDOWN, 0x2000, thus lands on bit
        // 29, which tells that Alt is held.
        const auto keyData = [](UINT key, UINT flags) {
            return static_cast<LPARAM>(1 | (MapVirtualKeyW(key, MAPVK_VK_TO_VSC) << 16) | (flags << 16));
        };
        // Letters have their capital as virtual key. A small v is 0x76, which as a key would be
        // F7.
        const UINT key = towupper(letter);
        const HWND focus = GetFocus();
        PostMessageW(focus, WM_SYSKEYDOWN, VK_MENU, keyData(VK_MENU, KF_ALTDOWN));
        PostMessageW(focus, WM_SYSKEYDOWN, key, keyData(key, KF_ALTDOWN));
        PostMessageW(focus, WM_SYSKEYUP, key, keyData(key, KF_ALTDOWN | KF_REPEAT | KF_UP));
        // The letter is let go before Alt, so Alt comes up as an ordinary key without KF_ALTDOWN.
        PostMessageW(focus, WM_KEYUP, VK_MENU, keyData(VK_MENU, KF_REPEAT | KF_UP));
        // Takes key messages alone and ends when none is left. The range includes the WM_SYSCHAR
        // that translating a key posts, so that is handled here as well.
        for (MSG message; PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE);)
        {
            // IsDialogMessage translates and dispatches what it handles. Doing it again would give
            // the key twice.
            if (!IsDialogMessageW(dialog, &message))
            {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
    }

    static void mzClickIcon(Window header)
    {
        RECT bounds{};
        GetWindowRect(header, &bounds);
        // Three pixels in from the lower left corner. The real cursor is moved there, as the
        // message below is sent without a position.
        SetCursorPos(bounds.left + 3, bounds.bottom - 3);
        // A sent message reaches a hidden window too, so without this check the test could click a
        // header that the user can't see.
        EXPECT_TRUE(header.mbIsShown());
        header.mlSend(WM_LBUTTONDOWN);
    }
};

// Sets options through the controls, then opens each dialog once more and presses OK untouched.
// The second OK writes what the controls show, so a control that doesn't show its stored option
// overwrites it and the comparison fails.
TEST_F(OptionsTest, EveryControlReachesItsOptionAndShowsItAgain)
{
    struct Case
    {
        int miFormat;
        std::vector<int> moClicks;
        // Chosen after the clicks and in the order of the ids, not as written: the first case
        // names 354 before 351, but 351 is chosen first.
        std::map<int, const wchar_t*> moChoices;
        const wchar_t* mpStored;
    };
    const Case cases[] = {
        {3, {353, 245}, {{354, L"8.0"}, {351, L"Feets"}}, L"AcisGeometry=2 AcisVersion=9 AcisOutputAsUnit=4"},
        {18, {395}, {{354, L"AP242"}}, L"StepGeometry=1 StepVersion=242"},
        {17, {245}, {{354, L"8.0"}}, L"ParasolidVersion=1 ParasolidFlattenHierarchy=true"},
        {6, {}, {{377, L"Gray scale"}, {378, L"Packbits"}}, L"TifImageType=2 TifCompressionScheme=1"},
        {22, {245}, {{351, L"Inches"}}, L"VrmlOutputAsUnit=3 VrmlSaveAssemblyAsOneFile=true"},
        {5,
         {245, 325, 327, 328, 329},
         {},
         L"PdfInColor=false PdfEmbedFonts=false PdfHighQuality=true PdfPrintHeaderFooter=true "
         L"PdfUsePrinterLineWeights=false"},
        {13,
         {362, 365, 366, 367, 329, 368},
         {{360, L"Manifold Solid (type 186)"}, {361, L"Parametric Splines (Entity type 112)"}, {363, L"ALIAS"}},
         L"IgesRepresentation=3 IgesExportWireframe=true IgesCurveRepresentation=1 IgesSystem=10 "
         L"IgesExportFreeCurves=false IgesExportSketchEntities=true IgesHighCurveAccuracy=false "
         L"IgesComponentsIntoOneFile=false IgesFlattenAssemblyHierarchy=false"},
        {10,
         {245, 330, 331, 332, 329, 334, 333},
         {},
         L"VdrwOkayToMeasure=true VdrwAllowExportOfSTL=true VdrwSaveShadedData=false VdrwSaveBOM=false "
         L"VdrwSaveMotionStudies=false VdrwSaveMotionStudiesToAllConfs=true VdrwRecalcMotionStudies=false"},
        {19,
         {370, 374, 245, 375, 376},
         {{351, L"Meters"}},
         L"StlOutputAs=false StlOutputAsUnit=2 StlQuality=2 StlDontTranslatePositive=true "
         L"StlComponentsIntoOneFile=true StlCheckForInterferences=true"},
        {8,
         {495, 509, 510, 514},
         {{354, L"R2018"}, {504, L"TrueType"}, {506, L"Qorvane Custom Styles"}},
         L"EnableMapFile=1 Dxf_Enable_Endpoint_Merging=true Dxf_High_Quality=true Dxf_Splines_Export=1 "
         L"Dxf_Version=8 Dxf_Font=1 Dxf_Line_Style=1"},
    };
    for (const Case& entry : cases)
    {
        mvInOptions(entry.miFormat, [&](Window options) {
            for (const int id : entry.moClicks)
                User::mzClick(options.moItem(id));
            for (const auto& [id, item] : entry.moChoices)
                User::mzChoose(options.moItem(id), item);
        });
        mvInOptions(entry.miFormat, [](Window) {});
        mvExpectStored(entry.mpStored);
    }

    // The page now has format 8, the last of the cases. Its OK must keep the options of all the
    // other formats as well.
    moOpen().mvPressOk();
    for (const Case& entry : cases)
        mvExpectStored(entry.mpStored);
}

TEST_F(OptionsTest, ResetIsStoredOnlyByOk)
{
    const auto reset = [](Window options) { User::mzClick(options.moParent().moItem(IDC_RESET_ALL)); };
    // The values come in mixed types, a text, whole numbers and a bool, so that what a dialog
    // rewrites can be told from what it leaves alone.
    moVariables.insert({{L"VrmlOutputAsUnit", L"4"},
                        {L"StlQuality", 3},
                        {L"StlCustomAngle", 7},
                        {L"MapFilePath", L"x"},
                        {L"EnableMapFile", 1},
                        {L"Dxf_Enable_Endpoint_Merging", true}});
    mvInOptions(22, reset, IDCANCEL);
    // Still the text "4", quotes included: the cancelled reset has written nothing.
    mvExpectStored(LR"(VrmlOutputAsUnit="4")");

    for (const int format : {22, 19})
        mvInOptions(format, reset);

    // What a reset shows is what OK stores, and the checks that it shows decide what is enabled.
    mvInOptions(9, [&](Window options) {
        // Enabled because EnableMapFile is 1. The reset clears that check, and with it the
        // controls below have to go off at once, before OK.
        EXPECT_TRUE(options.moItem(IDC_DXF_MAP).mbIsEnabled());
        reset(options);
        EXPECT_EQ(options.moItem(IDC_DXF_MAP).moGetText(), L"");
        EXPECT_EQ(options.moItem(IDC_DXF_MAP_EXAMPLE).moGetText(), L"Example: ");
        for (const int id : {IDC_DXF_MAP, IDC_DXF_MAP_MENU, IDC_DXF_MERGE_DISTANCE, IDC_DXF_HIGH_QUALITY})
            EXPECT_FALSE(options.moItem(id).mbIsEnabled()) << id;
    });
    // The unit "4" has become the number 2 and the quality 3 has become 1, while the angle 7
    // outlives the reset and is only written anew as 7.0.
    mvExpectStored(
        LR"(VrmlOutputAsUnit=2 VrmlSaveAssemblyAsOneFile=true StlQuality=1 StlCustomAngle=7.0 MapFilePath="" )"
        L"EnableMapFile=0 Dxf_Enable_Endpoint_Merging=false");
}

TEST_F(OptionsTest, AStoredValueThatCannotBeReadIsKeptUntilItIsChanged)
{
    // Takes the messages, so that each opening of the dialog has to tell of the unreadable value
    // once more, and once only.
    const auto expectTold = [&] {
        EXPECT_THAT(moUser.moTakeMessages(), ElementsAre(testing::EndsWith(
                                                 L"another:\n\nAcisOutputAsUnit of ACIS: not a whole number")));
    };
    moVariables.insert({{L"AcisOutputAsUnit", L"x"}, {L"AcisVersion", 19}});
    mvInOptions(3, [&](Window options) {
        EXPECT_EQ(options.moParent().moGetText(), L"Advanced Scripting Options (ACIS)");
        expectTold();
        User::mzClick(options.moItem(IDC_ACIS_CURVES));
    });
    // OK wrote the geometry that was clicked, but left the text "x" where it was.
    mvExpectStored(LR"(AcisOutputAsUnit="x" AcisVersion=19 AcisGeometry=1)");

    // Changed, or reset, it is stored.
    mvInOptions(3, [&](Window options) {
        expectTold();
        User::mzChoose(options.moItem(IDC_UNIT), L"Feets");
    });
    mvExpectStored(L"AcisOutputAsUnit=4");
    moVariables[L"AcisOutputAsUnit"] = L"x";
    mvInOptions(3, [&](Window options) {
        expectTold();
        User::mzClick(options.moParent().moItem(IDC_RESET_ALL));
    });
    mvExpectStored(L"AcisOutputAsUnit=0 AcisVersion=18");
    // The messages came as the dialogs opened and were taken there; none of the three OKs added
    // another.
    EXPECT_THAT(moUser.moTakeMessages(), IsEmpty());
}

TEST_F(OptionsTest, AFailedWriteNamesItsOptionAndCancelStillLeaves)
{
    mvInOptions(
        3,
        [&](Window options) {
            // Lasts until the work ends. The OK inside it fails, and the Cancel that mvInOptions
            // presses afterwards runs without the failure.
            const auto failing = goFailCalls(L"Task.SetValue", E_FAIL, L"AcisOutputAsUnit");
            User::mzClick(options.moItem(IDC_ACIS_CURVES));
            User::mzClick(options.moParent().moItem(IDOK));
            EXPECT_TRUE(options.moParent().mbIsShown());
            EXPECT_THAT(
                moUser.moTakeMessages(),
                ElementsAre(L"The option AcisOutputAsUnit could not be stored, nor were the options after "
                            L"it.\n" +
                            std::wstring(moFailure)));
        },
        IDCANCEL);
    // The options are written one by one and not taken back: the geometry before the failing unit
    // stays, even after Cancel, and the version after it was never reached.
    mvExpectStored(L"AcisGeometry=1");
    EXPECT_FALSE(moVariables.contains(L"AcisOutputAsUnit"));
    EXPECT_FALSE(moVariables.contains(L"AcisVersion"));
}

TEST_F(OptionsTest, StlTolerancesStepAndAreChecked)
{
    mvInOptions(19, [&](Window options) {
        // The tolerances can be typed only once the custom quality is chosen.
        EXPECT_FALSE(options.moItem(IDC_STL_ANGLE).mbIsEnabled());
        User::mzClick(options.moItem(IDC_STL_CUSTOM));
        // The angle moves on a grid of twelfths of a degree: 5 goes up to 61/12, which is
        // 5.08333333. 5.01 counts as 60/12 and goes down to 59/12, which is 4.91666667. At 30 the
        // upper limit holds.
        for (const auto& [from, change, to] : {std::tuple{L"5", -1, L"5.08333333 deg"},
                                               {L"5.01 deg", 1, L"4.91666667 deg"},
                                               {L"30", -1, L"30.00000000 deg"}})
        {
            User::mzType(options.moItem(IDC_STL_ANGLE), from);
            EXPECT_EQ(mzStep(options, IDC_STL_ANGLE_SPIN, IDC_STL_ANGLE, change), to);
        }
        EXPECT_EQ(mzStep(options, IDC_STL_DEVIATION_SPIN, IDC_STL_DEVIATION, -1), L"100.0 %");
        // A change of 2 takes two steps of 0.1 at once, from 100.0 to 99.8.
        EXPECT_EQ(mzStep(options, IDC_STL_DEVIATION_SPIN, IDC_STL_DEVIATION, 2), L"99.8 %");

        // In each row one tolerance is refused and the other is valid.
        for (const auto& [angle, deviation, message] :
             {std::tuple{L"0.4999", L"0", L"Please enter angle"},
              {L"30.1", L"100 %", L"Please enter angle"},
              {L"wide", L"50", L"Please enter a number."},
              {L"0.49999943 deg", L"-0.05", L"Please enter deviation"},
              {L"30.0000057", L"100.05 %", L"Please enter deviation"},
              {L"5", L"-50", L"Please enter deviation"},
              {L"5", L"nan", L"Please enter a number."}})
        {
            User::mzType(options.moItem(IDC_STL_ANGLE), angle);
            User::mzType(options.moItem(IDC_STL_DEVIATION), deviation);
            mvExpectRefusal(options, message);
        }
        // Both are valid now, so the OK of mvInOptions goes through and the angle just below the
        // limit is expected as 0.5.
        User::mzType(options.moItem(IDC_STL_ANGLE), L"0.49999943 deg");
        User::mzType(options.moItem(IDC_STL_DEVIATION), L"0 %");
    });
    mvExpectStored(L"StlCustomAngle=0.5 StlCustomDeviation=0.0");
}

// Up and Down go round a group of radios, selecting each in turn, whatever else lies between two of them.
TEST_F(OptionsTest, ArrowKeysMoveAmongTheRadiosOfAGroupAlone)
{
    const std::pair<int, std::vector<int>> groups[] = {
        {10, {IDC_VISTREL_EVERY, IDC_VISTREL_LAST}}, {19, {IDC_STL_COARSE, IDC_STL_FINE, IDC_STL_CUSTOM}},
        {19, {IDC_STL_BINARY, IDC_STL_ASCII}},       {3, {IDC_ACIS_SOLIDS, IDC_ACIS_CURVES}},
        {18, {IDC_STEP_SOLIDS, IDC_STEP_CURVES}},    {8, {IDC_DXF_SPLINES, IDC_DXF_POLYLINES}},
    };
    for (const auto& [format, radios] : groups)
    {
        mvInOptions(
            format,
            [&](Window options) {
                const Window frame = options.moParent();
                // An arrow key has to move the focus and the check together.
                const auto expectOn = [&](size_t index, const char* key) {
                    const Window radio = options.moItem(radios[index]);
                    EXPECT_EQ(GetDlgCtrlID(GetFocus()), radios[index]) << format << ", " << key;
                    EXPECT_TRUE(User::mzIsChecked(radio)) << format << ", " << key << " to " << radios[index];
                };
                User::mzClick(options.moItem(radios.front()));
                // With three radios Down goes from 0 to 1, 2 and back to 0, and Up then to 2, 1
                // and 0, so both ends of the group are crossed.
                for (size_t step = 1; step <= radios.size(); ++step)
                {
                    User::mzPress(frame, VK_DOWN);
                    expectOn(step % radios.size(), "Down");
                }
                for (size_t step = radios.size(); step > 0; --step)
                {
                    User::mzPress(frame, VK_UP);
                    expectOn(step - 1, "Up");
                }
            },
            IDCANCEL);
    }

    // The note on the first radio of motion studies lies between the two, where it is read.
    mvInOptions(
        10,
        [&](Window options) {
            const int note = options.moItem(IDC_VISTREL_EVERY_NOTE).moGetBounds().top;
            EXPECT_GT(note, options.moItem(IDC_VISTREL_EVERY).moGetBounds().bottom);
            EXPECT_LT(note, options.moItem(IDC_VISTREL_LAST).moGetBounds().top);
        },
        IDCANCEL);
}

TEST_F(OptionsTest, DwgHasAMapFileAndASheetMetalSection)
{
    // Neither value comes back as it is here: the version -1 is stored as 3, and the number 0.25
    // as a text.
    moVariables.insert({{L"Dxf_Version", -1}, {L"Dxf_End_Point_Merging", 0.25}});
    mvInOptions(9, [&](Window options) {
        const Window frame = options.moParent();
        EXPECT_EQ(options.moItem(IDC_DXF_MAP_EXAMPLE).moGetText(), L"Example: ");
        User::mzClick(options.moItem(IDC_DXF_USE_MAP));
        // One character too many. It is set and not typed, as an edit's own limit holds back
        // typing only.
        options.moItem(IDC_DXF_MAP).mvSetText(std::wstring(256, L'x'));
        mvExpectRefusal(options, L"Please enter no more than 255 characters.");

        User::mzType(options.moItem(IDC_DXF_MAP), L"");
        moUser.moMenuChoice = L"Vault Root Folder Path";
        mzPressWithAlt(frame, L'v');
        EXPECT_EQ(options.moItem(IDC_DXF_MAP_EXAMPLE).moGetText(), LR"(Example: C:\Scratch\Vault)");

        // The frame grows with the section and has to return to exactly this height when it is
        // collapsed again.
        const int collapsed = giHeight(frame.moGetBounds());
        mzClickIcon(options.moItem(IDC_DXF_COLLAPSED));
        EXPECT_GT(giHeight(frame.moGetBounds()), collapsed);
        EXPECT_LT(options.moGetBounds().bottom, frame.moItem(IDOK).moGetBounds().top);

        const auto others = {IDC_DXF_BEND_LINES, IDC_DXF_SKETCHES, IDC_DXF_BOUNDING_BOX};
        // A click toggles a box, so these two calls leave no entity selected. Clicking the other
        // three again brings them back, without which the final OK would be refused too. The
        // geometry stays cleared and is stored as 0.
        mzClickAll(options, {IDC_DXF_GEOMETRY, IDC_DXF_SEPARATE_FILES});
        mzClickAll(options, others);
        mvExpectRefusal(options, L"Please select at least one entity");
        mzClickAll(options, others);

        mzClickIcon(options.moItem(IDC_DXF_EXPANDED));
        EXPECT_EQ(giHeight(frame.moGetBounds()), collapsed);
    });
    mvExpectStored(
        LR"(MapFilePath="<VaultPath>" Dxf_Version=3 Dxf_End_Point_Merging="0.25" SheetMetalOptions=2076 )"
        L"SheetMetalGeometry=0 SheetMetalHiddenEdges=1 SheetMetalExportAs=1");
}

// Alt+V opens the map file's menu wherever the focus is, while the map file is enabled, and does nothing
// otherwise; either way the next key reaches the dialog. A V without Alt is a letter like any other.
TEST_F(OptionsTest, AltVOpensTheMapFileMenuWhereverTheFocusIs)
{
    moUser.moMenuChoice = L"Vault Root Folder Path";
    for (const bool enabled : {true, false})
    {
        for (const int focus : {IDC_DXF_MAP, IDC_DXF_USE_MAP, IDC_VERSION, IDOK})
        {
            SCOPED_TRACE(testing::Message() << "enabled " << enabled << ", focus on " << focus);
            // Set anew in every pass, as the OK of an earlier one has stored a path.
            moVariables[L"EnableMapFile"] = enabled ? 1 : 0;
            moVariables[L"MapFilePath"] = L"";
            mvInOptions(
                9,
                [&](Window options) {
                    const Window frame = options.moParent();
                    // The edit must be empty again afterwards, or the letter would stand in the
                    // path that is compared below.
                    if (enabled && focus == IDC_DXF_MAP)
                    {
                        SetFocus(options.moItem(IDC_DXF_MAP));
                        User::mzPress(frame, L'V');
                        EXPECT_EQ(options.moItem(IDC_DXF_MAP).moGetText(), L"v");
                        User::mzType(options.moItem(IDC_DXF_MAP), L"");
                    }
                    // Otherwise the menu of the pass before would hide that none opened in this
                    // one.
                    moUser.moLastMenu.clear();
                    // OK belongs to the frame, the other three controls to the panel of options
                    // within it.
                    SetFocus((focus == IDOK ? frame : options).moItem(focus));
                    mzPressWithAlt(frame, L'v');
                    EXPECT_EQ(moUser.moLastMenu, enabled ? Texts{L"Vault Root Folder Path"} : Texts{});
                    EXPECT_EQ(options.moItem(IDC_DXF_MAP).moGetText(), enabled ? L"<VaultPath>" : L"");

                    // What Enter stores shows that it reached the dialog; Escape leaves a disabled map file.
                    User::mzPress(frame, enabled ? VK_RETURN : VK_ESCAPE);
                },
                0);
            mvExpectStored(enabled ? LR"(MapFilePath="<VaultPath>")" : LR"(MapFilePath="")");
        }
    }
}
