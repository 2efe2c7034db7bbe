#include "tests/journeys/RunFixture.h"

namespace
{
struct Conversion
{
    const wchar_t* mpSource;
    host::Variables moVariables;
    Texts moOutputs;          // below Out
    Texts moLinesOfLast = {}; // what the last of them records
    std::wstring moLog = {};
};
} // namespace

class ConvertTest : public RunTest
{
protected:
    ConvertTest()
    {
        moStore.moPutFile(L"p.qvnprt",
                          "configuration = Default\nconfiguration = a/b\nactive = a/b\nrevision = B\n"
                          "flat pattern = Lid\nflat pattern = Base\n3D view = Cut\n"
                          "card = Default; Number; 1:2?\ncard = a/b; Number; x\\y\ncard = @; Number; 9");
        moStore.moPutFile(L"one.qvnprt", "");
        moStore.moPutFile(L"a.qvnasm", "reference = one.qvnprt\nvirtual component = Shim");
        moStore.moPutFile(L"d.qvndrw", "sheet = Sheet1\nsheet = sheet2\nsheet = Sheet3\nactive = sheet2");
        moStore.moPutFile(L"import.STEP", "");
    }

    void mvCheck(std::initializer_list<Conversion> conversions)
    {
        for (const auto& [source, variables, outputs, lines, log] : conversions)
        {
            const std::wstring folder = goFormat(L"Out%d\\", ++miConversions);
            SCOPED_TRACE(goEncode(folder + source));
            mvNewTask(TaskType::Convert, variables);
            mpInstance->moVariables.emplace(L"OutputPath", L"<Filename>_<Configuration>");
            for (const wchar_t* name : {L"OutputPath", L"OutputPath2"})
            {
                if (const auto pattern = mpInstance->moVariables.find(name);
                    pattern != mpInstance->moVariables.end())
                    pattern->second = LR"(<VaultPath>\)" + folder + pattern->second.moAsText();
            }

            EXPECT_EQ(mlRunOn({source}), S_OK);
            mvExpectLog(log);
            EXPECT_EQ(moFilesIn(folder), outputs);
            if (!lines.empty())
                mzExpectLines(KeyedText(moStored(folder + outputs.back()).moGetVersion().moContent), lines);
            EXPECT_TRUE(moLeftByLastMacro().starts_with(L"open documents = 0|"));
        }
    }

    Texts moFilesIn(const std::wstring& folder) const
    {
        Texts files;
        for (const std::wstring& path : moVaultFiles())
        {
            if (path.starts_with(folder))
                files.push_back(path.substr(folder.size()));
        }
        return files;
    }

    std::wstring moLeftByLastMacro() const { return moWorkstation.moDetailsOf(L"MacroEnded").back(); }

    int miConversions = 0;
};

TEST_F(ConvertTest, ATaskWithNothingButAFormatUsesTheDefaults)
{
    mvNewTask(TaskType::Convert, {{L"FileFormat", 5}});
    EXPECT_EQ(mlRunOn({L"p.qvnprt", L"import.STEP"}), S_OK);
    mvExpectLog({});
    EXPECT_THAT(moVaultFiles(), testing::IsSupersetOf(
                                    {L"p_qvnprt_Default.pdf", L"p_qvnprt_ab.pdf", L"import_STEP_Default.pdf"}));
    mzExpectLines(KeyedText(moStored(L"p_qvnprt_ab.pdf").moGetVersion().moContent),
                  {L"configuration = a/b", L"qvPDFExportInColor = on", L"qvPDFExportHighQuality = off"});
}

