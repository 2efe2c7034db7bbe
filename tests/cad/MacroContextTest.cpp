#include "cad/MacroContext.h"
#include "cad/VbLiteral.h"
#include "standins/cad/macro/MacroEngine.h"
#include "tests/support/Fixtures.h"
#include "util/Date.h"

#include <random>

using namespace std::string_literals;

class MacroContextTest : public HostTest
{
protected:
    MacroContextTest()
    {
        moStore.moPutFile(LR"(Parts\p.qvnprt)", "revision = A\nstate = Released\ncard = @; Number; 100");
        const host::StoredFile& stored = moStore.moPutFile(LR"(Parts\p.qvnprt)", "revision = B");
        moFile.moPath = stored.moPath;
        moFile.miProjID = stored.miFolderID;
    }

    // Without the lines around it.
    std::wstring moBuild(const std::wstring& script, const std::wstring& build = L"qv2018_SP1")
    {
        moContext.mlInitTask(mpVault, mpInstance, script);
        moContext.mlSetFile(moFile, moFile.moConfiguration, moFile.miProjID, 1);
        const std::wstring macro = moContext.moBuildMacro(build);

        const std::wstring header = L"' Please look at at ui_MacroFileAuthorized if you modify this macro.\n"
                                    L"' Start Task Customization\n";
        const std::wstring footer = L"\n' End Task Customization";
        EXPECT_TRUE(macro.starts_with(header) && macro.ends_with(footer));
        return macro.substr(header.size(), macro.size() - header.size() - footer.size());
    }

    // What the statements assign to main, after the trip through the macro file's code page.
    std::wstring moEvaluate(const std::wstring& statements)
    {
        const std::wstring macro = moBuild(L"Function main()\r\n" + statements + L"\r\nEnd Function");
        const MacroOutcome outcome = goRunMacro(goDecode(goEncode(macro)), L"main", {});
        EXPECT_EQ(outcome.moDescription, L"") << goEncode(macro);
        return outcome.moValue.moAsText();
    }

    void mvExpectToSurviveEveryPlaceholder(const std::wstring& text)
    {
        std::wstring withLineFeeds = text;
        giReplaceAll(withLineFeeds, L"\r\n", L"\n");
        mpInstance->moVariables = {{L"Task", text}, {L"Next", L"N"}, {L"UsedVariables", L"Number"}};
        mpInstance->moCardVariables = {{12, L"Card", text}};
        moFile.moConfiguration = text;
        host::Version& latest = moStored(moFile.moPath).moVersions.back();
        moStored(moFile.moPath).moVersions.front().moConfigurations = {L"x" + text};
        latest.moCard[L"x" + text][moStore.miDefineVariable(L"Number")] = text;

        // Tags in a task variable and square brackets in a card value are meant to expand.
        if (text.find(L"<Path>") == text.npos)
        {
            EXPECT_EQ(moEvaluate(L"main = \"[Task]\" & \"[Next]>\""), withLineFeeds + L"N>");
        }
        if (text.find(L']', text.find(L'[')) == text.npos)
        {
            EXPECT_EQ(moEvaluate(L"main = \"{Card}\" & \"[Next]>\""), withLineFeeds + L"N>");
        }
        EXPECT_EQ(moEvaluate(L"main = \"<SelCfgOrSheet>\" & \"[Next]>\""), text + L"N>");
        EXPECT_EQ(
            moEvaluate(L"Set varDictionary = CreateObject(\"Scripting.Dictionary\")\r\n<VarReplacerScript>\r\n"
                       L"key = varDictionary.Keys()(1)\r\nmain = key & varDictionary(key)(\"Number\")"),
            L"x" + text + text);
    }

    void mvTryHostileTexts()
    {
        const Texts pieces = {
            L"\"",         L"\"\"", L"\r",   L"\n",      L"\r\n",   L"\t",     L":",
            L"'",          L" _",   L"&",    L" & ChrW", L"[",      L"]",      L"{",
            L"}",          L"<",    L">",    L"[Task]",  L"{Card}", L"<Path>", L"<VarReplacerScript>",
            L"%s",         L"\x7F", L"\x93", L"\u00E9",  L"\u201D", L"\uFF02", L"\u0416",
            L"\U0001F600", L"a"};
        Texts texts = {L"", L"\" : Err.Raise 5 : x = \"", L"\"\r\nErr.Raise 5 '", std::wstring(80, L'\u65E5'),
                       std::wstring(120, L'x') + L" & ChrW(1)\u0416"};
        texts.insert(texts.end(), pieces.begin(), pieces.end());

        std::mt19937 random(20250101);
        for (int count = 0; count < 200; ++count)
        {
            std::wstring& text = texts.emplace_back();
            for (size_t length = random() % 12; length > 0; --length)
                text += pieces[random() % pieces.size()];
        }
        for (const std::wstring& text : texts)
            mvExpectToSurviveEveryPlaceholder(text);
    }

