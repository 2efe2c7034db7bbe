// Whole tasks as their users meet them: an administrator defines one from nothing on the set-up pages, a user
// launches it, a worker runs it in an add-in object of its own, and the user looks at what it did.
#include "tests/journeys/RunFixture.h"
#include "tests/journeys/WindowFixture.h"

// A test goes through mvChooseType, mvSetUp, moLaunch, mvRun and moDetails in that order. mpTask
// carries the settings from one dialog to the next and into the launch; moLaunch puts a new
// mpInstance in place, which the run and the details page then use.
class EndToEndTest : public RunTest
{
protected:
    static constexpr wchar_t moRestart[] =
        L"You must restart the task property dialog box in order to see the new user interface.";

    EndToEndTest() { gvSeatUserAtAddIn(); }

    // Opens the task's properties, lets the administrator work, and presses OK.
    void mvSetUp(const std::function<void(host::PropertiesDialog&)>& work)
    {
        host::PropertiesDialog dialog(mpAddIn, *mpVault, *mpTask);
        work(dialog);
        dialog.mvPressOk();
        ASSERT_TRUE(dialog.mbAccepted);
    }

    // A new task is a script task; the pages of another type appear when the properties are opened again.
    void mvChooseType(const wchar_t* type)
    {
        // Works only on a task that still has its first type, because it expects exactly these two
        // pages before it chooses.
        mvSetUp([&](host::PropertiesDialog& dialog) {
            Texts pages;
            for (const auto& page : dialog.moGetPages())
                pages.push_back(page.moName);
            EXPECT_THAT(pages, ElementsAre(L"Menu Command", L"Script"));
            User::mzChoose(dialog.moShowPage(L"Script").moItem(IDC_TASK_TYPE), type);
        });
    }

    // The host makes an instance of the task for each launch.
    std::vector<host::Selection> moLaunch(const Texts& paths,
                                          const std::function<void(host::LaunchPrompt&)>& answer = {})
    {
        // Replaces the instance of any earlier launch, so mvRun and moDetails refer to the latest
        // one.
        mpInstance = goCreate<host::TaskInstance>(mpTask->moVariables);
        std::vector<host::Selection> files;
        for (const std::wstring& path : paths)
            files.push_back(mpVault->moSelect(path));
        host::LaunchPrompt prompt(mpAddIn, *mpVault, *mpInstance, files);
        // Passing no answer is itself a check: the launch must then open no prompt of this kind.
        EXPECT_EQ(prompt.mbIsOpen(), static_cast<bool>(answer));
        if (answer)
        {
            answer(prompt);
            prompt.mvPressOk();
        }
        EXPECT_FALSE(prompt.mbCancelled);
        // The prompt's list is returned rather than the local one, so that the run gets the files
        // as the launch left them.
        return prompt.moFiles;
    }

    // By a worker, which has an add-in object of its own.
    void mvRun(const std::vector<host::Selection>& files)
    {
        // Replacing the add-in object before the run means that the run cannot lean on anything
        // the set-up or launch kept in the old object's members.
        mpAddIn = host::goLoadAddIn();
        EXPECT_EQ(mlRun(files), S_OK);
        mvExpectOutcome(TaskStatus::Succeeded);
    }

    Texts moDetails()
    {
        const host::DetailsPane pane(mpAddIn, *mpVault, *mpInstance);
        const auto& page = pane.moGetPages().at(0);
        Texts rows = User::mzRowsOf(page.moWindow.moItem(IDC_DETAILS_LIST));
        // The page's title becomes the first element, so one ElementsAre checks both title and
        // rows. The vault's root is then replaced by a fixed word, to keep the expected texts
        // independent of where the vault lies.
        rows.insert(rows.begin(), page.moName);
        for (std::wstring& row : rows)
            giReplaceAll(row, moStore.moGetRoot(), L"<root>");
        return rows;
    }

    ComPtr<host::TaskProperties> mpTask = goCreate<host::TaskProperties>();
    User moUser;
};