TEST_F(ConvertTest, EachFormatGetsItsOptions)
{
    static_cast<void>(goKey(HKEY_CURRENT_USER, LR"(SOFTWARE\Qorvane\Qorvane 2025\Export Settings)"));
    mvCheck({
        {L"one.qvnprt",
         {{L"FileFormat", 3}, {L"AcisGeometry", 2}},
         {L"one_Default.sat"},
         {L"qvAcisOutputGeometryPreference = 2", L"qvOutputVersion = 18"}},
        {L"one.qvnprt",
         {{L"FileFormat", L"Adobe PDF (*.pdf)"}, {L"PdfInColor", false}, {L"PdfHighQuality", 1}},
         {L"one_Default.pdf"},
         {L"qvPDFExportInColor = off", L"qvPDFExportHighQuality = on"}},
        {L"one.qvnprt",
         {{L"FileFormat", 6}, {L"TifCompressionScheme", 1}},
         {L"one_Default.psd"},
         {L"qvTiffImageType = 1", L"qvTiffCompressionScheme = 1"}},
        {L"one.qvnprt",
         {{L"FileFormat", 13}, {L"IgesRepresentation", 3}, {L"IgesExportFreeCurves", false}},
         {L"one_Default.igs"},
         {L"qvIGESRepresentation = 3", L"qvIGESExportFreeCurves = off"}},
        {L"one.qvnprt", {{L"FileFormat", 14}}, {L"one_Default.jpg"}},
        {L"one.qvnprt",
         {{L"FileFormat", 17}, {L"ParasolidFlattenHierarchy", true}},
         {L"one_Default.x_b"},
         {L"qvParasolidOutputVersion = 17", L"qvXTAssemSaveFormat = on"}},
        {L"one.qvnprt",
         {{L"FileFormat", 18}, {L"StepVersion", 214}},
         {L"one_Default.step"},
         {L"qvStepAP = 214"}},
        {L"one.qvnprt", {{L"FileFormat", 18}, {L"StepVersion", 242}}, {L"one_Default.stp"}},
        {L"one.qvnprt",
         {{L"FileFormat", 19}, {L"StlQuality", 3}, {L"StlCustomDeviation", 1.5}, {L"StlCustomAngle", 30.0}},
         {L"one_Default.stl"},
         {L"qvSTLQuality = 3", L"qvSTLBinaryFormat = on", L"tessellation = 56", L"angle = 0.52359878"}},
        {L"one.qvnprt",
         {{L"FileFormat", 22}, {L"VrmlOutputAsUnit", 2}},
         {L"one_Default.wrl"},
         {L"qvExportVrmlUnits = 2"}},
        {L"a.qvnasm",
         {{L"FileFormat", 10}, {L"VdrwOkayToMeasure", true}},
         {L"a_Default.vasm", L"Shim^a_Default.vprt"},
         {L"qvVistrelOkayToMeasure = on"}},
    });
}

TEST_F(ConvertTest, ConfigurationsAndSheetsAreChosenAndNamed)
{
    mvCheck({
        {L"p.qvnprt",
         {{L"FileFormat", 5}, {L"OutputPath", L"x"}, {L"OutputPath2", LR"(<Revision>\<Configuration>)"}},
         {L"x_0.pdf", LR"(B\Default.pdf)", L"x_1.pdf", LR"(B\ab.pdf)"},
         {L"configuration = a/b"}},
        {L"p.qvnprt",
         {{L"FileFormat", 5}, {L"OutputPath", L"x"}, {L"OutputConfs", 5}},
         {L"x.pdf"},
         {L"configuration = a/b"}},
        {L"p.qvnprt",
         {{L"FileFormat", 10}, {L"OutputConfs", 8}, {L"NamedConf", L"dEF*"}, {L"FileConfs", 2}},
         {L"p_All.vprt"},
         {L"qvVistrelSaveAsSelectionOption = 2", L"qvVistrelSelectionList = Default"}},
        {L"p.qvnprt",
         {{L"FileFormat", 5}, {L"OutputConfs", 8}, {L"NamedConf", L"it's \"x\""}},
         {},
         {},
         L"Document 'p.qvnprt' didn't contain any configurations named 'it's \"x\"'."},
        {L"d.qvndrw",
         {{L"FileFormat", 5}, {L"OutputSheets", 9}, {L"NamedSheet", L"Sheet*"}},
         {L"d_Sheet1.pdf", L"d_Sheet3.pdf"},
         {L"sheet = Sheet3", L"sheets = Sheet3", L"save options = 3"}},
        {L"d.qvndrw",
         {{L"FileFormat", 5}, {L"FileSheets", 2}},
         {L"d_All.pdf"},
         {L"sheets = Sheet1,sheet2,Sheet3"}},
        {L"d.qvndrw",
         {{L"FileFormat", 10}, {L"OutputSheets", 4}},
         {L"d_sheet2.vdrw"},
         {L"qvVistrelSaveAsSelectionOption = 0"}},
        {L"d.qvndrw",
         {{L"FileFormat", 5}, {L"OutputSheets", 8}},
         {},
         {},
         L"Document 'd.qvndrw' didn't contain any sheets named 'Default'."},
    });
}