    KovManager::File moFile;
    MacroContext moContext;
};

TEST_F(MacroContextTest, NoValueBecomesCode)
{
    mvTryHostileTexts();
    EXPECT_EQ(goEscapeInVbLiteral(L"D\u00E9j\u00E0 vu"), L"D\" & ChrW(233) & \"j\" & ChrW(224) & \" vu");
    EXPECT_EQ(goQuoteVbLiteral(L"\u00E9\"\u00E0"), L"ChrW(233) & \"\"\"\" & ChrW(224)");
}

TEST_F(MacroContextTest, NoValueBecomesCodeWithLatin1WrittenAsItIs)
{
    goUserSettings().mbWriteDword(L"NewUnicodeSupport", 0);
    mvTryHostileTexts();
    EXPECT_EQ(goEscapeInVbLiteral(L"D\u00E9j\u00E0 vu"), L"D\u00E9j\u00E0 vu");
}

TEST_F(MacroContextTest, FillsEveryKindOfPlaceholder)
{
    goKey(HKEY_CURRENT_USER, goProductKey + LR"(\Vaults\Workshop)"s).mbWriteDword(L"DateFmt", 101);
    std::wstring today;
    goFormatDate(today, gfNow(), 110);
    std::ranges::replace(today, L'-', L'_');

    mpInstance->moVariables = {{L"OutputPath2", L"<Revision>-<LatestRevision>"},
                               {L"FileFormat", 19},
                               {L"On", true},
                               {L"Real", 1.5f},
                               {L"Self", L"[Self]{Card}"},
                               {L"Lines", L"a\r\nb"}};
    mpInstance->moCardVariables = {{12, L"Card", L"<[On]>"}, {13, L"Mass [kg]", 7}, {14, L"Which", L"Real"}};
    const std::pair<const wchar_t*, std::wstring> cases[] = {
        {L"<Filepath>|<Path>|<VaultPath>",
         LR"(C:\Scratch\Vault\Parts\p.qvnprt|C:\Scratch\Vault\Parts|C:\Scratch\Vault)"},
        {L"<TaskInstanceGuid> <Today>", mpInstance->moGuid + L' ' + today},
        {L"[OutputPath2] <<Version>> <WorkflowState>", L"A-B <1> Released"},
        {L"<Filename> %Number% <path>", L"<Filename> %Number% <path>"},
        {L"[FileFormat] [[On] [Real] ([Absent]{Absent})", L"STL (*.stl) True 1.500000 ()"},
        {L"[Self] \"[Lines]\"", L"[Self]{Card} \"a\"+vbLf+\"b\""},
        {L"{Card} {##12} {Mass [kg]} [{Which}]", L"<True> <True> 7 1.500000"},
        {L"[On] [ {#13} {", L"True [ 7 {"},
    };
    for (const auto& [script, macro] : cases)
        EXPECT_EQ(moBuild(script), macro);

    for (const auto& [build, macro] :
         {std::pair{L"qv2018", L"True True"}, {L"qv2017_qv", L"True False"}, {L"QV2020", L"False False"}})
        EXPECT_EQ(moBuild(L"<Supported_2017QV> <Supported_2018QV>", build), macro);
}

TEST_F(MacroContextTest, ReadsFromTheVaultOnlyWhatThisTaskNeeds)
{
    mpInstance->moVariables = {{L"OutputPath", L"<WorkflowState>"}, {L"UsedVariables", L"Number,,Other"}};
    moStored(moFile.moPath).moVersions.back().moCard[L"@"][1] = L"1\"0";
    EXPECT_EQ(
        moBuild(L"<Revision>|<LatestRevision>|<VarReplacerScript>"),
        L"A||varDictionary.Add \"@\", CreateObject(\"Scripting.Dictionary\") \n\r"
        L"varDictionary(\"@\").Add \"Number\", \"1\"\"0\" \n\rvarDictionary(\"@\").Add \"Other\", \"\" \n\r");

    const auto failing = goFailCalls(L"Vault.GetFileFromPath");
    EXPECT_RAISES(moBuild(L""), E_FAIL);
    mpInstance->moVariables.clear();
    EXPECT_EQ(moBuild(L"<Revision><VarReplacerScript>"), L"");
}
