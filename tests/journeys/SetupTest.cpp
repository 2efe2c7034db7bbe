#include "tests/journeys/SetupFixture.h"
#include "tests/support/Image.h"

namespace
{
using LoadIcon = HICON(const wchar_t* name, unsigned use);
LoadIcon* gpLoadIcon = nullptr;

// The icon library as the add-in finds it, but without the picture of the sheets.
FARPROC WINAPI gpFindWithoutSheets(HMODULE module, const char* name)
{
    const FARPROC found = GetProcAddress(module, name);
    if (!IS_INTRESOURCE(name) && std::string_view(name) == "ghLoadWFPngImageIconAsPerDPI")
    {
        gpLoadIcon = reinterpret_cast<LoadIcon*>(reinterpret_cast<void*>(found));
        LoadIcon* const withoutSheets = [](const wchar_t* icon, unsigned use) -> HICON {
            return std::wstring_view(icon) == L"PNG_SHEET" ? nullptr : gpLoadIcon(icon, use);
        };
        return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(withoutSheets));
    }
    return found;
}

// Where the pictures of the tabs differ: grey for configurations, green for assemblies, yellow for parts.
std::optional<COLORREF> goUpperMiddleOfImage(TabControl tabs, int index)
{
    TCITEMW item{TCIF_IMAGE, 0, 0, nullptr, 0, -1, 0};
    tabs.mlSend(TCM_GETITEMW, index, &item);
    const auto images = reinterpret_cast<HIMAGELIST>(tabs.mlSend(TCM_GETIMAGELIST));
    int width = 0, height = 0;
    ImageList_GetIconSize(images, &width, &height);
    if (item.iImage < 0 || item.iImage >= ImageList_GetImageCount(images))
        return std::nullopt;

    const HDC screen = GetDC(nullptr);
    const HDC device = CreateCompatibleDC(screen);
    const HBITMAP canvas = CreateCompatibleBitmap(screen, width, height);
    const HGDIOBJ before = SelectObject(device, canvas);
    ImageList_Draw(images, item.iImage, device, 0, 0, ILD_NORMAL);
    const COLORREF colour = GetPixel(device, width / 2, height * 3 / 16);
    SelectObject(device, before);
    DeleteObject(canvas);
    DeleteDC(device);
    ReleaseDC(nullptr, screen);
    return colour;
}
} // namespace

