/*
 * Builds macros from scripts with placeholders and checks that the values put in stay data.
 * MacroContext gets a task and a file, moBuildMacro fills the placeholders from the task, the file
 * and the vault, and most tests then run the result in the macro engine and compare what it
 * returns with the value put in. Others compare the built text, or the description of a refusal.
 * The fixture's task instance, stored file and context are shared, so a test changes them before
 * it builds. The second fixture does the same with the built-in convert template.
 */
#include "cad/MacroContext.h"
#include "cad/VbLiteral.h"
#include "framework/Module.h"
#include "res/Resource.h"
#include "standins/cad/macro/MacroEngine.h"
#include "tests/support/Fixtures.h"
#include "tests/support/PathNameCases.h"
#include "util/Date.h"

#include <random>

using namespace std::string_literals;

class MacroContextTest : public HostTest
{
protected:
    MacroContextTest()
    {
        // The file gets two versions, and moBuild asks for the first. <Revision> therefore gives A
        // while <LatestRevision> gives B, so a mix-up of the two shows.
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
        // Encoding and decoding imitates the saving and loading of the macro: a character that the
        // code page lacks is lost here, and the comparison of the result then fails.
        const MacroOutcome outcome = goRunMacro(goDecode(goEncode(macro)), L"main", {});
        EXPECT_EQ(outcome.moDescription, L"") << goEncode(macro);
        return outcome.moValue.moAsText();
    }

    // The description of what the build raised.
    std::wstring moRefusalOf(const std::wstring& script)
    {
        try
        {
            static_cast<void>(moBuild(script));
        }
        catch (const _com_error& error)
        {
            // The same error code also covers the refusal of a Const statement, so only the
            // description tells the two apart.
            EXPECT_EQ(error.Error(), E_MACRO_VALUE_TOO_LONG);
            return goText(error.Description());
        }
        // No refusal reads like this, so a script that builds against expectation fails the
        // comparison with a clear word.
        return L"built";
    }

    void mvExpectToSurviveEveryPlaceholder(const std::wstring& text)
    {
        // Values of task and card variables arrive with a plain line feed for each \r\n, while
        // configuration names and the entries of the dictionary keep both characters. Hence two
        // expected texts.
        std::wstring withLineFeeds = text;
        giReplaceAll(withLineFeeds, L"\r\n", L"\n");
        mpInstance->moVariables = {{L"Task", text}, {L"Next", L"N"}, {L"UsedVariables", L"Number"}};
        mpInstance->moCardVariables = {{12, L"Card", text}};
        moFile.moConfiguration = text;
        host::Version& latest = moStored(moFile.moPath).moVersions.back();
        // The configuration names are taken from the version in hand, but the card values from the
        // latest one, so the test has to prepare both. The x keeps the name from being empty and
        // from being "@", which the dictionary holds as its first key.
        moStored(moFile.moPath).moVersions.front().moConfigurations = {L"x" + text};
        latest.moCard[L"x" + text][moStore.miDefineVariable(L"Number")] = text;

        // Tags in a task variable and square brackets in a card value are meant to expand.
        if (text.find(L"<Path>") == text.npos)
        {
            // [Next] follows to show that the search goes on behind the inserted value: a value
            // that ends with an open bracket, for instance, must not swallow it.
            EXPECT_EQ(moEvaluate(L"main = \"[Task]\" & \"[Next]>\""), withLineFeeds + L"N>");
        }
        // Without a "[" the inner find gives npos, and a search from there finds nothing, so the
        // text is tried. Thus "a]" and "][" are tried, and "[]" is not.
        if (text.find(L']', text.find(L'[')) == text.npos)
        {
            EXPECT_EQ(moEvaluate(L"main = \"{Card}\" & \"[Next]>\""), withLineFeeds + L"N>");
        }
        // This value and those of the dictionary are tried with every text, even one that looks
        // like a tag or a bracketed name, since nothing in them is meant to expand.
        EXPECT_EQ(moEvaluate(L"main = \"<SelCfgOrSheet>\" & \"[Next]>\""), text + L"N>");
        EXPECT_EQ(
            moEvaluate(L"Set varDictionary = CreateObject(\"Scripting.Dictionary\")\r\n<VarReplacerScript>\r\n"
                       L"key = varDictionary.Keys()(1)\r\nmain = key & varDictionary(key)(\"Number\")"),
            L"x" + text + text);
    }