TEST_F(EndToEndTest, AConvertTaskFromNothingToCheckedInFiles)
{
    moStore.miDefineVariable(L"Title");
    // Two configurations with Big active: the choice made at launch must leave only Big to
    // convert.
    moStore.moPutFile(LR"(Parts\p.qvnprt)",
                      "configuration = Default\nconfiguration = Big\nactive = Big\ncard = @; Number; 7");
    moStore.moPutFile(L"a.qvnasm", "reference = Parts\\p.qvnprt");

    mvChooseType(L"File Conversion");
    EXPECT_THAT(moUser.moTakeMessages(), ElementsAre(moRestart));
    // This has to be a second opening of the properties, since the conversion pages are not there
    // while the type is being chosen.
    mvSetUp([](host::PropertiesDialog& dialog) {
        User::mzClick(dialog.moShowPage(L"Menu Command").moItem(IDC_MENU_DISPLAY));
        const Window conversion = dialog.moShowPage(L"Conversion Settings");
        User::mzChoose(conversion.moItem(IDC_FORMAT), L"Adobe PDF (*.pdf)");

        const Window card = dialog.moShowPage(L"File Card");
        User::mzClick(card.moItem(IDC_ADD_VARIABLE));
        User::mzType(card.moItem(IDC_FREE_TEXT), L"Released");
        User::mzChoose(card.moItem(IDC_DESTINATION), L"Title");

        const Window output = dialog.moShowPage(L"Output File Details");
        // For the configuration Big of p.qvnprt this becomes Out\p_Big, and the chosen format adds
        // .pdf.
        User::mzType(output.moItem(IDC_PATH), LR"(<VaultPath>\Out\<Filename>_<Configuration>)");
        User::mzClick(output.moItem(IDC_REFER_TO_SOURCE));
    });
    // No menu text was typed, so this is the text that the task gets by itself when its command is
    // displayed.
    EXPECT_THAT(mpTask->moMenuCommands,
                ElementsAre(testing::Field(&host::TaskProperties::MenuCommand::moMenuText, L"Convert Files")));

    // The user may change the configurations and the path, and takes only the active configuration.
    const auto files = moLaunch({LR"(Parts\p.qvnprt)"}, [](host::LaunchPrompt& prompt) {
        const Window page = prompt.moShowPage(L"Conversion Settings");
        EXPECT_FALSE(page.moItem(IDC_FORMAT).mbIsShown());
        EXPECT_EQ(page.moItem(IDC_PATH).moGetText(), LR"(<VaultPath>\Out\<Filename>_<Configuration>)");
        // The page has child dialogs as panels, and the wanted button is on the one that is shown.
        // Passing the last panel found makes FindWindowExW go on to the next; the loop relies on
        // one of them being visible.
        Window panel = FindWindowExW(page, nullptr, WC_DIALOG, nullptr);
        while (!panel.mbIsShown())
            panel = FindWindowExW(page, panel, WC_DIALOG, nullptr);
        User::mzClick(panel.moItem(IDC_CONFS_LAST));
    });
    mvRun(files);

    EXPECT_THAT(moVaultFiles(), testing::Contains(LR"(Out\p_Big.pdf)"));
    EXPECT_EQ(moCardValue(LR"(Out\p_Big.pdf)", L"Title").moAsText(), L"Released");
    EXPECT_THAT(moStored(LR"(Out\p_Big.pdf)").moGetVersion().moReferences,
                ElementsAre(testing::Field(&host::Reference::moPath, moInVault(LR"(Parts\p.qvnprt)"))));
    // The single row also shows that Default was not converted. Its fields are file,
    // configuration, version, source folder and output.
    EXPECT_THAT(moDetails(),
                ElementsAre(L"Converted Files", LR"(p.qvnprt|Big|1/1|<root>\Parts|<root>\Out\p_Big.pdf)"));
}

