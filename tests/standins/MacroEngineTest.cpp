/*
 * Runs macro source texts through goRunMacro and compares how each run ended, put into words by
 * goDescribe, with an expected text. The fixture builds a MacroHost whose globals include a Probe
 * object under the name Application and whose type library is loaded from scrrun.dll. Its three
 * mvExpect helpers wrap a fragment as a whole module, a procedure body or a single expression,
 * then run the procedure F. Tests that need more add globals or a print callback to moHost before
 * calling a helper. After each test the destructor empties the host and checks that no reference
 * to the probe is left.
 */
#include "standins/cad/macro/MacroEngine.h"

#include "framework/ComObject.h"
#include "util/Text.h"

#include <gmock/gmock.h>

#include <array>
#include <filesystem>
#include <fstream>

namespace
{
using Kind = MacroOutcome::Kind;

// One run: the fragment to be wrapped and the text goDescribe must give for its outcome. The same
// string field serves for values, run-time errors and compile errors, so "error 6" and "2:
// Overflow" sit side by side in one table.
struct Case
{
    std::wstring moSource;
    std::wstring moExpected;
};

// The value as text, "error <number>", or "<line>: <reason>" for a text that was refused.
std::wstring goDescribe(const MacroOutcome& outcome)
{
    // The kind has to be looked at first, because the value only tells something once both kinds
    // of error are ruled out. A compile error keeps its line, as in "2: Expected: #If", whereas a
    // run-time error is reduced to its number.
    if (outcome.meKind == Kind::CompileError)
        return goFormat(L"%d: %s", outcome.miLine, outcome.moDescription);
    if (outcome.meKind == Kind::RuntimeError)
        return goFormat(L"error %d", outcome.miErrorNumber);
    // Booleans get fixed English words here, so the tables can expect "True" whatever moAsText
    // would give for them.
    if (outcome.moValue.vt == VT_BOOL)
        return outcome.moValue.mbAsBool() ? L"True" : L"False";
    // Null has a word of its own, which keeps a macro that returned Null apart from one that never
    // set its result and is expected as an empty text.
    return outcome.moValue.vt == VT_NULL ? L"Null" : outcome.moValue.moAsText();
}

// A count of zero or less gives an empty text.
std::wstring goRepeat(const std::wstring& text, int count)
{
    std::wstring result;
    while (count-- > 0)
        result += text;
    return result;
}

// An object without type information, whose members show how they were called.
class Probe final : public ComObject<IDispatch>
{
public:
    // Refusing both type information calls leaves GetIDsOfNames and Invoke as the only way to
    // reach a member, so the engine has to bind to this object late, by name.
    STDMETHODIMP GetTypeInfoCount(UINT*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) noexcept override { return E_NOTIMPL; }

    // Tries the ids from Types to Select and uses each, less Types, as an index into the list of
    // names: "Fail" is found at index 2 and so gets id 3. The list must therefore stay in the
    // order of the Member enum, and Select must stay the last entry. Only names[0] is looked at,
    // without regard to case, as macros may spell members in any case.
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* id) noexcept override
    {
        for (*id = Types; *id <= Select; ++*id)
        {
            if (gbEqualNoCase(names[0], std::array{L"Types", L"Fill", L"Fail", L"Select"}[*id - Types]))
                return S_OK;
        }
        return DISP_E_UNKNOWNNAME;
    }

    // The flags saying whether this is a call, a property read or a property write are ignored, so
    // a member answers alike however the macro reaches it. Automation passes arguments last first:
    // rgvarg[0] is the rightmost one in the source.
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* call, VARIANT* result, EXCEPINFO* exception,
                        UINT*) noexcept override
    {
        switch (id)
        {
        case Types:
            *result = Variant(mzTypes(*call)).moDetach();
            return S_OK;
        // Expects exactly the call Fill n, v with n a Long and v a Variant, both by reference.
        // Because of the reversed order n is rgvarg[1], written through plVal, and v is rgvarg[0],
        // written through pvarVal.
        case Fill:
            *call->rgvarg[1].plVal = 7;
            // VariantCopy gives the macro a string of its own, so clearing v later leaves
            // moFilling intact for another call.
            return VariantCopy(call->rgvarg[0].pvarVal, &moFilling);
        // DISP_E_EXCEPTION tells the caller to take the error from the exception record, whose
        // strings then belong to the caller to free. E_FAIL is 0x80004005, which a macro sees in
        // Err as the signed number -2147467259.
        case Fail:
            exception->scode = E_FAIL;
            exception->bstrSource = SysAllocString(L"Probe");
            exception->bstrDescription = SysAllocString(L"It broke");
            return DISP_E_EXCEPTION;
        // Hands back this same object, so that chains such as Application.Select.Fill work and
        // Application Is Application.Select holds.
        case Select:
            *result = Variant(static_cast<IDispatch*>(this)).moDetach();
            return S_OK;
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }

private:
    // The ids start at 1 because 0 is the id of the default member in Automation. The probe has
    // none: id 0 ends in DISP_E_MEMBERNOTFOUND, and v = Application without Set is expected to
    // give error 438.
    enum Member
    {
        Types = 1,
        Fill,
        Fail,
        Select,
    };

    // Lists the variant type of each argument in hexadecimal, in the order the macro wrote them.
    // For a Long variable passed by reference the type is VT_BYREF with VT_I4, shown as "4003;".
    static std::wstring mzTypes(const DISPPARAMS& call)
    {
        std::wstring types;
        // Counts down because the last array element is the first argument. Testing before the
        // decrement keeps the unsigned index from being used below zero, also when there are no
        // arguments.
        for (UINT index = call.cArgs; index-- > 0;)
            types += goFormat(L"%x;", call.rgvarg[index].vt);
        return types;
    }

    Variant moFilling = L"filled";
};

class MacroEngineTest : public testing::Test
{
protected:
    // googletest makes a new fixture for each test, so globals added by one test are never seen by
    // another.
    MacroEngineTest()
    {
        // The host gets a reference of its own to the probe, which is why the destructor has to
        // empty the host before it counts.
        moHost.moGlobals.emplace_back(L"Application", static_cast<IDispatch*>(moProbe));
        // The library supplies the names ForAppending, IOMode and Scripting.IDictionary that
        // ConvertsToTheDeclaredType uses without declaring them.
        glCheck(LoadTypeLib(L"scrrun.dll", moHost.moLibrary.mpPut()));
    }

