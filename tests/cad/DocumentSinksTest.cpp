/*
 * Runs short macros that open, save and print documents, and checks which output files and which
 * configurations or sheets are recorded for them. The constructor writes the three documents;
 * moOutputsOf then sets the task variables, begins a run, executes the macro and passes the
 * recorded outputs through the task instance before giving them back as text. A test has to start
 * the application first, with mlStart or, where it needs planned faults or a certain revision,
 * with mlStartWith. The texts are compared in order, so the order of the Save calls matters.
 */
#include "tests/cad/QVManagerFixture.h"

class DocumentSinksTest : public QVManagerTest
{
protected:
    DocumentSinksTest()
    {
        // Long is active although it is listed second, so a result of Long cannot come from simply
        // taking the first configuration.
        gvWriteFile(moScratch(L"p.qvnprt"), "configuration = Short\nconfiguration = Long\nactive = Long\n"
                                            "flat pattern = A\nflat pattern = B");
        gvWriteFile(moScratch(L"a.qvnasm"), "");
        gvWriteFile(moScratch(L"d.qvndrw"), "sheet = One\nview item = Bolt; Bolt-old\nview item = Nut; Nat");
    }

    // The statements see the open documents p, a and d, and may call Save. Gives "file|text" for each output.
    Texts moOutputsOf(TaskType type, const host::Variables& variables, const std::wstring& statements)
    {
        // The assignment replaces the whole map, so __type has to be added after it, and nothing
        // is left over from an earlier call in the same test.
        mpInstance->moVariables = variables;
        mpInstance->moVariables[L"__type"] = 1;
        mvBeginRun(type);
        EXPECT_EQ(
            mlRun(LR"(Set p = Load("p.qvnprt", 1): Set a = Load("a.qvnasm", 2): Set d = Load("d.qvndrw", 3)
                            )" +
                  statements + LR"(
                            app.DiscardOpenModels True
                        End Sub
                        Function Load(name, kind)
                            Set request = Application.Qorvapp.GetOpenDocSpec("C:\Scratch\" & name)
                            request.DocumentType = kind
                            Set Load = Application.Qorvapp.OpenDoc7(request)
                        End Function
                        Sub Save(document, name)
                            Dim errors As Long, warnings As Long
                            document.Extension.SaveAs "C:\Scratch\Vault\New\" & name, 0, 1, Nothing, errors, warnings)"),
            S_OK)
            << testing::PrintToString(moWorkstation.moDetailsOf(L"MacroError"));

        std::vector<KovManager::File> records;
        // The outputs are written to the instance and read back from it, so the texts show what
        // survives that trip, not just what was held in memory during the run.
        glCheck(moVault.mlWriteFileLists(mpInstance, TaskType::Convert, nullptr));
        glCheck(KovManager::mlReadFileLists(mpInstance, records, true));
        Texts outputs;
        for (const auto& record : records)
            outputs.push_back(goFileNameOf(record.moExtra) + L'|' + record.moConfiguration);
        return outputs;
    }
};

TEST_F(DocumentSinksTest, NameEachOutputByTheTasksChoice)
{
    ASSERT_EQ(moCad.mlStart(), S_OK);
    // A choice of several configurations is recorded as its description or its pattern, such as
    // L*, and not as the names that match. With no choice made, the active configuration Long and
    // the sheet One are named. The last two rows do set OutputConfs and still expect Long.
    const std::tuple<TaskType, host::Variables, std::wstring, std::wstring> cases[] = {
        {TaskType::Convert,
         {{L"FileConfs", 1}, {L"OutputConfs", 3}, {L"FileSheets", 2}, {L"OutputSheets", 2}},
         L"All configurations",
         L"All sheets"},
        {TaskType::Convert, {{L"OutputConfs", 8}, {L"NamedConf", L"L*"}, {L"OutputSheets", 4}}, L"L*", L"One"},
        {TaskType::Convert, {}, L"Long", L"One"},
        {TaskType::Convert, {{L"FileConfs", 5}, {L"OutputConfs", 3}}, L"Long", L"One"},
        {TaskType::Script, {{L"FileConfs", 2}, {L"OutputConfs", 2}}, L"Long", L"One"},
    };
    for (const auto& [type, variables, configuration, sheet] : cases)
        EXPECT_THAT(moOutputsOf(type, variables, L"Save p, \"p.pdf\": Save d, \"d.pdf\""),
                    ElementsAre(L"p.pdf|" + configuration, L"d.pdf|" + sheet));

    EXPECT_TRUE(moStore.mpFindFolder(L"New"));
    // Five cases with three documents each give 15 subscriptions that are made and ended; the
    // sixteenth Advise has no Unadvise yet at this point.
    EXPECT_EQ(moWorkstation.moDetailsOf(L"Advise").size(), 1 + 3 * std::size(cases));
    EXPECT_EQ(moWorkstation.moDetailsOf(L"Unadvise").size(), 3 * std::size(cases));
}