TEST_F(EndToEndTest, AScriptTaskFromNothingToACheckedInCopy)
{
    moStore.moPutFile(L"p.qvnprt", "configuration = Default");
    // The lines end in CR LF because the text is typed into an edit control, which breaks lines
    // only there. The file is named after the instance's GUID, so the test can work out the
    // expected name from mpInstance once the launch has made it.
    const std::wstring script =
        L"Option Explicit\r\n"
        L"\r\n"
        L"Sub main()\r\n"
        L"    Dim request As Object, model As Object, errors As Long, warnings As Long\r\n"
        L"    Set request = Application.Qorvapp.GetOpenDocSpec(\"<Filepath>\")\r\n"
        L"    request.DocumentType = qvDocPart\r\n"
        L"    request.Silent = True\r\n"
        L"    Set model = Application.Qorvapp.OpenDoc7(request)\r\n"
        L"    model.Extension.SaveAs \"<VaultPath>\\Copies\\<TaskInstanceGuid>.step\", 0, 1, _\r\n"
        L"        Nothing, errors, warnings\r\n"
        L"    Application.Qorvapp.QuitDoc model.GetTitle\r\n"
        L"End Sub\r\n";

    mvChooseType(L"General");
    mvSetUp([&](host::PropertiesDialog& dialog) {
        User::mzType(dialog.moShowPage(L"Script").moItem(IDC_SCRIPT), script);
        const Window command = dialog.moShowPage(L"Menu Command");
        User::mzClick(command.moItem(IDC_MENU_DISPLAY));
        User::mzType(command.moItem(IDC_MENU_TEXT), L"Copy as STEP");
    });
    EXPECT_THAT(mpTask->moMenuCommands,
                ElementsAre(testing::Field(&host::TaskProperties::MenuCommand::moMenuText, L"Copy as STEP")));

    mvRun(moLaunch({L"p.qvnprt"}));
    EXPECT_THAT(moVaultFiles(), testing::Contains(L"Copies\\" + mpInstance->moGuid + L".step"));
    // A script task has no list of its own outputs on the page, so the selected file is shown, and
    // its folder is the vault's root itself.
    EXPECT_THAT(moDetails(), ElementsAre(L"Selected Files", L"p.qvnprt|1/1|<root>"));
}

TEST_F(EndToEndTest, APrintTaskFromNothingToPrintedFiles)
{
    moWorkstation.mvAddPrinter(L"Office");
    moStore.moPutFile(L"p.qvnprt", "configuration = Default");
    moStore.moPutFile(L"a.qvnasm", "reference = p.qvnprt");
    // The drawing refers to the assembly, and the assembly to the part. Launching on the assembly
    // is expected to add the drawing but not the part, so the total starts at 2.
    moStore.moPutFile(L"d.qvndrw", "sheet = Wide; 8; 0.42; 0.297\nreference = a.qvnasm");

    mvChooseType(L"Printing");
    EXPECT_THAT(moUser.moTakeMessages(), ElementsAre(moRestart));
    mvSetUp([](host::PropertiesDialog& dialog) {
        User::mzClick(dialog.moShowPage(L"Menu Command").moItem(IDC_MENU_DISPLAY));
        const Window printer = dialog.moShowPage(L"Printer");
        User::mzClick(printer.moItem(IDC_PRINTER_FIXED));
        // The printer's name is typed into the edit control inside the named control, not into
        // that control itself.
        User::mzType(FindWindowExW(printer.moItem(IDC_PRINTER_NAME), nullptr, L"Edit", nullptr), L"Office");
        User::mzClick(dialog.moShowPage(L"Files").moItem(IDC_SELECT_DRAWINGS));
    });
    EXPECT_THAT(mpTask->moMenuCommands,
                ElementsAre(testing::Field(&host::TaskProperties::MenuCommand::moMenuText, L"Print Files")));

    // The prompt adds the assembly's drawing, and the user asks for two copies of each.
    moUser.mvOnNextDialog([](Window prompt) {
        // Set before the launch, because the prompt appears while moLaunch is running. Two files
        // with one copy each give 2, and two copies of each give 4.
        EXPECT_EQ(prompt.moItem(IDC_TOTAL).moGetText(), L"Total: 2");
        User::mzType(prompt.moItem(IDC_COPIES), L"2");
        EXPECT_EQ(prompt.moItem(IDC_TOTAL).moGetText(), L"Total: 4");
        User::mzClick(prompt.moItem(IDOK));
    });
    // No answer is passed although a prompt appears: this one is a dialog of its own, handled
    // above, and does not count as an open LaunchPrompt.
    mvRun(moLaunch({L"a.qvnasm"}));

    Texts jobs;
    for (const KeyedText& job : moWorkstation.moTakePrintJobs())
        jobs.push_back(goFileNameOf(job.moFirst(L"source")) + L" on " + job.moFirst(L"printer") + L", copies " +
                       job.moFirst(L"copies"));
    // Two copies are one job with a count of 2, not two jobs. The assembly prints first, whereas
    // the details page below lists the drawing first.
    EXPECT_THAT(jobs, ElementsAre(L"a.qvnasm on Office, copies 2", L"d.qvndrw on Office, copies 2"));
    // The second field is the sheet's name for a drawing and stays empty for the assembly.
    EXPECT_THAT(moDetails(), ElementsAre(L"Printed Files", L"d.qvndrw|Wide|Office|1/1|<root>",
                                         L"a.qvnasm||Office|1/1|<root>"));
}