    void mvTryHostileTexts()
    {
        // Holds what could end a literal, a statement or a comment, what looks like a placeholder
        // or like the builder's own ChrW terms, and characters that some code pages lack or
        // replace with a similar one.
        const Texts pieces = {
            L"\"",         L"\"\"", L"\r",   L"\n",      L"\r\n",   L"\t",     L":",
            L"'",          L" _",   L"&",    L" & ChrW", L"[",      L"]",      L"{",
            L"}",          L"<",    L">",    L"[Task]",  L"{Card}", L"<Path>", L"<VarReplacerScript>",
            L"%s",         L"\x7F", L"\x93", L"\u00E9",  L"\u201D", L"\uFF02", L"\u0416",
            L"\U0001F600", L"a"};
        Texts texts = {L"", L"\" : Err.Raise 5 : x = \"", L"\"\r\nErr.Raise 5 '", std::wstring(80, L'\u65E5'),
                       std::wstring(120, L'x') + L" & ChrW(1)\u0416"};
        texts.insert(texts.end(), pieces.begin(), pieces.end());

        // The seed is fixed and the standard defines the sequence of mt19937, so each run tries
        // the same 200 texts of 0 to 11 pieces, and a failure can be repeated.
        std::mt19937 random(20250101);
        for (int count = 0; count < 200; ++count)
        {
            // The reference is good only until the next emplace_back, which may move the strings;
            // it is used within this round alone.
            std::wstring& text = texts.emplace_back();
            for (size_t length = random() % 12; length > 0; --length)
                text += pieces[random() % pieces.size()];
        }
        for (const std::wstring& text : texts)
            mvExpectToSurviveEveryPlaceholder(text);
    }

    // The text written for each value, inside a literal and as a whole expression, in the mode of this process.
    static void mzExpectWrittenText(bool latin1AsItIs)
    {
        // The escaped form goes between quotes that the script already has, so a value made of
        // terms alone first closes the literal and then opens it again. The quoted form is a whole
        // expression and needs no empty literals at its ends: \x7F after a tilde gives "~" &
        // ChrW(127).
        struct Written
        {
            const wchar_t* mpText;
            const wchar_t* mpEscaped;
            const wchar_t* mpQuoted;
            const wchar_t* mpEscapedLatin1 = nullptr; // when it differs
            const wchar_t* mpQuotedLatin1 = nullptr;
        };
        const Written cases[] = {
            {L"", L"", L"\"\""},
            {L"a\"b", L"a\"\"b", L"\"a\"\"b\""},
            {L"\x01\t\x1F ~", L"\" & ChrW(1) & ChrW(9) & ChrW(31) & \" ~",
             L"ChrW(1) & ChrW(9) & ChrW(31) & \" ~\""},
            {L"a\r\nb", L"a\" & ChrW(13) & ChrW(10) & \"b", L"\"a\" & ChrW(13) & ChrW(10) & \"b\""},
            {L"~\x7F", L"~\" & ChrW(127) & \"", L"\"~\" & ChrW(127)"},
            {L"\x80\x85\x9F", L"\" & ChrW(128) & ChrW(133) & ChrW(159) & \"",
             L"ChrW(128) & ChrW(133) & ChrW(159)"},
            {L"\xA0\xFF", L"\" & ChrW(160) & ChrW(255) & \"", L"ChrW(160) & ChrW(255)", L"\xA0\xFF",
             L"\"\xA0\xFF\""},
            {L"D\u00E9j\u00E0 vu", L"D\" & ChrW(233) & \"j\" & ChrW(224) & \" vu",
             L"\"D\" & ChrW(233) & \"j\" & ChrW(224) & \" vu\"", L"D\u00E9j\u00E0 vu",
             L"\"D\u00E9j\u00E0 vu\""},
            {L"\u00E9\"\u0100", L"\" & ChrW(233) & \"\"\"\" & ChrW(256) & \"",
             L"ChrW(233) & \"\"\"\" & ChrW(256)", L"\u00E9\"\"\" & ChrW(256) & \"",
             L"\"\u00E9\"\"\" & ChrW(256)"},
            {L"\U0001F600", L"\" & ChrW(55357) & ChrW(56832) & \"", L"ChrW(55357) & ChrW(56832)"},
            {L"\u00E1\u00C0", L"\" & ChrW(225) & ChrW(192) & \"", L"ChrW(225) & ChrW(192)", L"\u00E1\u00C0",
             L"\"\u00E1\u00C0\""},
        };
        for (const auto& [text, escaped, quoted, escapedLatin1, quotedLatin1] : cases)
        {
            SCOPED_TRACE(goEncode(text));
            // The macro file's code page may lack some of Latin-1, which is then written as terms. A case that
            // it holds only in part is judged by its trip alone.
            const auto keeps = [](wchar_t character) {
                // Characters above FF are written as terms in both modes, so the code page has no
                // say about them.
                return character > 0xFF || gbCodePageKeeps(CP_ACP, character);
            };
            const bool kept = std::ranges::all_of(std::wstring_view(text), keeps);
            // True when the page holds none of the text's characters from A0 to FF, and also when
            // the text has none. Then the form with terms is expected, even in the Latin-1 mode.
            const bool lost = std::ranges::none_of(std::wstring_view(text), [&](wchar_t character) {
                return character >= 0xA0 && character <= 0xFF && keeps(character);
            });
            const bool plain = latin1AsItIs && kept;
            if (!latin1AsItIs || kept || lost)
            {
                // A row without Latin-1 columns expects the same text in both modes.
                EXPECT_EQ(goEscapeInVbLiteral(text), plain && escapedLatin1 ? escapedLatin1 : escaped);
                EXPECT_EQ(goQuoteVbLiteral(text), plain && quotedLatin1 ? quotedLatin1 : quoted);
            }
            const std::wstring macro = L"Function f()\r\nf = " + goQuoteVbLiteral(text) + L"\r\nEnd Function";
            EXPECT_EQ(goRunMacro(goDecode(goEncode(macro)), L"f", {}).moValue.moAsText(), text);
        }
    }