TEST_F(DocumentSinksTest, APartsFlatPatternsMayEachBeAFile)
{
    ASSERT_EQ(mlStartWith("fault = GetFlatPatterns; 1; fail"), S_OK);
    const std::wstring statements = L"Save p, \"p.DXF\": Save a, \"a.dwg\"";
    const host::Variables separate = {{L"SheetMetalExportAs", 1}};
    EXPECT_THAT(moOutputsOf(TaskType::Convert, {}, statements), ElementsAre(L"p.DXF|Long", L"a.dwg|Default"));
    EXPECT_THAT(moOutputsOf(TaskType::Convert, separate, statements),
                ElementsAre(L"A - p.DXF|Long", L"B - p.DXF|Long", L"a.dwg|Default"));

    struct : VaultErrorLog
    {
        void mvLogVaultError(HRESULT, const std::wstring&) override {}
    } noLog;
    // Repeats the second run, but now the planned fault of GetFlatPatterns strikes: both outputs
    // of the part are missing, the assembly's is still recorded, and the failure comes back as
    // E_FAIL from the check-in below.
    EXPECT_THAT(moOutputsOf(TaskType::Convert, separate, statements), ElementsAre(L"a.dwg|Default"));
    EXPECT_EQ(moVault.mlCheckInOutputs(mpVault, mpInstance, noLog), E_FAIL);

    // What the application calls a flat pattern names no folder of the path.
    gvWriteFile(moScratch(L"p.qvnprt"), "flat pattern = ..\\..\\x\nflat pattern = nul\nflat pattern = v2.");
    EXPECT_THAT(moOutputsOf(TaskType::Convert, separate, L"Save p, \"p.dxf\""),
                ElementsAre(L"....x - p.dxf|Default", L"nul - p.dxf|Default", L"v2. - p.dxf|Default"));
}

TEST_F(DocumentSinksTest, ADocumentThatRefusesDoesNotHideTheOthers)
{
    const std::string refusal = "fault = GetDocumentType; 0; fail\n";
    ASSERT_EQ(mlStartWith(refusal + refusal + "fault = get_Name; 0; fail\nfault = GetDocumentType; 1; fail"),
              S_OK);
    // The part drops out altogether, while the assembly keeps its place in the list with an empty
    // configuration.
    EXPECT_THAT(moOutputsOf(TaskType::Script, {}, L"Save p, \"p.pdf\": Save a, \"a.pdf\": Save d, \"d.pdf\""),
                ElementsAre(L"a.pdf|", L"d.pdf|One"));
}

TEST_F(DocumentSinksTest, OnlyAPrintTaskHearsOfPrinting)
{
    moWorkstation.mvAddPrinter(L"Plotter");
    ASSERT_EQ(moCad.mlStart(), S_OK);
    const std::wstring statements = L"d.Extension.PrintOut2 Empty, 1, False, \"Plotter\", \"\"";
    // Printing makes no file, so the record has a sheet but an empty file name.
    EXPECT_THAT(moOutputsOf(TaskType::Print, {}, statements), ElementsAre(L"|One"));
    EXPECT_THAT(moOutputsOf(TaskType::Script, {}, statements), IsEmpty());
}

TEST_F(DocumentSinksTest, AnOldApplicationInRegressionModeGetsItsViewItemsRenamed)
{
    goUserSettings().mbWriteDword(L"ForceRegressionMode", 1);
    for (const auto& [scenario, renamed] :
         {std::pair{"revision = 21.2", Texts{L"Bolt"}}, {"revision = 21.3", {}}})
    {
        ASSERT_EQ(mlStartWith(scenario), S_OK);
        EXPECT_THAT(moOutputsOf(TaskType::Convert, {}, L"Save d, \"d.pdf\""), SizeIs(1));
        // Of the drawing's two view items only Bolt is renamed, and only at revision 21.2;
        // Bolt-old begins with Bolt, whereas Nat does not begin with Nut.
        EXPECT_EQ(moWorkstation.moDetailsOf(L"put_ShownName"), renamed);
    }
}