    // However a macro has ended, it holds on to nothing.
    ~MacroEngineTest() override
    {
        // Must come before the count, as the host's global still refers to the probe.
        moHost = {};
        // Detaching takes the last expected reference out of moProbe, so the smart pointer won't
        // release it a second time. Release returns what remains: 0 if nothing else holds the
        // probe, more if a macro variable, array or dictionary was not let go.
        EXPECT_EQ(moProbe.mpDetach()->Release(), 0u);
    }

    // Wraps each source in the same text before and after and runs the procedure F from it. An
    // expected line number counts from the start of the joined text, so line breaks in the leading
    // part shift it.
    void mvExpectModules(std::initializer_list<Case> cases, const std::wstring& before = L"",
                         const std::wstring& after = L"")
    {
        // All cases share moHost, so a global or print callback set beforehand applies to the
        // whole table. A failed expectation shows its source and the loop goes on with the next
        // case.
        for (const auto& [source, expected] : cases)
            EXPECT_EQ(goDescribe(goRunMacro(before + source + after, L"F", moHost)), expected)
                << goEncode(source);
    }

    // The body begins on line 1.
    void mvExpectBodies(std::initializer_list<Case> cases, const std::wstring& procedures = L"")
    {
        mvExpectModules(cases, L"Function F(): ", L"\nEnd Function\n" + procedures);
    }

    void mvExpectValues(std::initializer_list<Case> cases)
    {
        // The fragment becomes the right side of an assignment to F, so it must be one expression.
        mvExpectModules(cases, L"Function F(): F = ", L"\nEnd Function");
    }

    // Declared before moHost so that it exists first and is destroyed last.
    ComPtr<Probe> moProbe = goCreate<Probe>();
    MacroHost moHost;
};

// Each way of ending a line has to count as a line end, and both size limits are tested from each
// side. 24 continuations pass and the 25th is refused on its own line; a comment mark plus 1022
// letters makes 1023 characters and passes, one letter more does not.
TEST_F(MacroEngineTest, ReadsLinesAndLiterals)
{
    // The literal cases check the type as well as the value. 32767 is an Integer, 32768 needs a
    // Long and 2147483648 a Double. &HFFFF fills the 16 bits of an Integer and so is -1, while the
    // suffix in &HFFFF& makes it a Long of 65535.
    mvExpectBodies({
        {L"a = 1 \n\rb = 2\rc = 3\r\nF = a + b + c", L"6"},
        {L"F = \"a\" & _\r\n  \"b\" ' & \"c\"", L"ab"},
        {L"F = 1: Rem F = 2\n' goes on _\nF = 3", L"1"},
        {L"F = \"\"\"it's\"\" \u2019 _\"", L"\"it's\" \u2019 _"},
        {L"F = 0" + goRepeat(L" _\n+ 1", 24), L"24"},
        {L"F = 0" + goRepeat(L" _\n+ 1", 25), L"25: Too many line continuations"},
        {L"\n'" + goRepeat(L"x", 1022), L""},
        {L"\n'" + goRepeat(L"x", 1023), L"2: Line too long"},
        {L"F = \"a _\nb\"", L"1: Unterminated string"},
        {L"F = a&\"b\"", L"1: Type-declaration characters are not supported"},
        {L"F = TypeName(32767) & TypeName(32768) & TypeName(2147483648) & TypeName(1&)",
         L"IntegerLongDoubleLong"},
        {L"F = &HFFFF & \" \" & &HFFFF& & \" \" & &H80000000", L"-1 65535 -2147483648"},
        {L"F = .5 + 1.E2 + 25e-2", L"100.75"},
    });
}

// A branch that isn't taken must be skipped unread: the unterminated string and the bare "F ="
// would otherwise be refused. An ordinary Const is unknown to #If, so c counts as false there and
// the #ElseIf branch gives 2. Inside a skipped block a nested #If True must not switch compiling
// back on.
TEST_F(MacroEngineTest, CompilesConditionally)
{
    mvExpectBodies({
        {L"\n#If VBA7 And Win64 Then\nF = 1\n#Else\nF = \"broken\n#End If", L"1"},
        {L"Const c = True\n#If c Then\nF =\n#ElseIf Not False Then\nF = 2\n#Else\nF = 3\n#End If", L"2"},
        {L"\n#If False Then\n#If True Then\nF = 1\n#Else\nF = 2\n#End If\n#End If", L""},
        {L"\n#If True Then", L"2: #If without #End If"},
        {L"\n#Else", L"2: Expected: #If"},
        {L"\n#If <Tag> Then\n#End If", L"2: Expected: expression"},
    });
}

TEST_F(MacroEngineTest, AppliesOperators)
{
    mvExpectValues({
        {L"Not 1", L"-2"},
        {L"True + True", L"-2"},
        {L"-2 ^ 2 + 2 ^ -1 + 2 ^ 3 ^ 2", L"60.5"},
        {L"1 + 17 Mod 10 \\ 2 * 2 & 3", L"23"},
        {L"Not 1 = 2 And 3 Or 4 Xor 1", L"6"},
        {L"-7 \\ 2 & -7 Mod 2 & 2.5 \\ 1 & 3.5 \\ 1", L"-3-124"},
        {L"TypeName(4 / 2) & TypeName(1! * 2) & TypeName(1! * 2&) & TypeName(True Or False)",
         L"DoubleSingleDoubleBoolean"},
        {L"TypeName(Now + 1) & TypeName(Now - Now) & (Not CByte(1))", L"DateDouble254"},
        {L"32767 + 1", L"error 6"},
        {L"TypeName(CVar(32767) + 1) & TypeName(CVar(2147483647) + 1)", L"LongDouble"},
        {L"1E308 * 10", L"error 6"},
        {L"1 / 0", L"error 11"},
        {L"False And 1 Mod 0", L"error 11"},
        {L"(\"1\" + \"2\") & (\"1\" + 2) & (Empty + \"a\") & True & Null", L"123aTrue"},
        {L"\"code \" + 2", L"error 13"},
        {L"(\"B\" < \"a\") & (\"a\" & Chr(0) > \"a\") & (Empty = \"\") & (Empty = 0)", L"TrueTrueTrueTrue"},
        {L"(\"10\" > 9) & (\"10\" > CVar(9)) & (CVar(99) < CVar(\"1\"))", L"TrueFalseTrue"},
        {L"\"\" = 0", L"error 13"},
        {L"Null = Null", L"Null"},
        {L"(Null And False) & (Null Or True) & IsNull(Null And True)", L"FalseTrueTrue"},
        {L"(Application Is Application.Select) & (Application Is Nothing)", L"TrueFalse"},
        {L"Empty Is Nothing", L"error 424"},
    });
}