// The viewer's choice of what to save stays set in the application, so each file sets it anew: a part saved
// one configuration to a file after a drawing saved its sheets by name still saves the one alone.
TEST_F(ConvertTest, AViewerFileOfOneConfigurationHoldsThatOneAlone)
{
    mvNewTask(TaskType::Convert,
              {{L"FileFormat", 10}, {L"OutputSheets", 8}, {L"NamedSheet", L"Sheet*"}, {L"FileSheets", 2}});
    EXPECT_EQ(mlRunOn({L"d.qvndrw", L"p.qvnprt"}), S_OK);
    mvExpectLog({});
    mzExpectLines(KeyedText(moStored(L"d_qvndrw_All.vdrw").moGetVersion().moContent),
                  {L"qvVistrelSaveAsSelectionOption = 2", L"qvVistrelSelectionList = Sheet1|Sheet3"});
    mzExpectLines(KeyedText(moStored(L"p_qvnprt_ab.vprt").moGetVersion().moContent),
                  {L"configuration = a/b", L"qvVistrelSaveAsSelectionOption = 0"});
}

TEST_F(ConvertTest, CardValuesShapeThePathButCannotLeaveIt)
{
    moStore.moPutFile(L"evil.qvnprt", "configuration = ..\nconfiguration = v1.2\n"
                                      "card = ..; Number; .?./..\\\tx\ncard = v1.2; Number; \xD0\x96.1");
    const host::Variables variables = {
        {L"FileFormat", 5}, {L"UsedVariables", L"Number"}, {L"OutputPath", LR"(<Configuration>\%Number%\f)"}};
    host::Variables allInOne = variables;
    allInOne[L"FileConfs"] = 2;
    mvCheck({
        {L"p.qvnprt", variables, {LR"(Default\12\f.pdf)", LR"(ab\x\y\f.pdf)"}},
        {L"p.qvnprt", allInOne, {LR"(All\9\f.pdf)"}},
        {L"evil.qvnprt", variables, {LR"(__\__\__\x\f.pdf)", L"v1.2\\\u0416.1\\f.pdf"}},
    });
}

TEST_F(ConvertTest, AValueThatNoMacroCanHoldFailsItsFileAlone)
{
    moStore.moPutFile(L"long.qvnprt", "revision = " + std::string(30000, 'r'));
    mvNewTask(TaskType::Convert,
              {{L"FileFormat", 5}, {L"OutputPath", LR"(<VaultPath>\<Filename>_<Revision>)"}});
    EXPECT_EQ(mlRunOn({L"long.qvnprt", L"p.qvnprt"}), S_OK);
    mvExpectLog(L"The macro for the file 'long.qvnprt' was not run: The value of <Revision> is too long for a "
                L"statement of the macro.");
    EXPECT_THAT(moVaultFiles(), testing::IsSupersetOf({L"p_B_0.pdf", L"p_B_1.pdf"}));
}