TEST_F(SetupTest, ANewConvertTaskStoresEveryDefault)
{
    auto dialog = moOpen();
    Texts names;
    for (const auto& page : dialog.moGetPages())
        names.push_back(page.moName);
    EXPECT_THAT(names, ElementsAre(L"Menu Command", moConversion, L"File Card", moOutput));
    EXPECT_EQ(mpTask->miFlags, 0x17);
    dialog.mvPressOk();

    EXPECT_THAT(
        mzDescribe(moVariables),
        testing::UnorderedElementsAreArray(goSplit(
            LR"(__type=1 __menucmd_display=true FileFormat=0 SourceRefs=6 OutputConfs=3 FileConfs=5 OutputSheets=3 )"
            LR"(FileSheets=5 Asm3DPDFThemePath="theme.xml" AsmThemeAndViewsChecks=13 AsmPrimaryViews=0 )"
            LR"(Part3DPDFThemePath="theme.xml" PartThemeAndViewsChecks=13 PartPrimaryViews=0 FileCardData="" )"
            LR"(ErrorLogPath="\Logs\Task" OutputPath="<Path>\<Filename>_<Extension>_<Configuration>" OutputPath2="" )"
            LR"(RefToSource=false ReplaceOutput=true PromptOutput=true UsedVariables="" )"
            LR"(AcisGeometry=0 AcisVersion=18 AcisOutputAsUnit=0 StepGeometry=0 StepVersion=203 )"
            LR"(ParasolidVersion=17 ParasolidFlattenHierarchy=false TifImageType=1 TifCompressionScheme=0 )"
            LR"(VrmlOutputAsUnit=0 VrmlSaveAssemblyAsOneFile=false PdfInColor=true PdfEmbedFonts=true )"
            LR"(PdfHighQuality=false PdfPrintHeaderFooter=false PdfUsePrinterLineWeights=true )"
            LR"(IgesExportSolidSurface=true IgesRepresentation=0 IgesExportWireframe=false IgesCurveRepresentation=0 )"
            LR"(IgesSystem=0 IgesExportFreeCurves=true IgesExportSketchEntities=false IgesHighCurveAccuracy=true )"
            LR"(IgesComponentsIntoOneFile=true IgesFlattenAssemblyHierarchy=true )"
            LR"(StlOutputAs=true StlOutputAsUnit=0 StlQuality=1 StlCustomDeviation=100.0 StlCustomAngle=5.0 )"
            LR"(StlDontTranslatePositive=false StlComponentsIntoOneFile=false StlCheckForInterferences=false )"
            LR"(VdrwOkayToMeasure=false VdrwAllowExportOfSTL=false VdrwSaveShadedData=true VdrwSaveBOM=true )"
            LR"(VdrwSaveMotionStudies=true VdrwSaveMotionStudiesToAllConfs=false VdrwRecalcMotionStudies=true )"
            LR"(SheetMetalGeometry=1 SheetMetalHiddenEdges=1 SheetMetalBendLines=1 SheetMetalSketches=1 )"
            LR"(SheetMetalMergeCoplanar=0 SheetMetalLibraryFeatures=1 SheetMetalFormingTools=1 )"
            LR"(SheetMetalBoundingBox=1 SheetMetalExportAs=0 SheetMetalOptions=2175 EnableMapFile=0 MapFilePath="" )"
            LR"(Dxf_Version=3 Dxf_Font=0 Dxf_Line_Style=0 Dxf_Enable_Endpoint_Merging=false Dxf_High_Quality=false )"
            LR"(Dxf_End_Point_Merging="" Dxf_Splines_Export=0)",
            L' ')));
    EXPECT_THAT(mpTask->moMenuCommands,
                ElementsAre(host::TaskProperties::MenuCommand{
                    1, L"Convert Files", 0x4001, L"Converts Qorvane files from one format to another"}));
}

TEST_F(SetupTest, ChangedSettingsAreStoredAndSurviveAnotherVisit)
{
    for (const wchar_t* name : {L"Project", L"Number", L"Num"})
        moStore.miDefineVariable(name);

    mvEdit(moConversion, [&](Window page) {
        User::mzChoose(page.moItem(IDC_FORMAT), L"3D PDF - MBD (*.pdf)");
        User::mzType(mzPanelOf(page).moItem(IDC_ASM_THEME), LR"(C:\theme.xml.d\ )");
        mzClickAll(mzPanelOf(page), {IDC_ASM_THEME_ALLOW, IDC_ASM_PRIMARY_VIEWS, 448, 449, 450, 452, 450});
        User::mzChooseTab(page.moItem(IDC_3D_TABS), 1);
        User::mzType(mzPanelOf(page).moItem(IDC_PART_THEME), LR"(c:\scratch\VAULT\Themes)");
        EXPECT_EQ(mzPanelOf(page).moItem(IDC_PART_THEME_EXAMPLE).moGetText(),
                  LR"(Example: C:\Scratch\Vault\Themes)");
        mzClickAll(mzPanelOf(page),
                   {IDC_PART_PRIMARY_VIEWS, 473, IDC_PART_PRIMARY_VIEWS, IDC_PART_VIEWS_ALLOW});

        User::mzChoose(page.moItem(IDC_FORMAT), L"DWG Format (*.dwg)");
        mzClickAll(mzPanelOf(page), {IDC_CONFS_NAMED, IDC_CONFS_ALLOW});
        User::mzType(mzPanelOf(page).moItem(IDC_CONF_NAME), L"Long*");
        User::mzChooseTab(page.moItem(IDC_ITEM_TABS), 1);
        mzClickAll(mzPanelOf(page), {IDC_SHEETS_ALL_IN_ONE, IDC_PAPER_SPACE, IDC_SHEET_FILES_ALLOW});
        mzClickAll(page, {IDC_AS_BUILT, IDC_REFERENCES_ALLOW});
    });
    mvEdit(moOutput, [&](Window page) {
        User::mzType(page.moItem(IDC_PATH), L"%Number%<Filename>%project%");
        User::mzType(page.moItem(IDC_PATH2), L"%Project%%Number%");
        mzClickAll(page, {IDC_PATH_ALLOW, IDC_REFER_TO_SOURCE, IDC_NEW_VERSION});
        mpVault->moPickFolder = [](HWND, const std::wstring&) { return Texts{L""}; };
        User::mzClick(page.moItem(IDC_BROWSE_LOG_FOLDER));
    });
    mvExpectStored(
        LR"(FileFormat=9 SourceRefs=1 OutputConfs=8 NamedConf="Long*" OutputSheets=3 FileSheets=10 )"
        LR"(Asm3DPDFThemePath="C:\theme.xml.d\theme.xml" AsmThemeAndViewsChecks=14 AsmPrimaryViews=276 )"
        LR"(Part3DPDFThemePath="<VaultPath>\Themes\theme.xml" PartThemeAndViewsChecks=5 PartPrimaryViews=0 )"
        LR"(UsedVariables="Project,Number" PromptOutput=false RefToSource=true ReplaceOutput=false )"
        LR"(ErrorLogPath="C:\Scratch\Vault")");

    const Texts before = mzDescribe(moVariables);
    moOpen().mvPressOk();
    EXPECT_EQ(mzDescribe(moVariables), before);
}