// "abab" Like "*ab" needs the star to try again, since the first "ab" it meets is not the end. An
// empty [] matches nothing at all, a hyphen at the end of a list and a star inside one stand for
// themselves, and so does a ] outside. An unclosed list or a range that runs backwards is error
// 93.
TEST_F(MacroEngineTest, MatchesPatterns)
{
    mvExpectValues({
        {L"\"Sheet12\" Like \"S*t?#\"", L"True"},
        {L"\"sheet1\" Like \"Sheet*\"", L"False"},
        {L"\"abab\" Like \"*ab\" And \"\" Like \"*[]\"", L"True"},
        {L"\"b-*]\" Like \"[a-c][x-][*]]\"", L"True"},
        {L"\"b\" Like \"[!a-c]\" Or \"ab\" Like \"a\"", L"False"},
        {L"\"a\" Like \"[a\"", L"error 93"},
        {L"\"a\" Like \"[z-a]\"", L"error 93"},
    });
}

// Positions count from 1. InStrRev with start 2 finds no ".b" in "a.b.c", because that match would
// end at 3, beyond the start. Replace with start 2 also drops what comes before it: "aXbxcx"
// becomes "--b--cx" without the "a". The third result of Split with limit 3 keeps the rest
// unsplit, "b;c".
TEST_F(MacroEngineTest, HasTheBuiltInFunctions)
{
    // Functions with a $ return a String and fail on Null with error 94, where the plain form
    // passes Null on. CInt rounds halves to even, giving 2 and 4. Val skips blanks inside the
    // number, so " -1 2.5e1x" is -12.5e1, or -125. The character cases expect the Windows-1252
    // code page, in which byte 146 is U+2019 and a Cyrillic letter turns into a question mark.
    mvExpectValues({
        {L"Left$(\"abc\", 2) & Right(\"abc\", 9) & Mid(\"abc\", 2) & Mid(\"abc\", 9, 1) & Len(\"abc\")",
         L"ababcbc3"},
        {L"Left(\"abc\", -1)", L"error 5"},
        {L"Mid(\"abc\", 0)", L"error 5"},
        {L"Left(Null, 1)", L"Null"},
        {L"Left$(Null, 1)", L"error 94"},
        {L"InStr(\"abab\", \"b\") & InStr(3, \"abab\", \"B\", vbTextCompare) & InStr(\"\", \"\")", L"240"},
        {L"InStrRev(\"a.b.c\", \".\") & InStrRev(\"a.b.c\", \".b\", 2) & InStrRev(\"a\", \"a\", 2)", L"400"},
        {L"Replace(\"aXbxcx\", \"x\", \"--\", 2, 2, vbTextCompare) & Replace(\"aA\", \"a\", \"\", , , 0)",
         L"--b--cxA"},
        {L"Join(Split(\"a;;b;c\", \";\", 3), \"|\") & UBound(Split(\"\")) & UBound(Array())", L"a||b;c-1-1"},
        {L"LTrim(\" a \") & RTrim(\" b \") & UCase(Trim(\" \u00e9 \")) & LCase(\"D\")", L"a  b\u00c9d"},
        {L"Space(2) & String(2, \"xy\") & String$(1, 65)", L"  xxA"},
        {L"StrComp(\"a\", \"B\") & StrComp(\"a\", \"B\", vbTextCompare) & StrComp(\"a\", \"A\", 1)", L"1-10"},
        {L"StrConv(StrConv(\"a\u00e9\u0416\", vbFromUnicode), vbUnicode)", L"a\u00e9?"},
        {L"AscW(ChrW(65535)) & AscW(ChrW(-2)) & Chr(146) & Asc(ChrW(8217))", L"-1-2\u2019146"},
        {L"ChrW(65536)", L"error 5"},
        {L"CInt(2.5) & CInt(\"3.5\") & CLng(True) & CBool(\"True\") & CStr(0.1)", L"24-1True0.1"},
        {L"CInt(\"\")", L"error 13"},
        {L"Val(\" -1 2.5e1x\") & Val(\"inf\") & Val(\"&HFF\") & Str(0.5) & Str(-3)", L"-1250255 .5-3"},
        {L"Int(-1.5) & Abs(-3) & IIf(0, \"a\", \"b\")", L"-23b"},
        {L"IsNumeric(\"1.5\") & IsNumeric(\"\") & IsNumeric(Null) & IsObject(Nothing)", L"TrueFalseFalseTrue"},
        {L"TypeName(Split(\"a\")) & TypeName(Nothing) & (VarType(Array()) = vbArray + vbVariant)",
         L"String()NothingTrue"},
        {L"(Environ(\"windir\") <> \"\") & Environ$(\"no such variable\")", L"True"},
    });
}

