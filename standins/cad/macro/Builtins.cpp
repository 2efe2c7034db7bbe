#include "standins/cad/macro/Builtins.h"

#include "framework/ComError.h"
#include "standins/cad/macro/Program.h"
#include "util/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

namespace macro
{
namespace
{
constexpr std::pair<VARTYPE, std::wstring_view> oTypeNames[] = {
    {VT_EMPTY, L"Empty"},     {VT_NULL, L"Null"},   {VT_I2, L"Integer"},   {VT_I4, L"Long"},
    {VT_R4, L"Single"},       {VT_R8, L"Double"},   {VT_DATE, L"Date"},    {VT_BSTR, L"String"},
    {VT_DISPATCH, L"Object"}, {VT_ERROR, L"Error"}, {VT_BOOL, L"Boolean"}, {VT_VARIANT, L"Variant"},
    {VT_UI1, L"Byte"},        {VT_I8, L"LongLong"},
};

constexpr std::pair<std::wstring_view, std::wstring_view> oTextConstants[] = {
    {L"vbCr", L"\r"},        {L"vbLf", L"\n"},  {L"vbCrLf", L"\r\n"},
    {L"vbNewLine", L"\r\n"}, {L"vbTab", L"\t"}, {L"vbNullChar", {L"\0", 1}},
};

// Besides these, each type has one, such as vbString.
constexpr std::pair<std::wstring_view, int> oNumberConstants[] = {
    {L"vbArray", VT_ARRAY},
    {L"vbObjectError", MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0)},
    {L"vbBinaryCompare", iBinaryCompare},
    {L"vbTextCompare", iTextCompare},
    {L"vbUpperCase", iToUpperCase},
    {L"vbLowerCase", iToLowerCase},
    {L"vbUnicode", iToUnicode},
    {L"vbFromUnicode", iFromUnicode},
    {L"vbOKOnly", MB_OK},
    {L"vbOKCancel", MB_OKCANCEL},
    {L"vbAbortRetryIgnore", MB_ABORTRETRYIGNORE},
    {L"vbYesNoCancel", MB_YESNOCANCEL},
    {L"vbYesNo", MB_YESNO},
    {L"vbRetryCancel", MB_RETRYCANCEL},
    {L"vbCritical", MB_ICONERROR},
    {L"vbQuestion", MB_ICONQUESTION},
    {L"vbExclamation", MB_ICONWARNING},
    {L"vbInformation", MB_ICONINFORMATION},
    {L"vbDefaultButton1", MB_DEFBUTTON1},
    {L"vbDefaultButton2", MB_DEFBUTTON2},
    {L"vbDefaultButton3", MB_DEFBUTTON3},
    {L"vbApplicationModal", MB_APPLMODAL},
    {L"vbSystemModal", MB_SYSTEMMODAL},
    {L"vbMsgBoxSetForeground", MB_SETFOREGROUND},
    {L"vbOK", IDOK},
    {L"vbCancel", IDCANCEL},
    {L"vbAbort", IDABORT},
    {L"vbRetry", IDRETRY},
    {L"vbIgnore", IDIGNORE},
    {L"vbYes", IDYES},
    {L"vbNo", IDNO},
    {L"vbNormal", 0},
    {L"vbReadOnly", FILE_ATTRIBUTE_READONLY},
    {L"vbHidden", FILE_ATTRIBUTE_HIDDEN},
    {L"vbSystem", FILE_ATTRIBUTE_SYSTEM},
    {L"vbVolume", 8},
    {L"vbDirectory", FILE_ATTRIBUTE_DIRECTORY},
    {L"vbArchive", FILE_ATTRIBUTE_ARCHIVE},
    {L"vbUseSystemDayOfWeek", 0},
    {L"vbSunday", 1},
    {L"vbMonday", 2},
    {L"vbTuesday", 3},
    {L"vbWednesday", 4},
    {L"vbThursday", 5},
    {L"vbFriday", 6},
    {L"vbSaturday", 7},
    {L"vbUseSystem", 0},
    {L"vbFirstJan1", 1},
    {L"vbFirstFourDays", 2},
    {L"vbFirstFullWeek", 3},
};

// Where a Print statement would begin its next item after a comma.
constexpr size_t iPrintZone = 14;

template <VARTYPE type>
Variant goConvertTo(const Arguments& arguments)
{
    return goConvert(arguments.moValue(0), type);
}

// Blanks are ignored wherever they stand, and the number ends where it stops being one.
Variant goVal(const Arguments& arguments)
{
    std::string text = goEncode(arguments.moText(0));
    std::erase_if(text,
                  [](char character) { return character == ' ' || character == '\t' || character == '\n'; });
    const char* end = text.data() + text.size();
    if (text.starts_with("&H") || text.starts_with("&h"))
    {
        uint32_t bits = 0;
        std::from_chars(text.data() + 2, end, bits, 16);
        return static_cast<double>(bits > UINT16_MAX ? static_cast<int32_t>(bits) : static_cast<int16_t>(bits));
    }

    double number = 0;
    const char* digits = text.data() + (text.starts_with('+') || text.starts_with('-') ? 1 : 0);
    const bool numeric = *digits == '.' || (*digits >= '0' && *digits <= '9');
    if (numeric && std::from_chars(digits, end, number).ec == std::errc::result_out_of_range)
        gvFail(Fault::Overflow);
    return text.starts_with('-') ? 0 - number : number;
}

Variant goNumber(const Arguments& arguments)
{
    const Variant value = goPlainValue(arguments.moValue(0));
    return goConvert(value, giNumericType(value));
}

// With a decimal point, a blank in place of a plus sign, and no zero before the point.
Variant goStr(const Arguments& arguments)
{
    if (arguments.miType(0) == VT_BOOL || arguments.miType(0) == VT_DATE)
        return arguments.moText(0);

    std::wstring text = goNumber(arguments).moAsText();
    if (!text.starts_with(L'-'))
        text.insert(0, 1, L' ');
    if (text.compare(1, 2, L"0.") == 0)
        text.erase(1, 1);
    return text;
}

Variant goInt(const Arguments& arguments)
{
    const Variant number = goNumber(arguments);
    return gbIsWhole(number.vt) ? number : goConvert(std::floor(gfToDouble(number)), number.vt);
}

Variant goAbs(const Arguments& arguments)
{
    const Variant number = goNumber(arguments);
    return gfToDouble(number) < 0 ? goApply(Operator::Negate, {number, true}) : number;
}

Variant goIsNumeric(const Arguments& arguments)
{
    Variant value = arguments.moValue(0);
    return value.vt != VT_DATE && value.vt != VT_ERROR &&
           SUCCEEDED(VariantChangeTypeEx(&value, &value, LOCALE_USER_DEFAULT, 0, VT_R8));
}

Variant goTypeName(const Arguments& arguments)
{
    const VARIANT value = arguments.moPlaces[0].moPeek();
    if (gbIsObject(value.vt))
        return goClassName(value.punkVal);

    const auto* known =
        std::ranges::find(oTypeNames, giElementType(value.vt), [](auto& row) { return row.first; });
    const std::wstring name(known == std::end(oTypeNames) ? L"Unknown" : known->second);
    return gbIsArray(value.vt) ? name + L"()" : name;
}

Variant goArray(const Arguments& arguments)
{
    std::vector<Variant> elements;
    for (const Place& place : arguments.moPlaces)
        elements.push_back(place.moLoad());
    return goArrayOf(VT_VARIANT, std::move(elements));
}

template <auto readBound>
Variant goBound(const Arguments& arguments)
{
    LONG bound = 0;
    glCheck(readBound(&arguments.moPlaces[0].moArray(), arguments.miNumber(1, 1), &bound));
    return bound;
}

Variant goNow(const Arguments&)
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    DATE date = 0;
    SystemTimeToVariantTime(&now, &date);
    return Variant::mzFromDate(date);
}