TEST_F(SetupTest, TheMenuCommandNeedsATextOnlyWhileItIsDisplayed)
{
    auto dialog = moOpen();
    const Window page = dialog.moShowPage(L"Menu Command");
    for (const std::wstring& text : {std::wstring(L"  "), std::wstring(256, L'x')})
    {
        page.moItem(IDC_MENU_TEXT).mvSetText(text);
        dialog.moShowPage(moOutput);
        dialog.mvPressOk();
        EXPECT_TRUE(page.mbIsShown());
    }
    EXPECT_THAT(moUser.moTakeMessages(),
                ElementsAre(L"Please enter menu command.", L"Please enter no more than 255 characters."));
    EXPECT_THAT(moVariables, SizeIs(1));

    User::mzType(page.moItem(IDC_MENU_TEXT), L"Mine");
    dialog.mvPressOk();
    mvEdit(L"Menu Command", [](Window again) {
        EXPECT_EQ(again.moItem(IDC_MENU_TEXT).moGetText(), L"Mine");
        User::mzType(again.moItem(IDC_MENU_TEXT), L"");
        User::mzClick(again.moItem(IDC_MENU_DISPLAY));
        EXPECT_FALSE(again.moItem(IDC_STATUS_TEXT).mbIsEnabled());
    });
    mvExpectStored(L"__menucmd_display=false");
    EXPECT_THAT(mpTask->moMenuCommands, IsEmpty());
}

TEST_F(SetupTest, APageThatCouldNotBeLoadedOverwritesNothing)
{
    moStore.miDefineVariable(L"Title");
    moVariables.insert({{L"OutputSheets", 4},
                        {L"FileCardData", L"Title;1;\n"},
                        {L"PromptOutput", false},
                        {L"OutputPath", L"x"}});
    mvExpectEachFailedLoadStoresNothing();
}

TEST_F(SetupTest, AFailedStoreIsReportedAfterTheMenuCommandIsWritten)
{
    const std::wstring stepVersion =
        L"The option StepVersion could not be stored, nor were the options after it.\n" +
        std::wstring(moFailure);
    for (const auto& [call, variable, messages] : {std::tuple{L"Task.GetValue", L"OutputConfs", Texts{}},
                                                   {L"Task.SetValue", L"RefToSource", Texts{}},
                                                   {L"Task.GetValue", L"StlQuality", Texts{moFailure}},
                                                   {L"Task.SetValue", L"StepVersion", Texts{stepVersion}}})
    {
        mpTask->moMenuCommands.clear();
        const auto failing = goFailCalls(call, E_FAIL, variable);
        auto dialog = moOpen();
        dialog.mvPressOk();
        EXPECT_EQ(dialog.mlResult, E_FAIL);
        EXPECT_THAT(mpTask->moMenuCommands, SizeIs(1));
        EXPECT_EQ(moUser.moTakeMessages(), messages);
        EXPECT_FALSE(moVariables.contains(L"ReplaceOutput"));
    }
}