// A date is a count of days with the time as a fraction: 14 hours, 5 minutes and 9 seconds are
// 50400 + 300 + 9 = 50709 of 86400 seconds.
TEST_F(MacroEngineTest, FormatsNumbersDatesAndTexts)
{
    // 7 March 2025, a Friday, at 14:05:09.
    moHost.moGlobals.emplace_back(L"Day", Variant::mzFromDate(45723 + 50709.0 / 86400));
    // Unlike CInt, Format rounds halves away from zero: 2.5 gives 3 and -0.5 gives -1. 1.005 must
    // give 1.01 although the nearest double lies slightly below it, so rounding has to follow the
    // decimal digits. A comma at the end of the digits divides by 1000. The letter m means minutes
    // after an hour and months elsewhere: "yymmdd_hhmm" gives 250307_1405. Day 66 of the year is
    // 31 + 28 + 7.
    mvExpectValues({
        {L"Format(1234.5, \"0.00\") & \" \" & Format(1234567.891, \"#,##0.00\") & \" \" & Format(1234567, \"#,##0,\")",
         L"1234.50 1,234,567.89 1,235"},
        {L"Format(0.5, \"0%\") & \"|\" & Format(7, \"000\") & \"|\" & Format(0, \"#\") & \"|\" & Format(5, \"#.##\")",
         L"50%|007||5."},
        {L"Format(1.005, \"0.00\") & \" \" & Format(2.5, \"0\") & \" \" & Format(-0.5, \"0\") & \" \" & "
         L"Format(\"3.14159\", \"0.000\")",
         L"1.01 3 -1 3.142"},
        {L"Format(-3.456, \"0.0;(0.0)\") & Format(0, \"0;-0;\"\"zero\"\"\") & Format(-2, \"\\$0\")",
         L"(3.5)zero-$2"},
        {L"Format(123456789, \"000-00-0000\") & \" \" & Format(12345, \"0.00E+00\") & \" \" & Format(0.00012, \"0.0E-00\")",
         L"123-45-6789 1.23E+04 1.2E-04"},
        {L"Format(1234.5, \"Standard\") & \"|\" & Format(0.256, \"Percent\") & \"|\" & Format(3, \"fixed\") & \"|\" & "
         L"Format(0, \"Yes/No\") & Format(2, \"On/Off\") & Format(1.5, \"General Number\")",
         L"1,234.50|25.60%|3.00|NoOn1.5"},
        {L"Format(Day, \"yyyy-mm-dd hh:nn:ss\") & \" \" & Format(Day, \"yymmdd_hhmm\") & \" \" & "
         L"Format(Day, \"d/m/yyyy h:mm AM/PM\")",
         L"2025-03-07 14:05:09 250307_1405 7/3/2025 2:05 PM"},
        {L"Format(Day, \"dddd, mmmm d\") & \" \" & Format(Day, \"ddd mmm q ww w y\") & \" \" & "
         L"Format(Day, \"ww w\", vbMonday, vbFirstFourDays)",
         L"Friday, March 7 Fri Mar 1 10 6 66 10 5"},
        {L"Format(Day, \"Short Date\") & \"|\" & Format(Day, \"General Date\") & \"|\" & Format(Day, \"Long Date\")",
         L"3/7/2025|3/7/2025 2:05:09 PM|Friday, March 7, 2025"},
        {L"Format(45723, \"yyyy\") & Format(\"2025-03-07\", \"\\d\\a\\y d\") & Format(Day, \"\"\"at\"\" h\")",
         L"2025day 7at 14"},
        {L"Format(\"abc\", \">\") & Format(\"AbC\", \"<\") & \"|\" & Format(\"12345\", \"@@@-@@\") & \"|\" & "
         L"Format(\"ab\", \"@@@@\") & \"|\" & Format(\"ab\", \"!@@@@\") & \"|\" & Format(\"abc\", \"&&\")",
         L"ABCabc|123-45|  ab|ab  |abc"},
        {L"Format(45723.5) & Format(True) & Format(Empty) & Format(\"abc\", \"0.00\")", L"45723.5Trueabc"},
        {L"Format(Null, \"0\")", L"Null"},
        {L"Format$(Null)", L"error 94"},
        {L"Format(Array(1), \"0\")", L"error 13"},
    });
}