TEST_F(ConvertTest, DxfSettingsHoldForTheFileAndAreAlwaysPutBack)
{
    moStore.moPutFile(LR"(Maps\m.map)", "map");
    mvCheck({
        {L"d.qvndrw",
         {{L"FileFormat", 9},
          {L"FileSheets", 10},
          {L"Dxf_Splines_Export", 1},
          {L"Dxf_End_Point_Merging", L"0,25"}},
         {L"d_All.dwg"},
         {L"qvDxfVersion = 3", L"qvDxfKeepSplines = off", L"qvDxfMergingDistance = 0.25",
          L"qvDxfMultiSheetOption = 1", L"qvDxfExportAllSheetsToPaperSpace = on", L"qvDxfMapping = none"}},
        {L"p.qvnprt",
         {{L"FileFormat", 8},
          {L"OutputConfs", 4},
          {L"EnableMapFile", 1},
          {L"Dxf_End_Point_Merging", L"1 mm"},
          {L"MapFilePath", LR"(<VaultPath>\Maps\m.map)"}},
         {L"p_ab.dxf"},
         {L"options = 2175", L"alignment = 0,0,0,1,0,0,0,1,0,0,0,1", L"qvDxfKeepSplines = on",
          L"qvDxfMergingDistance = 0", LR"(qvDxfMappingFiles = C:\Scratch\Vault\Maps\m.map)"}},
        {L"p.qvnprt",
         {{L"FileFormat", 8}, {L"OutputConfs", 4}, {L"SheetMetalExportAs", 1}},
         {L"Lid - p_ab.dxf", L"Base - p_ab.dxf"}},
        {L"a.qvnasm",
         {{L"FileFormat", 8}},
         {},
         {},
         L"Unsupported Qorvane file extension \r\nThe file 'Shim^a.qvnprt' can't be converted to the file extension '.dxf'."},
    });
    EXPECT_EQ(goReadFile(moInVault(LR"(Maps\m.map)")), "map");
    EXPECT_THAT(goEncode(moLeftByLastMacro()), HasSubstr("qvDxfVersion = 0|"));

    moWorkstation.mvSetScenario("fault = ExportToDWG2; 0; fail");
    mvNewTask(TaskType::Convert, {{L"FileFormat", 8}});
    EXPECT_EQ(mlRunOn({L"p.qvnprt"}), S_OK);
    EXPECT_THAT(goEncode(moErrorLog()),
                testing::StartsWith("Error while converting file 'p.qvnprt': \r\nAn unexpected error"));
    EXPECT_THAT(goEncode(moLeftByLastMacro()),
                AllOf(HasSubstr("open documents = 0|"), HasSubstr("qvDxfVersion = 0|")));

    // So are the drawing's choices of sheets and space.
    mvCheck({{L"d.qvndrw", {{L"FileFormat", 9}, {L"FileSheets", 10}}, {L"d_All.dwg"}}});
    EXPECT_THAT(goEncode(moLeftByLastMacro()), AllOf(HasSubstr("qvDxfMultiSheetOption = 0|"),
                                                     HasSubstr("qvDxfExportAllSheetsToPaperSpace = off|")));
}

TEST_F(ConvertTest, Publishes3dPdf)
{
    const std::wstring theme = moScratch(L"theme.xml");
    gvWriteFile(theme, "");
    moStore.moPutFile(L"blank.qvnprt", "configuration = \n3D view = Cut");
    moStore.moPutFile(L"nameless.qvnprt", "configuration = Default\ncard = Default; Number; \n3D view = Cut");
    mvCheck({
        {L"p.qvnprt",
         {{L"FileFormat", 1},
          {L"Part3DPDFThemePath", theme},
          {L"PartThemeAndViewsChecks", 6},
          {L"PartPrimaryViews", 4 + 256 + 1024},
          {L"OutputPath2", L"copy"}},
         {L"p_ab.pdf", L"copy.pdf"},
         {L"standard views = 1,7,9,0,0,0,0,0,0,0", L"more views = Cut"}},
        {L"one.qvnprt",
         {{L"FileFormat", 1}, {L"Part3DPDFThemePath", theme}, {L"OutputPath2", L"copy"}},
         {},
         {},
         L"The source file 'one.qvnprt' does not contain any view(s) to publish."},
        {L"p.qvnprt",
         {{L"FileFormat", 1}, {L"Part3DPDFThemePath", L""}},
         {},
         {},
         L"Couldn\u2019t access Theme file"},
        {L"d.qvndrw", {{L"FileFormat", 1}}, {}, {}, L"The file extension 'qvndrw' is not supported."},
        {L"blank.qvnprt", {{L"FileFormat", 1}, {L"Part3DPDFThemePath", theme}}, {L"blank_.pdf"}},
        {L"nameless.qvnprt",
         {{L"FileFormat", 1},
          {L"Part3DPDFThemePath", theme},
          {L"OutputPath", L"%Number%"},
          {L"UsedVariables", L"Number"}},
         {},
         {},
         L"The output path pattern 'Out6\\%Number%' gives no file name for 'nameless.qvnprt'."},
    });

    moWorkstation.mvSetScenario("revision = 24.0");
    mvCheck({
        {L"p.qvnprt",
         {{L"FileFormat", 1}, {L"Part3DPDFThemePath", theme}},
         {},
         {},
         L"Unsupported Qorvane version found on the task host "},
        {L"one.qvnprt",
         {{L"FileFormat", 8}},
         {},
         {},
         L"Unsupported version ( Qorvane 2017 or earlier) is found on the task host"},
    });
}