// The host's own failures still stop the store, as above.
TEST_F(SetupTest, StoredOptionsThatCannotBeReadAreToldOnceAndStopNoStore)
{
    moVariables.insert({{L"AcisOutputAsUnit", L"x"},
                        {L"TifImageType", L"grey"},
                        {L"StlOutputAs", L"maybe"},
                        {L"AcisVersion", 19}});
    auto dialog = moOpen();
    User::mzChoose(dialog.moShowPage(moConversion).moItem(IDC_FORMAT), L"STEP (*.step)");
    User::mzClick(dialog.moShowPage(moOutput).moItem(IDC_REFER_TO_SOURCE));
    dialog.mvPressOk();

    EXPECT_EQ(dialog.mlResult, S_OK);
    EXPECT_THAT(
        moUser.moTakeMessages(),
        ElementsAre(L"These stored options could not be read, and each keeps its stored value until it is "
                    L"given another:\n\nAcisOutputAsUnit of ACIS: not a whole number\nStlOutputAs of STL: "
                    L"neither true nor false\nTifImageType of TIF, Adobe Photoshop: not a whole number"));
    mvExpectStored(
        LR"(AcisOutputAsUnit="x" TifImageType="grey" StlOutputAs="maybe" AcisVersion=19 AcisGeometry=0 )"
        LR"(TifCompressionScheme=0 StlQuality=1 Dxf_Version=3 FileFormat=18 SourceRefs=6 OutputSheets=3 )"
        LR"(PartPrimaryViews=0 RefToSource=true UsedVariables="")");
}

TEST_F(SetupTest, PathsHaveAnInsertMenuAndAnExampleThatFollowsTheFormat)
{
    for (const wchar_t* name : {L"Author", L"approved by", L"Assignee", L"Budget", L"Author2"})
        moStore.miDefineVariable(name);
    auto dialog = moOpen();
    const Window page = dialog.moShowPage(moOutput);
    EXPECT_EQ(page.moItem(IDC_PATH_EXAMPLE).moGetText(),
              LR"(Example: C:\Scratch\Vault\Part_qvnprt_Default.pdf)");
    EXPECT_EQ(page.moItem(IDC_PATH2_EXAMPLE).moGetText(), L"Example: ");

    for (const wchar_t* choice : {L"Source File Revision", LR"(Variables\Budget)", L""})
    {
        moUser.moMenuChoice = choice;
        User::mzClick(page.moItem(IDC_PATH2_MENU));
    }
    ASSERT_THAT(moUser.moLastMenu, SizeIs(15));
    EXPECT_THAT(Texts(moUser.moLastMenu.begin() + 9, moUser.moLastMenu.end()),
                ElementsAre(L"Todays Date", LR"(Variables\Aut - Ass\Author)",
                            LR"(Variables\Aut - Ass\approved by)", LR"(Variables\Aut - Ass\Assignee)",
                            LR"(Variables\Aut - Ass\Author2)", LR"(Variables\Budget)"));

    User::mzChoose(dialog.moShowPage(moConversion).moItem(IDC_FORMAT), L"Vistrel (*.vprt; *.vasm; *.vdrw)");
    EXPECT_EQ(dialog.moShowPage(moOutput).moItem(IDC_PATH2_EXAMPLE).moGetText(), L"Example: A1%Budget%.vprt");
}

