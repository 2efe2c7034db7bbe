#include "tests/journeys/SetupFixture.h"

class PrintSetupTest : public SetupTest
{
protected:
    PrintSetupTest() { moVariables[L"__type"] = 2; }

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
    EXPECT_THAT(names, ElementsAre(L"Menu Command", moPrinter, moPaper, moMargins, moFiles));

    const Window printer = dialog.moShowPage(moPrinter);
    EXPECT_THAT(
        User::mzRowsOf(printer.moItem(IDC_PAPER_PRINTERS)),
        ElementsAre(L"A|", L"B|", L"C|", L"D|", L"E|", L"A0|", L"A1|", L"A2|", L"A3|", L"A4|", L"Default|"));
    const Window paper = dialog.moShowPage(moPaper);
    UpdateWindow(paper);
    EXPECT_FALSE(paper.moItem(IDC_SCALE).mbIsEnabled());
    EXPECT_FALSE(paper.moItem(IDC_SCALE_ALLOW).mbIsEnabled());
    dialog.mvPressOk();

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