TEST_F(ConvertTest, WhatTheApplicationRefusesIsLogged)
{
    moStore.moPutFile(L"\u0416.txt", "");
    moStore.moPutFile(L"future.qvnprt", "open error = 8");
    moStore.moPutFile(L"\u0416.qvnprt", "open error = 4");
    moStore.moPutFile(L"ole.qvndrw", "save error = 4096; 512");
    mvCheck({
        {L"\u0416.txt", {{L"FileFormat", 5}}, {}, {}, L"The file extension 'txt' is not supported."},
        {L"future.qvnprt", {{L"FileFormat", 5}}, {}, {}, L"Document 'future.qvnprt' is future version."},
        {L"\u0416.qvnprt",
         {{L"FileFormat", 5}},
         {},
         {},
         L"Method call ModelDoc2::OpenDoc7 for document '?.qvnprt' failed. Error code 4 returned."},
        {L"ole.qvndrw",
         {{L"FileFormat", 19}},
         {},
         {},
         L"The file 'ole.qvndrw' and sheet 'Sheet1' can't be converted to the file extension '.stl'."},
        {L"ole.qvndrw",
         {{L"FileFormat", 5}},
         {},
         {},
         L"Method call ModelDocExtension::SaveAs for document 'Out5\\ole_Sheet1.pdf' and sheet 'Sheet1' failed. Error code "
         L"4096 returned.\r\nThis document contains OLE objects. Such objects can't be converted outside of Qorvane. "
         L"Please open the document and perform the conversion from Qorvane."},
    });
}

TEST_F(ConvertTest, TheMacroAndTheRunAgreeOnTheLog)
{
    moStore.moPutFile(L"note.txt", "");
    for (const std::wstring& folder :
         Texts{LR"(\Logs\A)", LR"(<VaultPath>\Logs\)", moScratch(L"Outside"), LR"(\\.\C:\Scratch\Device)"})
    {
        mvNewTask(TaskType::Convert, {{L"FileFormat", 5}, {L"ErrorLogPath", folder}});
        gbCreateFolders(moScratch(L"Device"));
        EXPECT_EQ(mlRunOn({L"one.qvnprt", L"note.txt"}), S_OK);
        mvExpectOutcome(TaskStatus::Failed,
                        L"Task finished with errors. Please see the log-file for more details.");
    }
}

TEST_F(ConvertTest, EveryLogThatTheMacrosWriteIsFound)
{
    const Texts sources = {LR"(A\note.txt)", LR"(B\note.txt)", LR"(b\other.txt)"};
    for (const std::wstring& source : sources)
        moStore.moPutFile(source, "");
    mvNewTask(TaskType::Convert, {{L"FileFormat", 5}, {L"ErrorLogPath", LR"(<Path>\Logs)"}});
    EXPECT_EQ(mlRunOn(sources), S_OK);

    mvExpectOutcome(TaskStatus::Failed,
                    L"Task finished with errors. Please see the log-file for more details.");
    const std::wstring log = LR"(\Logs\)" + mpInstance->moGuid + L".log";
    const std::wstring line = L"The file extension 'txt' is not supported.\r\n";
    EXPECT_THAT(moVaultFiles(), testing::IsSupersetOf({L"A" + log, L"B" + log}));
    EXPECT_EQ(goDecode(moStored(L"A" + log).moGetVersion().moContent), line);
    EXPECT_EQ(goDecode(moStored(L"B" + log).moGetVersion().moContent), line + line);
}