    KovManager::File moFile;
    MacroContext moContext;
};

TEST_F(MacroContextTest, NoValueBecomesCode)
{
    mzExpectWrittenText(false);
    mvTryHostileTexts();
}

TEST_F(MacroContextTest, NoValueBecomesCodeWithLatin1WrittenAsItIs)
{
    // A run under another code page names it, so that a locale that did not take cannot pass unnoticed.
    if (const wchar_t* codePage = _wgetenv(L"TEST_CODE_PAGE"))
    {
        ASSERT_EQ(GetACP(), std::wcstoul(codePage, nullptr, 10));
    }
    // With this setting at 0, characters from A0 to FF are written as they are if the code page
    // holds them. It has to be set before anything is written.
    goUserSettings().mbWriteDword(L"NewUnicodeSupport", 0);
    mzExpectWrittenText(true);
    mvTryHostileTexts();
}

// A letter that the macro file's code page lacks would arrive as a question mark.
TEST(CodePageTest, KeepsOnlyTheLettersThatItHolds)
{
    struct Kept
    {
        UINT miCodePage;
        wchar_t miCharacter;
        bool mbKept;
    };
    const Kept cases[] = {
        {1252, L'\u00E9', true},  {1252, L'\u00A0', true},  {1252, L'\u00FF', true}, {1251, L'\u00E9', false},
        {1251, L'\u00A0', true},  {1251, L'\u0416', true},  {1250, L'\u00E9', true}, {1250, L'\u00E0', false},
        {1254, L'\u00D0', false}, {1254, L'\u00C7', true},  {932, L'\u00A0', false}, {932, L'a', true},
        {65001, L'\u00E9', true}, {1252, L'\u0416', false},
    };
    for (const auto& [codePage, character, kept] : cases)
        EXPECT_EQ(gbCodePageKeeps(codePage, character), kept) << codePage << " " << static_cast<int>(character);
}

TEST_F(MacroContextTest, FillsEveryKindOfPlaceholder)
{
    // The vault's own date format differs from the expected one on purpose: <Today> has to come
    // out in format 110, with underscores for the dashes, whatever is set here.
    goKey(HKEY_CURRENT_USER, goProductKey + LR"(\Vaults\Workshop)"s).mbWriteDword(L"DateFmt", 101);
    std::wstring today;
    goFormatDate(today, gfNow(), 110);
    std::ranges::replace(today, L'-', L'_');

    // Self contains its own placeholder and must come out unchanged, which also shows that filling
    // does not go round in circles. Tags in OutputPath2, on the other hand, do expand.
    mpInstance->moVariables = {{L"OutputPath2", L"<Revision>-<LatestRevision>"},
                               {L"FileFormat", 19},
                               {L"On", true},
                               {L"Real", 1.5f},
                               {L"Self", L"[Self]{Card}"},
                               {L"Lines", L"a\r\nb"}};
    mpInstance->moCardVariables = {{12, L"Card", L"<[On]>"}, {13, L"Mass [kg]", 7}, {14, L"Which", L"Real"}};
    // Braces are filled before square brackets, so a card value can name a task variable:
    // [{Which}] becomes [Real] and then 1.500000. A card variable can also be given by its number,
    // as in {##12} and {#13}. Tags are case-sensitive, unknown names in brackets vanish, and a
    // bracket that is never closed stays.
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
    // The empty name between the two commas has to be skipped, and Other, which the card lacks,
    // has to give an empty value instead of an error.
    mpInstance->moVariables = {{L"OutputPath", L"<WorkflowState>"}, {L"UsedVariables", L"Number,,Other"}};
    moStored(moFile.moPath).moVersions.back().moCard[L"@"][1] = L"1\"0";
    // A <LatestRevision> that stands in the script alone comes out empty, whereas the test above
    // gets B through [OutputPath2]. The quote in the card value is doubled inside its literal.
    EXPECT_EQ(
        moBuild(L"<Revision>|<LatestRevision>|<VarReplacerScript>"),
        L"A||varDictionary.Add \"@\", CreateObject(\"Scripting.Dictionary\") \n\r"
        L"varDictionary(\"@\").Add \"Number\", \"1\"\"0\" \n\rvarDictionary(\"@\").Add \"Other\", \"\" \n\r");

    const auto failing = goFailCalls(L"Vault.GetFileFromPath");
    // Even an empty script raises here, because the variables alone make the build ask the vault
    // for the file.
    EXPECT_RAISES(moBuild(L""), E_FAIL);
    mpInstance->moVariables.clear();
    // With the variables gone, the build succeeds although the call would still fail: the tags
    // become empty and the file is not asked for.
    EXPECT_EQ(moBuild(L"<Revision><VarReplacerScript>"), L"");
}