TEST_F(MacroEngineTest, FindsFilesAndPrintsNowhere)
{
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / goFormat(L"dir%lu", GetCurrentProcessId());
    // Creates the folder itself along with sub, so it must come before the files.
    std::filesystem::create_directories(folder / L"sub");
    for (const wchar_t* name : {L"a.txt", L"c.log", L"h.txt"})
        std::ofstream(folder / name).put('x');
    // With this attribute h.txt may only turn up when the macro asks for vbHidden.
    SetFileAttributesW((folder / L"h.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
    moHost.moGlobals.emplace_back(L"Folder", folder.wstring());
    std::vector<std::wstring> printed;
    // The lambda refers to a local variable that goes away before moHost does. That holds because
    // no macro runs once the test body has ended; the destructor merely drops the callback.
    moHost.mvPrint = [&](const std::wstring& line) { printed.push_back(line); };

    // Dir without arguments continues the last search, gives an empty text once at its end and
    // error 5 if called again. The count of 5 in the directory case is ".", "..", sub, a.txt and
    // c.log; the hidden file stays out.
    mvExpectBodies({
        {L"n = Dir(Folder & \"\\*.txt\"): Do While n <> \"\": F = F & n & \";\": n = Dir: Loop", L"a.txt;"},
        {L"F = Dir(Folder & \"\\*.txt\", vbHidden) & Dir() & Dir$() & \"|\" & Dir(Folder & \"\\no*\")",
         L"a.txth.txt|"},
        {L"F = Dir(Folder & \"\\sub\", vbDirectory) & \"|\" & Dir(Folder & \"\\sub\") & \"|\" & Dir(Folder & \"\\c.log\")",
         L"sub||c.log"},
        {L"n = Dir(Folder & \"\\\", vbDirectory): Do While n <> \"\": F = F + 1: n = Dir(): Loop", L"5"},
        {L"n = Dir(Folder & \"\\a.txt\"): n = Dir(): n = Dir()", L"error 5"},
        {L"Debug.Print \"a\"; 1; -2, \"b\";: Debug.Print: Debug.Print Null, F", L""},
        {L"Debug.Print 1 / 0", L"error 11"},
        {L"Debug.Print (1, 2)", L"1: Expected: )"},
        {L"Debug.Assert 1", L"1: Expected: Print"},
    });
    // Numbers print with a place for the sign and a blank behind, and a comma moves on to the next
    // column of 14: "a 1 -2 " has 7 characters and gets 7 blanks, "Null" gets 10. Each Debug.Print
    // gives one line, even one ending in a semicolon. The failing cases must add none, which is
    // why exactly three are expected.
    EXPECT_THAT(printed, testing::ElementsAre(L"a 1 -2 " + std::wstring(7, L' ') + L"b", L"",
                                              L"Null" + std::wstring(10, L' ')));
    std::filesystem::remove_all(folder);
}

TEST_F(MacroEngineTest, HasTypesAndEnumerations)
{
    const std::wstring declarations = LR"(Public Type Part
            Name As String
            Count As Long
            Sizes(1 To 3) As Double ' fixed
            Tags() As String

        End Type
        Private Type Order
            Lines(2) As Part
            Main As Part
        End Type
        Enum Colour
            Red
            Green = 5
            Blue
        End Enum
        Sub Fill(p As Part): p.Name = "filled": p.Count = p.Count + 1: End Sub
        Function Described(p As Part) As String: Described = p.Name & p.Count: End Function
        Function Made() As Part: Made.Name = "made": End Function
        )";
    // Values of these types are copied on assignment, so changing q leaves p alone, but are passed
    // by reference, so two calls of Fill count to 2. A wrong use of the type as a whole is refused
    // at compile time with a line, while a bad value or index for a member fails at run time with
    // 13 or 9. Enum members count on from the last one given: Red is 0, Green 5 and Blue 6.
    mvExpectModules(
        {
            {L"Dim p As Part: p.Name = \"bolt\": p.Count = \"3\": p.Sizes(2) = 1.5: F = p.Name & p.Count & p.Sizes(2)",
             L"bolt31.5"},
            {L"Dim p As Part: F = p.Count & \"[\" & p.Name & \"]\" & TypeName(p.Name) & UBound(p.Sizes)",
             L"0[]String3"},
            {L"Dim p As Part, q As Part: p.Name = \"a\": q = p: q.Name = \"b\": F = p.Name & q.Name", L"ab"},
            {L"Dim o As Order: o.Lines(1).Count = 4: o.Main.Name = \"m\"\n"
             L"With o.Lines(1): .Name = \"x\": .Count = .Count + 1: End With\n"
             L"F = o.Lines(1).Name & o.Lines(1).Count & o.Main.Name & UBound(o.Lines)",
             L"x5m2"},
            {L"Dim ps() As Part: ReDim ps(1): ps(1).Name = \"n\": ReDim Preserve ps(2): ps(2).Count = 7\n"
             L"F = ps(1).Name & ps(2).Count & ps(0).Count",
             L"n70"},
            {L"Dim p As Part: Fill p: Fill p: F = Described(p) & Made().Name", L"filled2made"},
            {L"Dim p As Part: p.Tags = Split(\"a b\"): ReDim Preserve p.Tags(2): F = Join(p.Tags, \"-\")",
             L"a-b-"},
            {L"Dim c As Colour: c = Colour.Green: F = Red & Green & Blue & (c + 1) & TypeName(Colour.Blue)",
             L"0566Long"},
            {L"Dim p As Part: p.Count = \"x\"", L"error 13"},
            {L"Dim p As Part: p.Sizes(4) = 1", L"error 9"},
            {L"Dim p As Part: F = p",
             L"20: " + std::wstring(L"Only user-defined types defined in public object "
                                    L"modules can be coerced to or from a variant or passed "
                                    L"to late-bound functions")},
            {L"Dim p As Part: Debug.Print p",
             L"20: Only user-defined types defined in public object modules can be "
             L"coerced to or from a variant or passed to late-bound functions"},
            {L"Dim p As Part: Application.Types p",
             L"20: Only user-defined types defined in public object modules "
             L"can be coerced to or from a variant or passed to late-bound "
             L"functions"},
            {L"Dim p As Part: p = 1", L"20: Type mismatch"},
            {L"Dim p As Part, o As Order: p = o", L"20: Type mismatch"},
            {L"Dim p As Part: F = p + 1", L"20: Type mismatch"},
            {L"Dim p As Part: Do While p: Loop", L"20: Type mismatch"},
            {L"Dim p As Part: p.Missing = 1", L"20: Method or data member not found"},
            {L"Dim p As Part: p.Sizes = Array(1)", L"20: Can't assign to array"},
            {L"Dim ps(1) As Part: For Each v In ps: Next",
             L"20: For Each may not be used on array of user-defined types"},
            {L"Dim p As Part: Set p = Nothing", L"20: Object required"},
        },
        declarations + L"Function F(): ", L"\nEnd Function");

    // Each text here is a whole module, so lines count from its own start. A type is not yet known
    // inside its own body, which rules out a type containing itself. In the overflow case B would
    // be 2147483648, one more than a Long can hold.
    mvExpectModules({
        {L"Type T\nEnd Type", L"2: User-defined type must have at least one member"},
        {L"Type T\nx\nEnd Type", L"2: Expected: As"},
        {L"Type T\nx As T\nEnd Type", L"2: User-defined type not defined: T"},
        {L"Type T\nx As Long\nX As Long\nEnd Type", L"3: Duplicate declaration in current scope: X"},
        {L"Type T\nx As Long", L"2: Expected: End Type"},
        {L"Type T\nx As Long\nEnd Type\nSub S(ByVal t As T)\nEnd Sub",
         L"4: User-defined type may not be passed ByVal"},
        {L"Type T\nx As Long\nEnd Type\nSub S(Optional t As T)\nEnd Sub",
         L"4: Optional argument must be Variant or intrinsic type"},
        {L"Type T\nx As Long\nEnd Type\nConst c As T = 1", L"4: Invalid type for constant"},
        {L"Enum E\nA = \"x\"\nEnd Enum", L"2: Type mismatch"},
        {L"Enum E\nA = 2147483647\nB\nEnd Enum", L"3: Overflow"},
        {L"Enum E\nA\nEnd Enum\nEnum E\nB\nEnd Enum", L"4: Duplicate declaration in current scope: E"},
        {L"Sub A()\nEnd Sub\nType T\nx As Long\nEnd Type",
         L"3: Only comments may appear after End Sub or End Function"},
        {L"Sub A()\nType T\nEnd Sub", L"2: Unexpected: Type"},
    });
}

// In "Dim a, b As Long" only b is a Long; a is an Empty Variant and adds nothing to the result. In
// the constants case ForAppending is 8, so a is 9 and b is 18, and ForReading adds the final 1. A
// variable of an enumeration type is an ordinary Long.
TEST_F(MacroEngineTest, ConvertsToTheDeclaredType)
{
    mvExpectBodies({
        {L"Dim a, b As Long, c As Boolean, s As String: b = \"12\": c = 5: s = 1.5: F = a & b & c & s",
         L"12True1.5"},
        {L"Dim n As Integer: n = 40000", L"error 6"},
        {L"Dim n As Long: n = \"x\"", L"error 13"},
        {L"Dim s As String: s = Null", L"error 94"},
        {L"Const a = ForAppending + 1, b As Double = a * 2: F = TypeName(b) & b & IOMode.ForReading",
         L"Double181"},
        {L"Dim d As Scripting.IDictionary, m As IOMode: F = TypeName(d) & TypeName(m)", L"NothingLong"},
    });
}

// Assigning an array copies it: v(3) = 9 leaves a(3) at 3, the rounded 2.6.
TEST_F(MacroEngineTest, KeepsArrays)
{
    // In v = v(1) the element must be taken out before the array holding it is freed. ReDim on a
    // parameter reaches the caller's array, hence UBound 5, but is error 10 for a fixed array or
    // while one of its elements is itself passed by reference, as in Grow a, a(0).
    mvExpectBodies(
        {
            {L"Dim a(1 To 3) As Long: a(3) = 2.6: v = a: v(3) = 9: F = a(3) & v(3) & LBound(v)", L"391"},
            {L"Dim a(2) As Double: a(3) = 1", L"error 9"},
            {L"Dim a() As String: F = UBound(a)", L"error 9"},
            {L"Dim a() As String: a = Split(\"x y\"): ReDim Preserve a(2): a(2) = 3: F = Join(a)", L"x y 3"},
            {L"Dim a() As String: a = Array(1)", L"error 13"},
            {L"ReDim v(1): v(0) = Array(1, 2): v(0)(1) = 5: F = v(0)(1) & Split(\"a b\")(1)", L"5b"},
            {L"v = Array(Application, 2): ReDim Preserve v(0): F = v(0).Types(1)", L"2;"},
            {L"v = Split(\"a b\"): v = v(1): F = v", L"b"},
            {L"F = UBound(Empty)", L"error 13"},
            {L"Dim a() As Long: Grow a, 0: F = UBound(a)", L"5"},
            {L"Dim a(1) As Long: Grow a(), 0", L"error 10"},
            {L"Dim a() As Long: ReDim a(1): Grow a, a(0)", L"error 10"},
        },
        L"Sub Grow(a() As Long, n As Long): ReDim a(5): End Sub");
}

// A Null condition counts as false. For works out its limit once, so setting n to 9 inside the
// loop changes nothing, and the counter ends one step past the limit: 5, 3, 1, then -1. That last
// step is also why a Byte loop up to 255 ends in error 6.
TEST_F(MacroEngineTest, BranchesAndLoops)
{
    mvExpectBodies({
        {L"\nIf 0 Then\nF = 1\nElseIf Null Then\nF = 2\nElseIf 2 Then\nF = 3\nElse\nF = 4\nEnd If", L"3"},
        {L"If 0 Then F = 1: F = 2 Else F = 3: F = F & 4", L"34"},
        {L"If 1 Then If 0 Then F = 1 Else F = 2 Else F = 3", L"2"},
        {L"For i = 1 To 5\nSelect Case i\nCase 1, 3 To 4: F = F & \"a\"\nCase Is > 4: F = F & \"b\"\n"
         L"Case Else: F = F & \"c\"\nEnd Select\nNext i",
         L"acaab"},
        {L"n = 1: For i = 5 To n Step -2: n = 9: F = F & i: Next: F = F & i", L"531-1"},
        {L"For i = 0 To -1: F = 1: Next", L""},
        {L"Dim b As Byte: For b = 254 To 255: Next", L"error 6"},
        {L"For Each v In Array(1, 2, 3)\nDo\nIf v = 3 Then Exit For\nExit Do\nLoop\nF = F & v\nNext", L"12"},
        {L"Do While F < 3: F = F + 1: Loop: Do: F = F * 2: Loop Until F > 9", L"12"},
        {L"Do Until F: F = 1: Loop: Do: F = F + 1: Loop While False: While F < 5: F = F + 2: Wend", L"6"},
        {L"\nAgain: F = F + 1\nIf F < 3 Then GoTo Again", L"3"},
    });
}

// Only a plain variable or an array element is passed by reference. Brackets, as in Bump (n), or
// an expression such as n + 0 pass a copy, so of the five calls just the first two count and F is
// 2.
TEST_F(MacroEngineTest, CallsProcedures)
{
    // Storing "4" through an untyped parameter into a Long variable still converts to Long. A
    // procedure in the module goes before a built-in function of the same name, as Trim shows.
    // Endless recursion has to end as error 28 rather than use up the stack of the test process.
    mvExpectBodies(
        {
            {L"Dim n As Long: Bump n: Call Bump(n): Bump (n): Bump n + 0: Keep n: F = n", L"2"},
            {L"Dim a(1) As Long: Bump a(1): F = a(1)", L"1"},
            {L"Dim n As Long: Store n, \"4\": Store (n), 5: F = TypeName(n) & n", L"Long4"},
            {L"F = Factorial(10)", L"3628800"},
            {L"F = Greet() & Greet(, 1) & Greet(5)", L"hiTruehiFalse5True"},
            {L"F = Trim(1)", L"mine"},
            {L"Forever", L"error 28"},
        },
        LR"(Sub Bump(n As Long): n = n + 1: End Sub
            Sub Keep(ByVal n As Long): n = 0: End Sub
            Private Sub Store(target, value): target = value: End Sub
            Function Trim(v): Trim = "mine": End Function
            Sub Forever(): Forever: End Sub
            Function Greet(Optional s As String = "hi", Optional v): Greet = s & IsMissing(v): End Function
            Public Function Factorial(ByVal n As Long) As Long
                Factorial = 1
                If n > 1 Then Factorial = Factorial * n * Factorial(n - 1)
            End Function)");
}

// Under Resume Next a failed If condition goes on inside the block. A For Each over Empty does
// likewise: the body sees error 13, then Next fails with 92, giving "1392".
TEST_F(MacroEngineTest, HandlesErrors)
{
    // Resume, On Error GoTo 0 and the end of a procedure each reset Err to 0. In the "1020" case
    // the handler adds i and the statement after Raise then adds a 0, once for each of the two
    // rounds. An error raised while a handler is active is not caught by that procedure, even if
    // the handler itself says On Error Resume Next.
    mvExpectBodies(
        {
            {L"On Error GoTo H\nRaise\nF = 1\nH: F = Err.Number & Err.Source & Err.Description", L"77herewhy"},
            {L"On Error Resume Next: F = 1 / 0: F = Err & Err.Description: Err.Clear: F = F & Err",
             L"11Division by zero0"},
            {L"On Error Resume Next\nIf 1 / 0 Then\nF = \"entered\"\nEnd If", L"entered"},
            {L"On Error Resume Next: For Each v In Empty: F = F & Err: Next: F = F & Err", L"1392"},
            {L"On Error Resume Next: Raise: On Error GoTo 0: F = Err.Number", L"0"},
            {L"On Error Resume Next: On Error GoTo 0: Raise", L"error 77"},
            {L"On Error GoTo H\nFor i = 1 To 2: Raise: F = F & Err: Next\nExit Function\nH: F = F & i: Resume Next",
             L"1020"},
            {L"On Error GoTo H\nF = 6 / n\nExit Function\nH: n = 2: Resume", L"3"},
            {L"On Error GoTo H\nRaise\nDone: F = Err: Exit Function\nH: Resume Done", L"0"},
            {L"On Error GoTo H\nRaise\nH: On Error Resume Next\nF = 1 / 0", L"error 11"},
            {L"Call Handled: F = Err.Number", L"0"},
            {L"Resume Next", L"error 20"},
        },
        L"Sub Raise(): Err.Raise 77, \"here\", \"why\": End Sub\n"
        L"Sub Handled(): On Error GoTo H: Raise\nH: End Sub");
}

TEST_F(MacroEngineTest, ReportsHowARunEnded)
{
    // The module variable keeps a reference to Application when the run fails, so the fixture's
    // destructor also checks that module variables are let go after an error.
    const std::wstring source = L"Dim kept\nSub main()\nSet kept = Application\nInner 1\nEnd Sub\n"
                                L"Sub Inner(n)\nErr.Raise vbObjectError + n, , \"why\"\nEnd Sub";
    // FieldsAre goes by position, so reordering the members of MacroOutcome changes what is
    // compared here. The procedure is found without regard to case, and the line is 7, where the
    // error was raised, not 4, where Inner was called.
    EXPECT_THAT(goRunMacro(source, L"MAIN", moHost),
                testing::FieldsAre(Kind::RuntimeError, testing::_, static_cast<int>(0x80040001), 7, L"why"));
    // Inner exists but needs an argument, so it can't be started from outside and counts as not
    // found.
    EXPECT_EQ(goRunMacro(source, L"Inner", moHost).meKind, Kind::NoSuchProcedure);
    EXPECT_EQ(goRunMacro(L"", L"main", {}).meKind, Kind::NoSuchProcedure);
}

TEST_F(MacroEngineTest, RefusesFaultyBodies)
{
    mvExpectBodies(
        {
            {L"F = 1 / 0\nMissing 1", L"2: Sub or Function not defined: Missing"},
            {L"Dim a As Widget", L"1: User-defined type not defined: Widget"},
            {L"Two 1", L"1: Argument not optional"},
            {L"F = Len(1, 2)", L"1: Wrong number of arguments or invalid property assignment"},
            {L"Two v, 1", L"1: ByRef argument type mismatch"},
            {L"Two (1, 2)", L"1: Expected: )"},
            {L"Call Two 1, 2", L"1: Argument not optional"},
            {L"F = Two(1, 2)", L"1: Expected Function or variable"},
            {L"Dim a\nConst A = 1", L"2: Duplicate declaration in current scope: A"},
            {L"Dim f", L"1: Duplicate declaration in current scope: f"},
            {L"Dim type", L"1: Expected: identifier"},
            {L"\nGoTo Away\n", L"2: Label not defined: Away"},
            {L"\nA:\nA:", L"3: Duplicate label"},
            {L"Const c = 1: c = 2", L"1: Assignment to constant not permitted"},
            {L"Set Application = Nothing", L"1: Assignment to constant not permitted"},
            {L"Const c = Chr(1)", L"1: Constant expression required"},
            {L"Const c = \"a\" & ChrW(1046) & \"\"", L"1: Constant expression required"},
            {L"Const c As Integer = 40000", L"1: Overflow"},
            {L"Dim s As String: Set s = Nothing", L"1: Object required"},
            {L"Dim s As String: F = s.Length", L"1: Invalid qualifier"},
            {L"Dim s As String: F = s(1)", L"1: Expected array"},
            {L"Dim a(1): a = Array()", L"1: Can't assign to array"},
            {L"Dim a(1): ReDim a(2)", L"1: Array already dimensioned"},
            {L"F = .Name", L"1: Invalid or unqualified reference"},
            {L"\nIf 1 Then", L"3: Expected: End If"},
            {L"If 1 Then F = 1\nEnd If", L"2: Expected: End Function"},
            {L"If 1 Then For i = 1 To 2\nNext", L"1: Expected: Next"},
            {L"For i = 1 To 2\nNext j", L"2: Invalid Next control variable reference"},
            {L"For i = 1 To 2: For i = 1 To 2: Next: Next", L"1: For control variable already in use"},
            {L"Select Case 1\nF = 1\nEnd Select", L"2: Expected: End Select"},
            {L"Exit Sub", L"1: Exit Sub not allowed here"},
            {L"While 1: Exit Do: Wend", L"1: Exit Do not allowed here"},
            {L"F = \"a\" \"b\"", L"1: Expected: end of statement"},
        },
        L"Sub Two(a As Long, b): End Sub");
}

// None of these texts contains a procedure F, yet each must give its compile error, so compiling
// comes before the search for the procedure. The undeclared x is refused even though nothing calls
// Unused.
TEST_F(MacroEngineTest, RefusesFaultyModules)
{
    mvExpectModules({
        {L"Option Explicit\nSub Unused()\nx = 1\nEnd Sub", L"3: Variable not defined: x"},
        {L"Sub A()\nEnd Sub\nDim b", L"3: Only comments may appear after End Sub or End Function"},
        {L"Private a\nSub A()\nEnd Sub", L"2: Duplicate declaration in current scope: A"},
        {L"Sub A(b)\nDim b\nEnd Sub", L"2: Duplicate declaration in current scope: b"},
        {L"Sub A(Optional b, c)\nEnd Sub", L"1: Expected: Optional"},
        {L"\nSub A()\nEnd Function", L"2: Expected: End Sub"},
        {L"x = 1", L"1: Invalid outside procedure"},
        {L"Declare Sub Sleep Lib \"kernel32\" (ByVal n As Long)", L"1: Expected: PtrSafe"},
    });
}

// Neither text is properly closed, so a compile error is due in any case. What matters is that the
// engine returns it for 100,000 open loops or 3,960 open brackets instead of running out of stack.
TEST_F(MacroEngineTest, SurvivesDeepNesting)
{
    const std::wstring blocks = L"Sub F()\n" + goRepeat(L"Do\n", 100000) + L"End Sub";
    // The brackets are spread over four continued lines because 3,960 of them in one would break
    // the limit on line length.
    const std::wstring brackets = L"Sub F()\nx = " + goRepeat(goRepeat(L"(", 990) + L" _\n", 4) + L"1\nEnd Sub";
    EXPECT_EQ(goRunMacro(blocks, L"F", moHost).meKind, Kind::CompileError);
    EXPECT_EQ(goRunMacro(brackets, L"F", moHost).meKind, Kind::CompileError);
}

// The rows are sized to both limits: 24 continuations, and lines of 144 times 7 characters, or
// 1008, plus the underscore and what precedes the first one. The longest start, "F = Null & ",
// brings that to 1020 of 1023.
TEST_F(MacroEngineTest, EvaluatesARowOfAmpersandsAsLongAsAStatementCanHold)
{
    // Some 3,500 literals, or 1,700 terms of five tokens each.
    const std::wstring literals = goRepeat(goRepeat(L"\"ab\" & ", 144) + L"_\n", 24) + L"\"c\"";
    const std::wstring terms = goRepeat(goRepeat(L"ChrW(26085) & ", 72) + L"_\n", 24) + L"\"c\"";
    // What the literals join to: 3,456 times "ab" and a "c", 6,913 characters. The Const case must
    // reach the same length when the row is worked out at compile time.
    const std::wstring abc = goRepeat(L"ab", 144 * 24) + L"c";
    mvExpectModules({
        {L"Function F()\nF = " + literals + L"\nEnd Function", abc},
        {L"Const c = " + literals + L"\nFunction F()\nF = Len(c)\nEnd Function", std::to_wstring(abc.size())},
        {L"Function F()\nF = " + terms + L"\nEnd Function", goRepeat(L"\u65E5", 72 * 24) + L"c"},
        {L"Function F()\nF = Null & " + literals + L" & Null\nEnd Function", abc},
    });
}

// The Types cases show how each argument arrives. Variables go by reference, n as 4003, v as 400c
// and the array as 6003; in brackets they go by value as 3 and 2003. A left-out argument is an
// error value, a, and Nothing is an object, 9.
TEST_F(MacroEngineTest, CallsAutomationObjects)
{
    // An Object variable that is not set gives error 91, whereas an Empty Variant is no object at
    // all and gives 424. Assigning an object without Set asks for its default member, which the
    // probe lacks.
    mvExpectBodies({
        {L"Dim n As Long, a(1) As Long: F = Application.Types(n, v, a, (a), (n), , Nothing)",
         L"4003;400c;6003;2003;3;a;9;"},
        {L"Dim n As Long: Application.Select.Fill n, v: F = n & v", L"7filled"},
        {L"With Application: .Unknown = 1: End With", L"error 438"},
        {L"With Application.Select: F = .Types(.Select, 1.5): End With", L"9;5;"},
        {L"On Error Resume Next: Application.Fail: F = Err & Err.Source & Err.Description",
         L"-2147467259ProbeIt broke"},
        {L"Dim o As Object: o.Types", L"error 91"},
        {L"Dim o As Object: o = Application", L"error 91"},
        {L"v = Application", L"error 438"},
        {L"v.Types", L"error 424"},
        {L"Set v = CreateObject(\"No.Such\")", L"error 429"},
    });
}

// Keys and values are passed as variables here, so the dictionary has to end up with their
// contents: after v = 0 the entry is still found under "value". Items may be objects, which can be
// called on directly, as in d(s)(v), or fetched with Set.
TEST_F(MacroEngineTest, WorksWithTheDictionary)
{
    mvExpectModules(
        {
            {L"d.CompareMode = vbTextCompare: d.Add s, v: F = d.Exists(\"KEY\") & d(s) & d.Count",
             L"Truevalue1"},
            {L"d(v) = 1: d.Item(v) = d(v) + 1: v = 0: F = d(\"value\")", L"2"},
            {L"d.Add s, CreateObject(\"Scripting.Dictionary\"): d(s).Add v, s: F = d(s)(v) & TypeName(d(s))",
             L"keyDictionary"},
            {L"d.Add s, Application: Set v = d(s): F = v Is Application", L"True"},
            {L"d(s) = 1: d(v) = 2: For Each k In d: F = F & k & d(k): Next: F = F & Join(d.Keys)",
             L"key1value2key value"},
            {L"d.Add s, 1: d.Add s, 2", L"error 457"},
        },
        L"Function F(): Dim d As Object, s As String: s = \"key\": v = \"value\"\n"
        L"Set d = CreateObject(\"Scripting.Dictionary\")\n",
        L"\nEnd Function");
}

// StrPtr is 0 both for vbNullString and for a String never assigned, which gives the two zeros in
// "3-400". A ByVal String is handed over as a buffer and read back afterwards: Space(3) makes room
// for "ab" and its closing zero, which Asc then finds.
TEST_F(MacroEngineTest, CallsLibraries)
{
    // All cases share the declaration of Absent, yet only the one calling it gets error 453, so an
    // entry point must be looked up at the call and not when the module is compiled.
    mvExpectModules(
        {
            {L"s = \"a\": F = IsRelative(StrPtr(s)) & IsRelative(StrPtr(\"C:\\\" & s))", L"10"},
            {L"F = lstrlenA(\"abc\") & MulDiv(-6, 2, 3) & StrPtr(vbNullString) & StrPtr(s)", L"3-400"},
            {L"s = Space(3): lstrcpyA s, \"ab\": F = Left(s, 2) & Asc(Right(s, 1))", L"ab0"},
            {L"Absent", L"error 453"},
        },
        LR"(Private Declare PtrSafe Function IsRelative Lib "shlwapi" Alias "PathIsRelativeW" (ByVal p As LongPtr) As Long
            Declare PtrSafe Function lstrlenA Lib "kernel32" (ByVal s As String) As Long
            Declare PtrSafe Function MulDiv Lib "kernel32" (ByVal a As Long, ByVal b As Long, ByVal c As Long) As Long
            Declare PtrSafe Sub lstrcpyA Lib "kernel32" (ByVal target As String, ByVal source As String)
            Declare PtrSafe Sub Absent Lib "kernel32" ()
            Function F(): Dim s As String: )",
        L"\nEnd Function");
}