TEST_F(SetupTest, OnlyTheVaultRootItselfBecomesItsPlaceholder)
{
    auto dialog = moOpen();
    const Window output = dialog.moShowPage(moOutput);
    for (const auto& [typed, shown] : {std::pair{LR"(c:\scratch\VAULT\Out)", LR"(<VaultPath>\Out)"},
                                       {LR"(C:\Scratch\Vault)", L"<VaultPath>"},
                                       {LR"(C:\Scratch\Vault\)", LR"(<VaultPath>\)"},
                                       {LR"(C:\Scratch\Vault2\Out)", LR"(C:\Scratch\Vault2\Out)"},
                                       {LR"(C:\Scratch\Vault.old)", LR"(C:\Scratch\Vault.old)"},
                                       {LR"(C:\Scratch\Vaul)", LR"(C:\Scratch\Vaul)"}})
    {
        for (const int id : {IDC_PATH, IDC_PATH2})
        {
            User::mzType(output.moItem(id), typed);
            EXPECT_EQ(output.moItem(id).moGetText(), shown) << typed;
        }
    }

    const Window conversion = dialog.moShowPage(moConversion);
    User::mzChoose(conversion.moItem(IDC_FORMAT), L"3D PDF - MBD (*.pdf)");
    User::mzType(mzPanelOf(conversion).moItem(IDC_ASM_THEME), LR"(C:\Scratch\Vault2\theme.xml)");
    EXPECT_EQ(mzPanelOf(conversion).moItem(IDC_ASM_THEME).moGetText(), LR"(C:\Scratch\Vault2\theme.xml)");
}

TEST_F(SetupTest, AsksBeforeLeavingA3DPdfWithoutViews)
{
    moVariables[L"FileFormat"] = L"3d pdf - mbd (*.PDF)";
    auto dialog = moOpen();
    const Window page = dialog.moShowPage(moConversion);
    User::mzClick(mzPanelOf(page).moItem(IDC_ASM_PRIMARY_VIEWS));

    moUser.miAnswer = IDNO;
    User::mzChooseTab(page.moItem(IDC_3D_TABS), 1);
    dialog.mvPressOk();
    EXPECT_TRUE(mzPanelOf(page).moItem(IDC_ASM_THEME));

    moUser.miAnswer = IDYES;
    dialog.mvPressOk();
    EXPECT_THAT(moUser.moTakeMessages(),
                Texts(3, L"Are you sure you don't want to specify view(s) to publish at this time?"));
    mvExpectStored(L"FileFormat=1");
}

TEST_F(SetupTest, TheFileCardListIsEditedRowByRow)
{
    const long title = moStore.miDefineVariable(L"Title");
    const long named = moStore.miDefineVariable(L"Free Text");
    const long number = moStore.miDefineVariable(L"Number");
    moStore.miDefineVariable(L"_qv_ldr_mode_");
    mpTask->moCardVariables[title] = L"kept";
    moVariables[L"FileCardData"] =
        L"Title;8;A;B\ntitle;1;\nNumber;100;Gone\nNumber;100;Free Text\nTitle;7;junk\nTitle;1;\n";

    mvEdit(L"File Card", [&](Window page) {
        const Window list = page.moItem(IDC_CARD_ROWS);
        EXPECT_THAT(User::mzItemsOf(page.moItem(IDC_DESTINATION)),
                    ElementsAre(L"Free Text", L"Number", L"Title"));
        EXPECT_THAT(User::mzRowsOf(list),
                    ElementsAre(L"A;B|Title", L"Free Text|Number", L"Conversion Date and Time|Title",
                                L"Source File Name|Title"));

        User::mzClickCell(list, 0);
        User::mzChoose(page.moItem(IDC_SOURCE), L"Free Text");
        User::mzClickCell(list, 1);
        EXPECT_FALSE(page.moItem(IDC_FREE_TEXT).mbIsEnabled());
        User::mzChoose(page.moItem(IDC_DESTINATION), L"Title");
        User::mzClickCell(list, 3);
        User::mzClick(page.moItem(IDC_REMOVE_VARIABLE));
        EXPECT_FALSE(page.moItem(IDC_SOURCE).mbIsEnabled());

        User::mzClick(page.moItem(IDC_ADD_VARIABLE));
        User::mzType(page.moItem(IDC_FREE_TEXT), L"new");
        User::mzClick(page.moItem(IDC_ADD_VARIABLE));
        User::mzType(page.moItem(IDC_FREE_TEXT), L"dropped");
        User::mzChoose(page.moItem(IDC_SOURCE), L"Number");
    });
    EXPECT_EQ(moVariables[L"FileCardData"].moAsText(),
              L"Title;8;A;B\nTitle;100;Free Text\nTitle;7;\nFree Text;8;new\nFree Text;100;Number\n");
    EXPECT_THAT(mpTask->moCardVariables,
                ElementsAre(testing::Key(title), testing::Key(named), testing::Key(number)));
    EXPECT_EQ(mpTask->moCardVariables[title].moAsText(), L"kept");
}