// Characters that are written as ChrW terms, one after the other from a first.
std::wstring goRun(wchar_t first, size_t count)
{
    std::wstring text;
    // Starts again after 64 characters, so a long run stays within first to first + 63 and its
    // codes keep the same number of digits.
    for (size_t index = 0; index < count; ++index)
        text += static_cast<wchar_t>(first + index % 64);
    return text;
}

TEST_F(MacroContextTest, AStatementHoldsValuesOfAnyLengthThatAPathOrACardCanHold)
{
    std::wstring alternating;
    for (int count = 0; count < 750; ++count)
        alternating += L"a\u0416";
    std::wstring emoji;
    for (int count = 0; count < 750; ++count)
        emoji += L"\U0001F600";
    // A statement has at most 25 lines of 1023 characters, 25575 in all. In the fourth row each
    // character costs 14, as in "ChrW(26085) & ", so 1500 of them take about 21000 and still fit.
    // The 10000 quotes double to 20000.
    const std::pair<std::wstring, std::wstring> values[] = {
        {std::wstring(2000, L'x'), std::wstring(2000, L'y')},
        {std::wstring(20000, L'x'), L""},
        {std::wstring(10000, L'"'), L"\""},
        {goRun(L'\u65E5', 1500), L""},
        {goRun(L'\u0410', 750), goRun(L'\u3041', 750)},
        {alternating, L""},
        {emoji, L""},
        {std::wstring(1500, L'\t'), L""},
    };
    for (const auto& [first, second] : values)
    {
        // The long [C] stands in a comment on the same line, so the statement has to be divided
        // without the comment's text getting into the code.
        mpInstance->moVariables = {{L"A", first}, {L"B", second}, {L"C", std::wstring(1000, L'c')}};
        EXPECT_EQ(moEvaluate(L"main = \"[A]\" & \"[B]\" ' [C]"), first + second);
    }

    // Each card value is a statement of its own.
    const std::wstring configuration = goRun(L'\u4E00', 100);
    // One value takes about 19600 characters as terms. Two of them in a single statement would
    // pass the limit of 25575, so this works only if they are kept apart.
    const std::wstring value = goRun(L'\u65E5', 1400);
    mpInstance->moVariables = {{L"UsedVariables", L"Number,Other"}};
    host::StoredFile& stored = moStored(moFile.moPath);
    stored.moVersions.front().moConfigurations = {configuration, L"x"};
    stored.moVersions.back().moCard[configuration][moStore.miDefineVariable(L"Number")] = value;
    stored.moVersions.back().moCard[configuration][moStore.miDefineVariable(L"Other")] = value;
    EXPECT_EQ(
        moEvaluate(L"Set varDictionary = CreateObject(\"Scripting.Dictionary\")\r\n<VarReplacerScript>\r\n"
                   L"key = varDictionary.Keys()(1)\r\n"
                   L"main = key & varDictionary(key)(\"Number\") & varDictionary(key)(\"Other\")"),
        configuration + value + value);
}

TEST_F(MacroContextTest, AValueThatNoStatementCanHoldIsNamed)
{
    // Even as a plain literal, 30000 characters are more than 25 lines of 1023 can take.
    const std::wstring tooLong(30000, L'x');
    moStored(moFile.moPath).moVersions.front().moRevision = std::wstring(30000, L'r');
    mpInstance->moVariables = {{L"OutputPath", goRun(L'\u65E5', 2000)},
                               {L"OutputPath2", L"<Revision>"},
                               {L"Long", L"<Revision>" + tooLong + tooLong}};
    mpInstance->moCardVariables = {{12, L"Title", tooLong}};
    // The refusal names the placeholder to blame: <Revision> where it makes up the whole of
    // [OutputPath2], but [Long] where the revision is only a third of the value.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"main = \"[OutputPath]\"", L"The value of [OutputPath] is too long for a statement of the macro."},
        {L"main = \"[OutputPath2]\"", L"The value of <Revision> is too long for a statement of the macro."},
        {L"main = \"{Title}\"", L"The value of {Title} is too long for a statement of the macro."},
        {L"\r\nmain = \"[Long]\"", L"The value of [Long] is too long for a statement of the macro."},
    };
    for (const auto& [script, refusal] : cases)
        EXPECT_EQ(moRefusalOf(script), refusal);

    std::wstring continued = L"x = 1";
    // 25 continuations make 26 lines, one more than allowed. No placeholder is to blame, so the
    // refusal gives the line on which the statement begins, not the one on which it grows too
    // long.
    for (int count = 0; count < 25; ++count)
        continued += L" _\r\n+ 1";
    EXPECT_EQ(moRefusalOf(L"y = 2\r\n" + continued), L"The statement on line 2 of the macro is too long.");
}

