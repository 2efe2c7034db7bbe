/*
 * Drives the script page of the task's property dialog, and the modal script dialog opened from
 * the output page, through simulated typing and clicks. The tests compare the variables stored
 * afterwards with the built-in macros and the text typed. The variables live in the fixture, so
 * each dialog opened within a test starts from what the one before it stored.
 */
#include "tests/journeys/SetupFixture.h"
#include "tests/support/Image.h"

class ScriptPageTest : public SetupTest
{
protected:
    static constexpr wchar_t moRestart[] =
        L"You must restart the task property dialog box in order to see the new user interface.";

    // Without variables the dialog sees a new task that has nothing stored yet.
    ScriptPageTest() { moVariables.clear(); }

    // A script that was not stored reads as empty text.
    std::wstring moScript() { return moVariables[L"__script"].moAsText(); }
    // The dialog stores a built-in macro with one more line end than the macro itself has.
    static std::wstring mzTemplate(TaskType type) { return host::goGetBuiltInMacro(type) + L'\n'; }

    void mvInModalDialog(const std::function<void(Window)>& work)
    {
        // The work has to be registered before the click, because the click does not return until
        // the modal dialog is closed. The property dialog's own OK is not pressed, so whatever is
        // stored comes from the modal one.
        moUser.mvOnNextDialog(work);
        User::mzClick(moOpen().moShowPage(moOutput).moItem(IDC_ADVANCED_SCRIPT));
    }
};

TEST_F(ScriptPageTest, ANewTaskIsAScriptTaskUntilAnotherTypeIsChosen)
{
    moOpen().mvPressOk();
    mvExpectStored(L"__type=3 __qv_version=0 __menucmd_display=false");
    EXPECT_EQ(moScript(), mzTemplate(TaskType::Script));

    mvEdit(L"Script", [&](Window page) {
        User::mzType(page.moItem(IDC_SCRIPT), L"mine ");
        moUser.moMenuChoice = L"Task Instance GUID";
        User::mzClick(page.moItem(IDC_INSERT_MACRO));
        for (const wchar_t* type : {L"Printing", L"File Conversion", L"General"})
            User::mzChoose(page.moItem(IDC_TASK_TYPE), type);
    });
    // The last choice returns to the type stored before, so the edited script stays instead of
    // giving way to a template.
    EXPECT_EQ(moScript(), L"mine <TaskInstanceGuid>");

    mvEdit(L"Script", [](Window page) { User::mzChoose(page.moItem(IDC_TASK_TYPE), L"File Conversion"); });
    mvExpectStored(L"__type=1");
    EXPECT_EQ(moScript(), mzTemplate(TaskType::Convert));
    // Four choices of a type were made in the two edits, but three messages are expected.
    EXPECT_EQ(moUser.moTakeMessages(), Texts(3, moRestart));
}

TEST_F(ScriptPageTest, AScriptKeepsItsLengthAndItsLineEnds)
{
    // The texts cover both kinds of line end, a script that looks like rich text and one longer
    // than 65,535 characters.
    const std::wstring scripts[] = {L"a\r\nb\r\n", L"a\nb\n", L"{\\rtf1 a}",
                                    std::wstring(70'000, L'x') + L"\r\n"};
    for (const std::wstring& script : scripts)
    {
        moVariables[L"__script"] = script;
        mvEdit(L"Script", [](Window page) {
            page.moItem(IDC_SCRIPT).mlSend(EM_SETSEL, 0, 0);
            page.moItem(IDC_SCRIPT).mlSend(WM_CHAR, L'!', 1);
        });
        // EXPECT_TRUE with a short excerpt keeps a failure from printing all 70,000 characters.
        EXPECT_TRUE(moScript() == L'!' + script) << goEncode(moScript().substr(0, 20));
    }
}

TEST_F(ScriptPageTest, OffersOneVersionForEachInstalledYear)
{
    // The two entries of 2021 must give one item, and the entry without a name must not end the
    // search. 2007, 2019, the viewer and the other product are not offered.
    static const wchar_t* const products[] = {
        L"Qorvane 2021 SP03",      L"QORVANE 2021 SP04", nullptr,         L"Qorvane 2012 x64 Edition SP02",
        L"Qorvane 2030 X64 Beta1", L"Qorvane 2007 SP1",  L"Qorvane 2019", L"Qorvane 2018 Viewer SP1",
        L"Other 2017 SP1"};
    Image library(GetModuleHandleW(host::goAddInFile));
    library.mvRedirect("MsiEnumProductsW", reinterpret_cast<void*>(+[](DWORD index, wchar_t* code) -> UINT {
                           // The index itself serves as the product code, and the second
                           // replacement uses it to find the name.
                           code[0] = static_cast<wchar_t>(index);
                           return index < std::size(products) ? ERROR_SUCCESS : ERROR_NO_MORE_ITEMS;
                       }));
    library.mvRedirect(
        "MsiGetProductInfoW",
        reinterpret_cast<void*>(+[](const wchar_t* code, const wchar_t*, wchar_t* name, DWORD*) -> UINT {
            return products[code[0]] && wcscpy(name, products[code[0]]) ? ERROR_SUCCESS : ERROR_UNKNOWN_PRODUCT;
        }));

    // 2021 is offered and kept; 2019 is not in the list and falls back to 0.
    for (const auto& [stored, kept] : {std::pair{2021, 2021}, {2019, 0}})
    {
        moVariables[L"__qv_version"] = stored;
        mvEdit(L"Script", [](Window page) {
            EXPECT_THAT(User::mzItemsOf(page.moItem(IDC_CAD_VERSION)),
                        ElementsAre(L"<Use default>", L"QORVANE 2012", L"QORVANE 2021", L"QORVANE 2030"));
        });
        EXPECT_EQ(moVariables[L"__qv_version"].miAsInt(), kept);
    }
}

TEST_F(ScriptPageTest, TheModalDialogStoresAtOnceAndCanBeReset)
{
    moVariables[L"__type"] = 1;
    for (const int button : {IDCANCEL, IDOK})
    {
        mvInModalDialog([&](Window dialog) {
            EXPECT_FALSE(dialog.moItem(IDC_RESET_SCRIPT).mbIsEnabled());
            User::mzType(dialog.moItem(IDC_SCRIPT), L"mine");
            // The answer must be set before the reset is clicked. With No the typed text stays, so
            // OK stores "mine" and Cancel stores nothing.
            moUser.miAnswer = IDNO;
            mzClickAll(dialog, {IDC_RESET_SCRIPT, button});
        });
        EXPECT_EQ(moScript(), button == IDOK ? L"mine" : L"");
    }

    moUser.miAnswer = IDYES;
    mvInModalDialog([](Window dialog) { mzClickAll(dialog, {IDC_RESET_SCRIPT, IDOK}); });
    EXPECT_EQ(moScript(), mzTemplate(TaskType::Convert));
    // One question for each click on reset: two answered with No, one with Yes.
    EXPECT_THAT(moUser.moTakeMessages(), SizeIs(3));

    mvInModalDialog([](Window dialog) {
        User::mzChoose(dialog.moItem(IDC_TASK_TYPE), L"Printing");
        User::mzClick(dialog.moItem(IDOK));
    });
    EXPECT_THAT(moUser.moTakeMessages(), ElementsAre(moRestart));
    EXPECT_EQ(moScript(), mzTemplate(TaskType::Print));
    mvExpectStored(L"__type=2");
}
