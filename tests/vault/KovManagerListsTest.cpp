/*
 * Checks the lists of files that one task leaves for the next in the variables of its instance.
 * mlWriteFileLists writes the outputs when it gets no sources and the selection when it gets them,
 * and mlReadFileLists reads one of the two back as records. The tests start a run, save outputs
 * through the fixture, write the lists and compare the records as lines of text. The last test
 * feeds hand-made XML to the reader alone.
 */
#include "tests/vault/KovManagerFixture.h"

class ListsTest : public KovManagerTest
{
protected:
    // Each record as "doc_id proj_id ver|path|conf|extra".
    Texts moRead(bool preferOutputs, HRESULT expected = S_OK) const
    {
        std::vector<KovManager::File> records;
        // The result is compared here, so a test that expects no list passes S_FALSE.
        EXPECT_EQ(KovManager::mlReadFileLists(mpInstance, records, preferOutputs), expected);
        Texts lines;
        for (const auto& file : records)
            lines.push_back(goFormat(L"%d %d %d|%s|%s|%s", file.miDocID, file.miProjID, file.miVersion,
                                     file.moPath, file.moConfiguration, file.moExtra));
        return lines;
    }
};

TEST_F(ListsTest, AwkwardNamesSurviveInBothLists)
{
    const std::wstring source = moStore.moPutFile(L"R&D 'x' \u0416\u65E5.qvnprt", "").moPath;
    // Everything here has to come back unchanged: the spaces at both ends, the tab and line break,
    // the end mark of a CDATA section, a character of two UTF-16 units, and an &amp; that must not
    // be read as a plain ampersand.
    const std::wstring configuration = L"  <a & \"b\"> &amp; ]]> \U0001F600\t\n ";
    mpInstance->moVariables[L"__type"] = 1;
    mvStart({mpVault->moSelect(source, -1, configuration)});
    mvSave(0, L"1&.pdf", configuration);
    mvSave(0, L"2.pdf");
    gvWriteFile(moInVault(L"run.log"), "error");
    // The log is checked in without being registered as an output, so it must be missing from the
    // list below.
    ASSERT_EQ(moManager.mlAddAndCheckInFile(moInVault(L"run.log")), S_OK);

    ASSERT_EQ(moManager.mlWriteFileLists(mpInstance, TaskType::Convert, nullptr), S_OK);
    ASSERT_EQ(moManager.mlWriteFileLists(mpInstance, TaskType::Convert, &moSources), S_OK);
    // Document 2 in folder 1, with version -1 as it was selected and not the number it resolves
    // to.
    const std::wstring start = L"2 1 -1|" + source + L'|';
    EXPECT_THAT(moRead(false), ElementsAre(start + configuration + L'|'));
    // The list of outputs has one record for each output, not for each source, and the file path
    // goes into the last field. The second output was saved without a configuration, so that field
    // is empty.
    EXPECT_THAT(moRead(true), ElementsAre(start + configuration + L'|' + moInVault(L"1&.pdf"),
                                          start + L'|' + moInVault(L"2.pdf")));
}

// A path that a later source wrote over before it named it is neither source's output, and a following task
// reads no such output.
TEST_F(ListsTest, AnOutputThatNoSourceKeepsIsNotListed)
{
    for (const wchar_t* source : {L"a.qvnprt", L"b.qvnprt"})
        moStore.moPutFile(source, "");
    mpInstance->moVariables[L"__type"] = 1;
    mvStart({mpVault->moSelect(L"a.qvnprt"), mpVault->moSelect(L"b.qvnprt")});
    mvSave(0, L"own.pdf");
    mvSave(0, L"shared.pdf");
    moManager.mvSetCurrentFile(moSources[1].get());
    // The file is written directly because mvSave would announce it first, and here the writing
    // has to come before the announcement.
    gvWriteFile(moInVault(L"shared.pdf"), "written over");
    moManager.mvRegisterOutput(moInVault(L"shared.pdf"), {}, false);
    ASSERT_EQ(moManager.mlCheckInOutputs(mpVault, mpInstance, *this), E_KOV_NAME_ALREADY_EXISTS);

    ASSERT_EQ(moManager.mlWriteFileLists(mpInstance, TaskType::Convert, nullptr), S_OK);
    EXPECT_THAT(moRead(true), ElementsAre(testing::EndsWith(L'|' + moInVault(L"own.pdf"))));
}

TEST_F(ListsTest, OnlyARunOfAPrintTaskNamesThePrinter)
{
    const std::wstring source = moStore.moPutFile(L"a.qvndrw", "").moPath;
    mpInstance->moVariables = {{L"__type", 2}, {L"__printer_prname", L"Plotter"}};
    mvStart({mpVault->moSelect(source)}, TaskType::Print);

    // The printer is set among the variables, but a task type other than Print leaves it out of
    // the list.
    ASSERT_EQ(moManager.mlWriteFileLists(mpInstance, TaskType::Unknown, &moSources), S_OK);
    std::wstring xml = mpInstance->moVariables[L"__selection_list"].moAsText();
    // Without white space the comparison does not depend on how the XML is laid out. Empty fields,
    // here configuration and extra, have no element.
    std::erase_if(xml, iswspace);
    EXPECT_EQ(xml, L"<sels><sel><doc_id>2</doc_id><proj_id>1</proj_id><path>" + source +
                       L"</path><ver>0</ver></sel></sels>");

    ASSERT_EQ(moManager.mlWriteFileLists(mpInstance, TaskType::Print, &moSources), S_OK);
    // Outputs are preferred but there are none, so the selection is read instead.
    EXPECT_THAT(moRead(true), ElementsAre(L"2 1 0|" + source + L"||Plotter"));
}

TEST_F(ListsTest, ReadsAnyWellFormedListAndNothingElse)
{
    // A missing variable gives S_FALSE, unlike the empty text below, which is a failure.
    EXPECT_THAT(moRead(false, S_FALSE), IsEmpty());

    // Nothing of a list that does not parse is read, nor of one that brings a document type of its own.
    for (const wchar_t* broken :
         {L"", L"<sels><sel><path>a</path></sel><sel><path>b</sel>",
          L"<!DOCTYPE sels [<!ENTITY e \"x\">]><sels><sel><path>&e;</path></sel></sels>"})
    {
        // In the second text the first record is complete, but it must not be handed out, since
        // the error comes after it.
        mpInstance->moVariables[L"__selection_list"] = broken;
        std::vector<KovManager::File> records;
        EXPECT_TRUE(FAILED(KovManager::mlReadFileLists(mpInstance, records, false))) << goEncode(broken);
        EXPECT_THAT(records, IsEmpty());
    }

    // A record in a record is one of its own, in the order of its start.
    mpInstance->moVariables[L"__selection_list"] =
        L"<sels><sel><path>a<sel><path>b</path></sel></path><ver>1</ver></sel><x><sel/></x></sels>";
    // The outer path gathers the text of the record inside it, "a" and "b", and its version
    // follows later. The inner record comes second with "b" alone. The empty one is found inside
    // another element and has zeros and empty fields.
    EXPECT_THAT(moRead(false), ElementsAre(L"0 0 1|ab||", L"0 0 0|b||", L"0 0 0|||"));

    mpInstance->moVariables[L"__selection_list"] =
        L"<?xml version='1.0'?>\r\n<sels>\r\n <sel>\r\n  <ver>3</ver><new/><PATH>no</PATH><path>a</path></sel></sels>";
    // Names of elements are matched by case, so PATH is passed over like the unknown "new", and
    // the fields may come in another order.
    EXPECT_THAT(moRead(false), ElementsAre(L"0 0 3|a||"));
}