// The longest value that a statement holds in its 25 lines: after "main = \"", each line holds as much of the
// literal as the line allows, closed with "\" & _" and opened again with "\"".
TEST_F(MacroContextTest, AStatementTakesEveryContinuationThatTheLanguageAllows)
{
    // The 13 are the 8 characters of the opening and the 5 of the closing, the 6 are one quote and
    // the closing, the 2 are the last pair of quotes. That makes 1010 + 23391 + 1021 = 25422
    // characters, and one more has to be refused.
    constexpr size_t fits = (1023 - 13) + 23 * (1023 - 6) + (1023 - 2);
    mpInstance->moVariables = {{L"A", std::wstring(fits, L'x')}};
    EXPECT_EQ(moEvaluate(L"main = \"[A]\""), std::wstring(fits, L'x'));

    mpInstance->moVariables = {{L"A", std::wstring(fits + 1, L'x')}};
    EXPECT_EQ(moRefusalOf(L"main = \"[A]\""), L"The value of [A] is too long for a statement of the macro.");
}

TEST_F(MacroContextTest, AValueInACommentStaysInTheComment)
{
    struct Comment
    {
        const wchar_t* mpScript;
        std::wstring moValue;
        const wchar_t* mpResult;
    };
    // A comment that ends with a blank and an underscore goes on in the next line, which would
    // then not run. A result of 2 shows that the second line did run; 1 is right only where the
    // script itself writes the continuation. The underscore may come from the value, or from the
    // script with the blank from the value, as with "x " before "_".
    const Comment cases[] = {
        {L"main = 1 ' [A]\r\nmain = 2", L"x _", L"2"},
        {L"main = 1 ' [A]\r\nmain = 2", L"x _ \t", L"2"},
        {L"main = 1 ' [A]\r\nmain = 2", L"_ _", L"2"},
        {L"main = 1 ' [A]_\r\nmain = 2", L"x ", L"2"},
        {L"main = 1: Rem [A]\r\nmain = 2", L"x _", L"2"},
        {L"main = 1 ' a _\r\n[A]\r\nmain = 2", L"x _", L"2"},
        {L"main = 1 ' <SelCfgOrSheet>\r\nmain = 2", L"", L"2"},
        {L"main = 1 ' [A]\r\nmain = 2", L"x\r\nmain = 3 _", L"2"},
        {L"main = 1 ' [A]\r\nmain = 2", std::wstring(1000, L'\u0416') + L" _", L"2"},
        {L"main = \"[A]\" ' [A]\r\nmain = main & 2", L"x _", L"x _2"},
        {L"main = 1 ' note: [A]_\r\nmain = 2", L"", L"2"},
        {L"main = 1 ' <Revision>[A]_\r\nmain = 2", L"", L"2"},
        {L"main = 1 ' [A] _\r\nmain = 2", L"x", L"1"}, // the script's own continuation
        {L"main = 1 ' [A] _\r\nmain = 2", L"", L"1"},
        {L"main = 1 ' [A]\r\nmain = 2 ' [A]\r\nmain = main & 3", L"x _", L"23"},
    };
    // Gives the row with <SelCfgOrSheet> a value that ends like a continuation; that row does not
    // use [A].
    moFile.moConfiguration = L"c _";
    for (const auto& [script, value, result] : cases)
    {
        mpInstance->moVariables = {{L"A", value}};
        EXPECT_EQ(moEvaluate(script), result) << goEncode(script) << " with " << goEncode(value);
    }
}