// Neither the root folder nor logs exists at the start, so the macro's call of
// SHCreateDirectoryExW has to create both levels. The module variable files is shared by F and Log
// and must be set before the first message.
TEST_F(MacroEngineTest, AppendsToALogInANewFolder)
{
    const auto root = std::filesystem::temp_directory_path() / goFormat(L"macro%lu", GetCurrentProcessId());
    const std::filesystem::path log = root / L"logs" / L"task.log";
    moHost.moGlobals.emplace_back(L"LogPath", log.wstring());
    // Mode 8 appends and True creates a missing file, so the first call makes the log and the
    // second adds to it. The folder call is repeated for the second message, when the folder
    // already exists, and its result is ignored.
    mvExpectModules({{LR"(
        Option Explicit
        Declare PtrSafe Function SHCreateDirectoryExW Lib "shell32" (ByVal owner As LongPtr, _
            ByVal path As LongPtr, ByVal security As LongPtr) As Long
        Dim files As Object
        Sub Log(message As String)
            Dim folder As String, stream As Object
            folder = files.GetParentFolderName(LogPath)
            SHCreateDirectoryExW 0, StrPtr(folder), 0
            Set stream = files.OpenTextFile(LogPath, 8, True, -2)
            stream.WriteLine message
            stream.Close
        End Sub
        Function F()
            Set files = CreateObject("Scripting.FileSystemObject")
            Log "one"
            Log "two"
            F = files.FileExists(LogPath)
        End Function)",
                      L"True"}});

    std::string text;
    // Binary mode keeps the carriage returns that the comparison expects. With a zero character as
    // the delimiter the whole file is read at once, since the text holds none. The stream is a
    // temporary that closes at the end of this statement, before the folder is removed.
    std::getline(std::ifstream(log, std::ios::binary), text, '\0');
    EXPECT_EQ(text, "one\r\ntwo\r\n");
    std::filesystem::remove_all(root);
}
} // namespace