Variant goEnviron(const Arguments& arguments)
{
    const std::wstring name = arguments.moText(0);
    std::wstring value(GetEnvironmentVariableW(name.c_str(), nullptr, 0), L'\0');
    value.resize(GetEnvironmentVariableW(name.c_str(), value.data(), static_cast<DWORD>(value.size())));
    return value;
}

// Modal to the application's window, which nobody may see; the box itself shows all the same.
Variant goMsgBox(const Arguments& arguments)
{
    const MacroHost& host = arguments.moHost;
    return MessageBoxW(host.mhWindow, arguments.moText(0).c_str(),
                       arguments.moText(2, host.moName.c_str()).c_str(), arguments.miNumber(1, MB_OK));
}

// A number stands between blanks, the first of which its minus sign takes.
Variant goDebugPrint(const Arguments& arguments)
{
    std::wstring line;
    for (const Place& place : arguments.moPlaces)
    {
        const Variant value = goPlainValue(place.moLoad());
        const VARTYPE type = value.vt;
        if (gbIsMissing(value))
            line.append(iPrintZone - line.size() % iPrintZone, L' ');
        else if (type == VT_NULL)
            line += L"Null";
        else if (gbIsWhole(type) || type == VT_R4 || type == VT_R8)
        {
            const std::wstring number = goToText(value);
            line += (number.starts_with(L'-') ? L"" : L" ") + number + L' ';
        }
        else
            line += goToText(value);
    }
    if (arguments.moHost.mvPrint)
        arguments.moHost.mvPrint(line);
    return {};
}

Variant goErrClear(const Arguments& arguments)
{
    arguments.moErr = {};
    return {};
}

Variant goErrRaise(const Arguments& arguments)
{
    const Error standard = goError(arguments.miNumber(0));
    gvRequireValid(standard.miNumber != 0 && standard.miNumber <= UINT16_MAX);
    throw Error{standard.miNumber, arguments.moText(2, standard.moDescription.c_str()),
                arguments.moText(1, L"")};
}

using In = const Arguments&;