TEST_F(MacroContextTest, AConstHoldsOnlyAValueThatIsAPlainLiteral)
{
    mpInstance->moVariables = {{L"Plain", L"a\r\nb ChrW(1)"}, {L"Cyrillic", L"\u0416"}};
    // A Const takes constant expressions only, so ChrW cannot stand in it, but vbLf can. The words
    // ChrW(1) inside a literal are no call, and what counts is the statement itself: a comment
    // behind it, a second statement on its line or a variable named constant does not matter.
    const std::pair<const wchar_t*, const wchar_t*> held[] = {
        {L"Const c = \"[Plain]\"\r\nmain = c", L"a\nb ChrW(1)"},
        {L"Const c = 1 ' [Cyrillic]\r\nmain = c", L"1"},
        {L"Const c = 1: Dim d: d = \"[Cyrillic]\"\r\nmain = d", L"\u0416"},
        {L"Dim constant: constant = \"[Cyrillic]\"\r\nmain = constant", L"\u0416"},
    };
    for (const auto& [statements, result] : held)
        EXPECT_EQ(moEvaluate(statements), result) << goEncode(statements);

    const std::wstring refusal =
        L"A Const statement of the macro cannot hold the value of %s, whose characters need ChrW.";
    // Now <Path> and <Filepath> hold a Cyrillic letter and need a ChrW term, which they did not
    // for the scripts above.
    moFile.moPath = L"C:\\Scratch\\Vault\\\u0416\\p.qvnprt";
    // The Const is found in any letter case, after a colon, behind Private, Public or Global,
    // within a procedure and across a continued line, and the refusal names the placeholder even
    // if it stands in a later constant.
    const std::pair<const wchar_t*, const wchar_t*> refused[] = {
        {L"Const c = \"[Cyrillic]\"", L"[Cyrillic]"},
        {L"Sub main()\r\n  x = 1: private  const a = 1, b = \"<Path>\"\r\nEnd Sub", L"<Path>"},
        {L"Public Const a = 1, _\r\n  b = \"<Filepath>\"", L"<Filepath>"},
        {L"Sub main()\r\n  Const a = \"<Path>\"\r\nEnd Sub", L"<Path>"},
        {L"Global Const g = \"<Path>\"", L"<Path>"},
    };
    for (const auto& [script, placeholder] : refused)
        EXPECT_EQ(moRefusalOf(script), goFormat(refusal.c_str(), placeholder)) << goEncode(script);
}

TEST_F(MacroContextTest, TagsInAPathPatternAreNamesAndOnlyItsFoldersStayAsTheyAre)
{
    host::Version& version = moStored(moFile.moPath).moVersions.front();
    // Each of these values would change the path if it were put in as it is: the revision climbs,
    // the state adds a folder, and the configuration names a device.
    version.moRevision = L"../../../x";
    version.moState = L"Approved/Released";
    moFile.moConfiguration = L"con.txt";
    const std::wstring pattern =
        LR"(<Path>\..\PDF\<Revision>\<WorkflowState>\<SelCfgOrSheet>\<Version>|<Filepath>)";
    mpInstance->moVariables = {{L"OutputPath", pattern},
                               {L"OutputPath2", L"<Revision>"},
                               {L"ErrorLogPath", pattern},
                               {L"MapFilePath", LR"(<VaultPath>\<Revision>.map)"},
                               {L"Other", L"<Revision>"}};
    // Separators are taken out of the values, so ../../../x becomes ......x, and con.txt gets an
    // underscore in front. The pattern's own ".." and the folders of <Path> and <Filepath> stay.
    const std::wstring named = LR"(C:\Scratch\Vault\Parts\..\PDF\......x\ApprovedReleased\_con.txt\1|)"
                               LR"(C:\Scratch\Vault\Parts\p.qvnprt)";
    EXPECT_EQ(moBuild(L"[OutputPath]|[ErrorLogPath]|[OutputPath2]|[MapFilePath]"),
              named + L'|' + named + LR"(|......x|C:\Scratch\Vault\......x.map)");
    // Outside the path patterns the same tags give the values unchanged, also through a variable
    // such as Other.
    EXPECT_EQ(moBuild(L"[Other]|<Revision>|<WorkflowState>|<SelCfgOrSheet>"),
              L"../../../x|../../../x|Approved/Released|con.txt");
}