TEST_F(SetupTest, ThePromptShowsOnlyWhatIsLeftToTheUser)
{
    struct Case
    {
        host::Variables moOpen; // in a task where all else is fixed
        Texts moFiles;
        const wchar_t* mpShown; // null: there is no prompt
    };
    const Variant open3D = 13;
    const Case cases[] = {
        {{}, {L"a.qvnprt"}, nullptr},
        {{{L"FileSheets", 5}}, {L"a.qvnprt"}, nullptr},
        {{{L"FileFormat", 0}}, {L"a.qvnprt"}, L"format"},
        {{{L"PromptOutput", true}, {L"SourceRefs", 5}}, {L"a.qvnprt"}, L"path references"},
        {{{L"PromptOutput", true}, {L"FileSheets", 5}, {L"FileConfs", 5}}, {L"a.qvnprt"}, L"path Sheets"},
        {{{L"OutputConfs", 3}}, {L"a.qvnprt"}, L"Configurations"},
        {{{L"OutputSheets", 3}, {L"FileConfs", 5}, {L"FileFormat", 10}},
         {L"a.qvnprt"},
         L"Configurations Sheets"},
        {{{L"FileFormat", 1}, {L"AsmThemeAndViewsChecks", open3D}, {L"OutputConfs", 3}},
         {L"a.qvnprt"},
         nullptr},
        {{{L"FileFormat", 1}, {L"AsmThemeAndViewsChecks", open3D}, {L"PartThemeAndViewsChecks", open3D}},
         {L"a.qvnprt"},
         L"Part"},
        {{{L"FileFormat", 1}, {L"AsmThemeAndViewsChecks", open3D}, {L"PartThemeAndViewsChecks", open3D}},
         {L"a.qvnprt", L"b.QVNASM"},
         L"Assembly Part"},
        {{{L"FileFormat", 1}, {L"AsmThemeAndViewsChecks", open3D}, {L"PartThemeAndViewsChecks", open3D}},
         {L"c.qvndrw"},
         nullptr},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(&entry - cases);
        mpInstance->moVariables = entry.moOpen;
        mpInstance->moVariables.insert({{L"__type", 1},
                                        {L"FileFormat", 5},
                                        {L"PromptOutput", false},
                                        {L"SourceRefs", 2},
                                        {L"OutputConfs", 2},
                                        {L"FileConfs", 4},
                                        {L"OutputSheets", 2},
                                        {L"FileSheets", 4}});
        std::vector<host::Selection> files;
        for (const std::wstring& name : entry.moFiles)
        {
            moStore.moPutFile(name, "");
            files.push_back(mpVault->moSelect(name));
        }

        const host::LaunchPrompt prompt(mpAddIn, *mpVault, *mpInstance, files);
        ASSERT_EQ(prompt.mbIsOpen(), entry.mpShown != nullptr);
        if (!entry.mpShown)
            continue;

        // From top to bottom, without overlap and without more than a margin between two groups.
        const Window page = prompt.moGetPages().at(0).moWindow;
        Texts shown;
        int bottom = 0;
        for (const auto& [id, name] : {std::pair{IDC_FORMAT, L"format"},
                                       {IDC_PATH, L"path"},
                                       {IDC_ITEM_TABS, L""},
                                       {IDC_3D_TABS, L""},
                                       {IDC_REFERENCES_BOX, L"references"}})
        {
            const Window control = page.moItem(id);
            if (!control.mbIsShown())
                continue;
            const Texts names = *name ? Texts{name} : User::mzTabsOf(control);
            shown.insert(shown.end(), names.begin(), names.end());
            EXPECT_THAT(control.moGetBounds().top - bottom, testing::AllOf(testing::Ge(0), testing::Le(60)));
            bottom = control.moGetBounds().bottom;
        }
        EXPECT_EQ(shown, goSplit(entry.mpShown, L' '));
        EXPECT_THAT(page.moGetClientRect().bottom - bottom, testing::AllOf(testing::Ge(0), testing::Le(60)));
        EXPECT_EQ(mzPanelOf(page) != nullptr,
                  page.moItem(IDC_ITEM_TABS).mbIsShown() || page.moItem(IDC_3D_TABS).mbIsShown());

        // What is hidden leaves no room behind in the tab area, which is as tall as its tallest panel.
        if (!mzPanelOf(page))
            continue;
        const TabControl tabs = page.moItem(page.moItem(IDC_3D_TABS).mbIsShown() ? IDC_3D_TABS : IDC_ITEM_TABS);
        LONG shownBottom = 0;
        for (int index = 0; index < tabs.miCount(); ++index)
        {
            User::mzChooseTab(tabs, index);
            const Window panel = mzPanelOf(page);
            for (Window child = GetWindow(panel, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            {
                if (child.mbIsShown())
                    shownBottom = std::max(shownBottom, panel.moGetBounds().top + child.moGetBounds().bottom);
            }
        }
        EXPECT_LE(tabs.moGetBounds().bottom - shownBottom, 24);
    }
}

TEST_F(SetupTest, ThePromptFollowsTheFormatAndStoresOnlyOnOk)
{
    moStore.miDefineVariable(L"Number");
    moStore.moPutFile(L"a.qvndrw", "");
    moVariables.insert(
        {{L"OutputConfs", 4}, {L"OutputSheets", 2}, {L"FileConfs", 4}, {L"OutputPath2", L"%Number%"}});
    moOpen().mvPressOk();
    mpInstance->moVariables = moVariables;
    mpInstance->moVariables.erase(L"UsedVariables");

    for (const bool accept : {false, true})
    {
        host::LaunchPrompt prompt(mpAddIn, *mpVault, *mpInstance, {mpVault->moSelect(L"a.qvndrw")});
        const Window page = prompt.moShowPage(moConversion);
        const int collapsed = giHeight(prompt.moGetBounds());
        User::mzChoose(page.moItem(IDC_FORMAT), L"Adobe PDF (*.pdf)");
        EXPECT_GT(giHeight(prompt.moGetBounds()), collapsed);
        User::mzChoose(page.moItem(IDC_FORMAT), L"STL (*.stl)");
        EXPECT_EQ(giHeight(prompt.moGetBounds()), collapsed);

        User::mzChoose(page.moItem(IDC_FORMAT), L"Adobe PDF (*.pdf)");
        EXPECT_FALSE(mzPanelOf(page).moItem(IDC_SHEETS_ALL).mbIsShown());
        User::mzClick(mzPanelOf(page).moItem(IDC_SHEETS_ALL_IN_ONE));
        User::mzType(page.moItem(IDC_PATH), LR"(C:\Scratch\Vault\Out)");
        accept ? prompt.mvPressOk() : prompt.mvPressCancel();
        EXPECT_EQ(mpInstance->moVariables[L"FileFormat"].miAsInt(), accept ? 5 : 0);
    }
    moVariables = mpInstance->moVariables;
    mvExpectStored(
        LR"(FileSheets=3 OutputSheets=2 OutputConfs=4 SourceRefs=6 OutputPath="<VaultPath>\Out" UsedVariables="Number")");
}

TEST_F(SetupTest, ATabWhoseImageIsMissingLeavesTheOthersTheirOwn)
{
    Image(GetModuleHandleW(host::goAddInFile))
        .mvRedirect("GetProcAddress", reinterpret_cast<void*>(gpFindWithoutSheets));
    auto dialog = moOpen();
    const Window page = dialog.moShowPage(moConversion);
    const std::tuple<int, int, std::optional<COLORREF>> tabs[] = {
        {IDC_ITEM_TABS, 0, RGB(0xB8, 0xBE, 0xC4)},
        {IDC_ITEM_TABS, 1, std::nullopt},
        {IDC_3D_TABS, 0, RGB(0x46, 0xA0, 0x50)},
        {IDC_3D_TABS, 1, RGB(0xF0, 0xC0, 0x40)},
    };
    for (const auto& [id, index, colour] : tabs)
        EXPECT_EQ(goUpperMiddleOfImage(page.moItem(id), index), colour) << id << ' ' << index;
}

TEST_F(SetupTest, AVaultThatDoesNotListCardVariablesItselfFailsNoPage)
{
    moStore.miDefineVariable(L"Title");
    moVariables[L"FileCardData"] = L"Title;7;\n";
    mpVault->mbListsVariablesItself = false;
    mvEdit(L"File Card", [](Window page) {
        EXPECT_THAT(User::mzItemsOf(page.moItem(IDC_DESTINATION)), IsEmpty());
        EXPECT_THAT(User::mzItemsOf(page.moItem(IDC_SOURCE)), SizeIs(9));
        EXPECT_THAT(User::mzRowsOf(page.moItem(IDC_CARD_ROWS)), IsEmpty());
    });
    mvExpectStored(LR"(FileCardData="" ReplaceOutput=true UsedVariables="")");
}

TEST_F(SetupTest, ACardRowThatItsLineCannotHoldIsRefusedByName)
{
    for (const wchar_t* name : {L"Plain", L"A;B", L"Two\nLines"})
        moStore.miDefineVariable(name);
    moVariables[L"FileCardData"] = L"Plain;8;x;y\n";
    auto dialog = moOpen();
    const Window page = dialog.moShowPage(L"File Card");
    User::mzClick(page.moItem(IDC_ADD_VARIABLE));

    for (const auto& [destination, source] :
         {std::pair{L"A;B", L"Free Text"}, {L"Two\nLines", L"Free Text"}, {L"Plain", L"Two\nLines"}})
    {
        User::mzChoose(page.moItem(IDC_DESTINATION), destination);
        User::mzChoose(page.moItem(IDC_SOURCE), source);
        dialog.moShowPage(moOutput);
        dialog.mvPressOk();
        EXPECT_TRUE(dialog.mbIsOpen());
        EXPECT_TRUE(page.mbIsShown());
        EXPECT_THAT(moUser.moTakeMessages(), ElementsAre(testing::StartsWith(L"Row 2 (")));
        EXPECT_EQ(ListView(page.moItem(IDC_CARD_ROWS)).miFirstSelected(), 1);
        EXPECT_FALSE(moVariables.contains(L"FileFormat"));
    }

    User::mzChoose(page.moItem(IDC_SOURCE), L"Free Text");
    User::mzType(page.moItem(IDC_FREE_TEXT), L"a;b");
    dialog.mvPressOk();
    EXPECT_TRUE(dialog.mbAccepted);
    EXPECT_EQ(moVariables[L"FileCardData"].moAsText(), L"Plain;8;x;y\nPlain;8;a;b\n");
}

// The rows that the administrator added are refused all the same when the stored ones could not be read.
TEST_F(SetupTest, ACardRowThatItsLineCannotHoldIsRefusedAfterAFailedLoad)
{
    moStore.miDefineVariable(L"A;B");
    moVariables[L"FileCardData"] = L"A;B;1;\n";
    const auto failing = goFailCalls(L"Task.GetValue", E_FAIL, L"FileCardData");
    auto dialog = moOpen();
    const Window page = dialog.moShowPage(L"File Card");
    User::mzClick(page.moItem(IDC_ADD_VARIABLE));
    dialog.moShowPage(moOutput);
    dialog.mvPressOk();
    EXPECT_TRUE(dialog.mbIsOpen());
    EXPECT_TRUE(page.mbIsShown());
    EXPECT_THAT(moUser.moTakeMessages(), ElementsAre(testing::StartsWith(L"Row 1 (A;B)")));
    EXPECT_FALSE(moVariables.contains(L"FileFormat"));
    EXPECT_EQ(moVariables[L"FileCardData"].moAsText(), L"A;B;1;\n");
}

TEST_F(SetupTest, OnlyALaunchPromptIsStoredIntoAnInstance)
{
    // This add-in object shows the set-up pages of a convert task, but no launch has built a prompt.
    auto dialog = moOpen();
    static_cast<void>(dialog.moShowPage(moConversion));
    EXPECT_EQ(host::Command(HookConfirmLaunch, mpVault->mpUnknown(), mpInstance, L"OK").mlSendTo(mpAddIn),
              S_OK);
    EXPECT_THAT(mpInstance->moVariables, IsEmpty());
}