constexpr Builtin oBuiltins[] = {
    {L"CBool", 1, 1, VT_BOOL, goConvertTo<VT_BOOL>},
    {L"CByte", 1, 1, VT_UI1, goConvertTo<VT_UI1>},
    {L"CInt", 1, 1, VT_I2, goConvertTo<VT_I2>},
    {L"CLng", 1, 1, VT_I4, goConvertTo<VT_I4>},
    {L"CLngPtr", 1, 1, VT_I8, goConvertTo<VT_I8>},
    {L"CSng", 1, 1, VT_R4, goConvertTo<VT_R4>},
    {L"CDbl", 1, 1, VT_R8, goConvertTo<VT_R8>},
    {L"CDate", 1, 1, VT_DATE, goConvertTo<VT_DATE>},
    {L"CStr", 1, 1, VT_BSTR, goConvertTo<VT_BSTR>},
    {L"CVar", 1, 1, VT_VARIANT, goConvertTo<VT_VARIANT>},
    {L"Val", 1, 1, VT_R8, goVal},
    {L"Str", 1, 1, VT_VARIANT, goStr, Builtin::PassesNull | Builtin::HasTextForm},
    {L"Int", 1, 1, VT_VARIANT, goInt, Builtin::PassesNull},
    {L"Abs", 1, 1, VT_VARIANT, goAbs, Builtin::PassesNull},

    {L"IsNumeric", 1, 1, VT_BOOL, goIsNumeric},
    {L"IsEmpty", 1, 1, VT_BOOL, [](In in) -> Variant { return in.miType(0) == VT_EMPTY; }},
    {L"IsNull", 1, 1, VT_BOOL, [](In in) -> Variant { return in.miType(0) == VT_NULL; }},
    {L"IsArray", 1, 1, VT_BOOL, [](In in) -> Variant { return gbIsArray(in.miType(0)); }},
    {L"IsObject", 1, 1, VT_BOOL, [](In in) -> Variant { return gbIsObject(in.miType(0)); }},
    {L"IsMissing", 1, 1, VT_BOOL, [](In in) -> Variant { return !in.mbHas(0); }},
    {L"VarType", 1, 1, VT_I4, [](In in) -> Variant { return in.miType(0); }},
    {L"TypeName", 1, 1, VT_BSTR, goTypeName},
    {L"IIf", 3, 3, VT_VARIANT, [](In in) { return in.moValue(gbIsTrue(in.moValue(0)) ? 1 : 2); }},

    {L"Array", 0, SIZE_MAX, VT_VARIANT, goArray},
    {L"LBound", 1, 2, VT_I4, goBound<SafeArrayGetLBound>},
    {L"UBound", 1, 2, VT_I4, goBound<SafeArrayGetUBound>},

    {L"CreateObject", 1, 1, VT_VARIANT, [](In in) { return goCreateObject(in.moText(0)); }},
    {L"Now", 0, 0, VT_VARIANT, goNow},
    {L"Environ", 1, 1, VT_VARIANT, goEnviron, Builtin::HasTextForm},
    {L"MsgBox", 1, 5, VT_I4, goMsgBox},
    {L"Debug.Print", 0, SIZE_MAX, iNoResult, goDebugPrint},

    {L"Err.Number", 0, 0, VT_I4, [](In in) -> Variant { return in.moErr.miNumber; }},
    {L"Err.Description", 0, 0, VT_BSTR, [](In in) -> Variant { return in.moErr.moDescription; }},
    {L"Err.Source", 0, 0, VT_BSTR, [](In in) -> Variant { return in.moErr.moSource; }},
    {L"Err.Clear", 0, 0, iNoResult, goErrClear},
    {L"Err.Raise", 1, 3, iNoResult, goErrRaise},
};

auto goIndexBuiltins()
{
    std::map<std::wstring_view, const Builtin*, LessNoCase> index;
    for (const std::span<const Builtin> table :
         {std::span<const Builtin>(oBuiltins), goTextBuiltins(), goFileBuiltins(), goFormatBuiltins()})
    {
        for (const Builtin& builtin : table)
            index[builtin.moName] = &builtin;
    }
    return index;
}

auto goIndexConstants()
{
    std::map<std::wstring, Variant, LessNoCase> index(std::begin(oNumberConstants), std::end(oNumberConstants));
    index.insert(std::begin(oTextConstants), std::end(oTextConstants));
    for (const auto& [type, name] : oTypeNames)
        index.emplace(L"vb" + std::wstring(name), type);

    index[L"True"] = true;
    index[L"False"] = false;
    index[L"Empty"] = Variant();
    index[L"Null"] = goInitialValue(VT_NULL);
    index[L"Nothing"] = goInitialValue(VT_DISPATCH);
    index[L"vbNullString"] = goInitialValue(VT_BSTR);
    return index;
}
} // namespace

const Builtin* gpFindBuiltin(std::wstring_view name)
{
    static const auto index = goIndexBuiltins();
    const auto found = index.find(name);
    return found == index.end() ? nullptr : found->second;
}

std::optional<Variant> goFindConstant(std::wstring_view name)
{
    static const auto index = goIndexConstants();
    const auto found = index.find(name);
    return found == index.end() ? std::nullopt : std::optional(goCopy(found->second));
}
} // namespace macro