// A name that a value helps to make is a name, even where it spells "." or "..", as an empty revision does
// between the pattern's dots; the pattern's own dots navigate.
TEST_F(MacroContextTest, NoValueMakesAFolderOfThePattern)
{
    moStored(moFile.moPath).moVersions.front().moRevision = L"";
    // Where a value has a part in a name of dots alone, each dot becomes an underscore: "." with
    // an empty revision and "." gives "__". In the fourth and fifth rows the dots stand between
    // separators by themselves and stay.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {LR"(<VaultPath>\.<Revision>.\x)", LR"(C:\Scratch\Vault\__\x)"},
        {LR"(<VaultPath>\<Revision>.\x)", LR"(C:\Scratch\Vault\_\x)"},
        {LR"(<VaultPath>/.<Revision>/x)", LR"(C:\Scratch\Vault/_/x)"},
        {LR"(<Path>\..\<Revision>x)", LR"(C:\Scratch\Vault\Parts\..\x)"},
        {LR"(<Path>\.\..\<Revision>)", LR"(C:\Scratch\Vault\Parts\.\..\)"},
        {LR"(<Path>\..<Revision>\x)", LR"(C:\Scratch\Vault\Parts\__\x)"},
    };
    for (const auto& [pattern, named] : cases)
    {
        mpInstance->moVariables = {{L"OutputPath", pattern}};
        EXPECT_EQ(moBuild(L"[OutputPath]"), named) << goEncode(pattern);
    }

    // The error log's folder, which the add-in finds as the macro does.
    mpInstance->moVariables = {{L"ErrorLogPath", LR"(<VaultPath>\.<Revision>\x)"}};
    // Called only to start the task and set the file, since the path is not known before; the
    // macro itself is not needed.
    static_cast<void>(moBuild(L""));
    EXPECT_THAT(moContext.moGetErrorLogPath(), testing::StartsWith(LR"(C:\Scratch\Vault\_\x\)"));

    // A pattern whose own text makes a name that ends with a dot is refused, and the refusal names it so.
    mpInstance->moVariables = {{L"ErrorLogPath", LR"(<VaultPath>\.<Revision>.\x)"}};
    try
    {
        static_cast<void>(moBuild(L""));
        static_cast<void>(moContext.moGetErrorLogPath());
        ADD_FAILURE() << "not refused";
    }
    catch (const _com_error& error)
    {
        EXPECT_EQ(
            goText(error.Description()),
            L"ErrorLogPath names a folder that Windows cannot make: '.<Revision>.' ends with a blank or a dot.");
    }
}

// The built-in convert template, with a function of the test's own added, in the application's macro engine.
class ConvertTemplateTest : public MacroContextTest
{
protected:
    // Puts the statements into a function Probe behind the template and runs only that, so the
    // template's functions can be called one by one. Placeholders in the body are filled like
    // those of the template. Application is an empty value here, so a body can use only what does
    // not need the application.
    std::wstring moRun(const std::wstring& body)
    {
        const std::wstring script =
            goDecode(goLoadResource(L"Script", IDR_CONVERT_MACRO, GetModuleHandleW(nullptr))) +
            L"\r\nFunction Probe()\r\n" + body + L"\r\nEnd Function\r\n";
        const std::wstring macro = moBuild(script);

        ComPtr<ITypeLib> library;
        glCheck(LoadTypeLib(host::goBuiltPath(LR"(qorvane\qorvapp.exe)").c_str(), library.mpPut()));
        const MacroOutcome outcome =
            goRunMacro(goDecode(goEncode(macro)), L"Probe", {{{L"Application", Variant()}}, library});
        EXPECT_EQ(outcome.moDescription, L"");
        return outcome.moValue.moAsText();
    }
};

TEST_F(ConvertTemplateTest, MakesEachValueANameAsTheAddInDoes)
{
    for (const auto& [value, name] : oPathNameCases)
    {
        // Value is not one of the path patterns, so the text reaches AsPathName unchanged and the
        // macro's function does all the work.
        mpInstance->moVariables = {{L"Value", value}};
        EXPECT_EQ(moRun(L"Probe = AsPathName(\"[Value]\")"), name) << goEncode(value);
    }
}

TEST_F(ConvertTemplateTest, MakesEveryNameOfAJoinedPathHarmlessAsTheAddInDoes)
{
    for (const auto& [path, harmless] : oJoinedPathCases)
    {
        // The path comes in through a variable for the same reason: its names have to be made by
        // the macro, not by the build.
        mpInstance->moVariables = {{L"Value", path}};
        EXPECT_EQ(moRun(L"Probe = AsHarmlessPath(\"[Value]\")"), harmless) << goEncode(path);
    }
}

TEST_F(ConvertTemplateTest, LetsACardValueNameFoldersBelowThePatternsOnly)
{
    // Separators at the start and the end vanish, so a value can name neither a server nor a root,
    // and C: loses its colon. Each dot or blank at the end of a name becomes an underscore: "a. "
    // gives "a__". A name of dots alone does too, so ".." does not climb.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {LR"(x\y/z)", LR"(x\y\z)"}, {LR"(\\srv\x)", LR"(srv\x)"},           {L"../../../x", LR"(__\__\__\x)"},
        {LR"(C:\x)", LR"(C\x)"},    {L"CON/aux.txt/", LR"(_CON\_aux.txt)"}, {L"a. /b ", LR"(a__\b_)"},
    };
    for (const auto& [value, folders] : cases)
    {
        mpInstance->moVariables = {{L"Value", value}};
        EXPECT_EQ(moRun(L"Probe = AsPathFolders(\"[Value]\")"), folders) << goEncode(value);
    }
}

// Either separator, doubled or mixed with the other, becomes one backslash; a network path keeps its two.
TEST_F(ConvertTemplateTest, JoinsThePiecesOfAPathWithSingleBackslashes)
{
    // Only separators at the very start may stay double, and three of them there become two. One
    // at the end of the path is kept.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"C:/Out//x", LR"(C:\Out\x)"},
        {LR"(C:\Out\/\x/)", LR"(C:\Out\x\)"},
        {L"//srv/share/x", LR"(\\srv\share\x)"},
        {LR"(\\\srv\share/x)", LR"(\\srv\share\x)"},
    };
    for (const auto& [path, joined] : cases)
        EXPECT_EQ(moRun(L"Probe = ReplaceVarTags(\"" + std::wstring(path) + L"\", \"\")"), joined)
            << goEncode(path);
}

TEST_F(ConvertTemplateTest, GivesEachOutputPatternAStatementOfItsOwn)
{
    // Each letter costs 13 characters, as in "ChrW(1040) & ", so the folder alone takes about 1560
    // and passes the 1023 of a line. Both patterns therefore need continued lines.
    const std::wstring folder = goRun(L'\u0410', 120);
    mpInstance->moVariables = {{L"OutputPath", LR"(<VaultPath>\)" + folder + LR"(\<Filename>)"},
                               {L"OutputPath2", LR"(<Path>\)" + folder + LR"(\<Revision>)"}};
    // <Filename> is left in place by the build and becomes p only when the template's code runs,
    // which also adds the extension to both patterns.
    EXPECT_EQ(moRun(L"outputExtension = \".pdf\": ChooseOutputPatterns \"<Filepath>\": "
                    L"Probe = Join(outputPatterns, \"|\")"),
              LR"(C:\Scratch\Vault\)" + folder + LR"(\p.pdf|C:\Scratch\Vault\Parts\)" + folder + LR"(\A.pdf)");
}

// The macro fills the card values into a pattern whose own dots it keeps apart, so that an empty value between
// two makes a name, not a climb.
TEST_F(ConvertTemplateTest, NoCardValueMakesAFolderOfThePattern)
{
    moStored(moFile.moPath).moVersions.back().moCard[L"@"][moStore.miDefineVariable(L"Number")] = L"";
    // In the third row the ".." stands by itself and stays, and the empty value merely adds
    // nothing to the file name. In the fourth the lone dot stays, while the two dots with the
    // empty values around them become "__".
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {LR"(<VaultPath>\.%Number%.\<Filename>)", LR"(C:\Scratch\Vault\__\p.pdf)"},
        {LR"(<VaultPath>\%Number%.\<Filename>)", LR"(C:\Scratch\Vault\_\p.pdf)"},
        {LR"(<VaultPath>\Parts\..\%Number%<Filename>)", LR"(C:\Scratch\Vault\Parts\..\p.pdf)"},
        {LR"(<VaultPath>\Parts\.\.%Number%.%Number%\<Filename>)", LR"(C:\Scratch\Vault\Parts\.\__\p.pdf)"},
    };
    for (const auto& [pattern, path] : cases)
    {
        // Number has to be listed in UsedVariables as well, since only the variables named there
        // are put into the macro's dictionary.
        mpInstance->moVariables = {{L"OutputPath", pattern}, {L"UsedVariables", L"Number"}};
        // Probe runs instead of the template's normal course, so it has to set FileSystemObj and
        // the extension itself before it calls the functions that use them.
        EXPECT_EQ(moRun(L"Set FileSystemObj = CreateObject(\"Scripting.FileSystemObject\")\r\n"
                        L"outputExtension = \".pdf\": ChooseOutputPatterns \"<Filepath>\"\r\n"
                        L"Probe = GetFullFileName(outputPatterns(0), \"\", 0, 0)"),
                  path)
            << goEncode(pattern);
    }
}

TEST_F(ConvertTemplateTest, LogsWhereTheRunLooksForTheLog)
{
    host::Version& version = moStored(moFile.moPath).moVersions.front();
    // Both values would bend the path if taken as they are, so the macro and the add-in have to
    // change them in the same way to arrive at one file.
    version.moRevision = L"../../x";
    version.moState = L"CON";
    mpInstance->moVariables = {{L"OutputPath", L"<Revision>"},
                               {L"ErrorLogPath", LR"(\Logs\<Revision>\<WorkflowState>)"}};
    moContext.mlInitTask(mpVault, mpInstance, L"");
    EXPECT_EQ(moContext.moGetErrorLogPath(), L""); // before the first file, a log named after it is nowhere yet

    // Here the macro writes the log at the place it works out for itself. The build inside moRun
    // also sets the file, so the context can give its own path afterwards.
    EXPECT_EQ(moRun(L"Set FileSystemObj = CreateObject(\"Scripting.FileSystemObject\"): Log \"x\""), L"");
    const std::wstring path = moContext.moGetErrorLogPath();
    EXPECT_EQ(path, LR"(C:\Scratch\Vault\Logs\....x\_CON\)" + mpInstance->moGuid + L".log");
    // The line is found at the path that the context gives, so both sides mean the same file.
    EXPECT_EQ(goReadFile(path), "x\r\n");
}
