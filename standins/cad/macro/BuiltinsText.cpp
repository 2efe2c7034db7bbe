#include "standins/cad/macro/Builtins.h"

#include "util/Text.h"

#include <climits>

namespace macro
{
namespace
{
constexpr int iUnlimited = -1;
constexpr size_t iNotFound = std::wstring::npos;

std::wstring goLower(std::wstring text)
{
    CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

std::wstring goUpper(std::wstring text)
{
    CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

std::wstring goTrimStart(std::wstring text)
{
    return text.erase(0, text.find_first_not_of(L' '));
}

std::wstring goTrimEnd(std::wstring text)
{
    return text.erase(text.find_last_not_of(L' ') + 1);
}

std::wstring goTrim(std::wstring text)
{
    return goTrimStart(goTrimEnd(std::move(text)));
}

template <std::wstring (*change)(std::wstring)>
Variant goMapText(const Arguments& arguments)
{
    return change(arguments.moText(0));
}

size_t giLength(const Arguments& arguments, size_t index)
{
    const int length = arguments.miNumber(index, INT_MAX);
    gvRequireValid(length >= 0);
    return length;
}

// The offset that a position stands for; positions count from 1.
size_t giOffset(const Arguments& arguments, size_t index)
{
    const int position = arguments.miNumber(index, 1);
    gvRequireValid(position >= 1);
    return position - 1;
}

Variant goPosition(size_t offset)
{
    return offset == iNotFound ? 0 : static_cast<int>(offset + 1);
}

size_t giLimit(const Arguments& arguments, size_t index)
{
    const int limit = arguments.miNumber(index, iUnlimited);
    gvRequireValid(limit >= iUnlimited);
    return limit == iUnlimited ? INT_MAX : limit;
}

bool gbIgnoresCase(const Arguments& arguments, size_t index)
{
    const int mode = arguments.miNumber(index, iBinaryCompare);
    gvRequireValid(mode == iBinaryCompare || mode == iTextCompare);
    return mode == iTextCompare;
}

// The form in which a text is searched; its offsets are the text's own.
std::wstring goSearchForm(const std::wstring& text, bool ignoreCase)
{
    return ignoreCase ? goLower(text) : text;
}

// The last piece is all that is left.
std::vector<std::wstring> goCut(const std::wstring& text, const std::wstring& separator, size_t maxCuts,
                                bool ignoreCase)
{
    const std::wstring searched = goSearchForm(text, ignoreCase);
    const std::wstring sought = goSearchForm(separator, ignoreCase);
    std::vector<std::wstring> pieces;
    size_t start = 0;
    while (!sought.empty() && pieces.size() < maxCuts)
    {
        const size_t end = searched.find(sought, start);
        if (end == iNotFound)
            break;
        pieces.push_back(text.substr(start, end - start));
        start = end + sought.size();
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

std::wstring goGlue(const std::vector<std::wstring>& pieces, const std::wstring& separator)
{
    std::wstring text;
    for (size_t index = 0; index < pieces.size(); ++index)
        text.append(index == 0 ? L"" : separator).append(pieces[index]);
    return text;
}

// Of a variable declared as a number, it is the size in bytes.
Variant goLen(const Arguments& arguments)
{
    const Place& place = arguments.moPlaces[0];
    const VARTYPE type = place.miType();
    const bool number = type != VT_VARIANT && type != VT_BSTR && !gbIsObject(type) && !gbIsArray(type);
    return static_cast<int>(number ? place.miSize() : arguments.moText(0).size());
}

Variant goLeft(const Arguments& arguments)
{
    return arguments.moText(0).substr(0, giLength(arguments, 1));
}

Variant goRight(const Arguments& arguments)
{
    const std::wstring text = arguments.moText(0);
    return text.substr(text.size() - std::min(giLength(arguments, 1), text.size()));
}

Variant goMid(const Arguments& arguments)
{
    const std::wstring text = arguments.moText(0);
    return text.substr(std::min(giOffset(arguments, 1), text.size()), giLength(arguments, 2));
}

// The optional start comes first.
Variant goInStr(const Arguments& arguments)
{
    const size_t first = arguments.moPlaces.size() > 2 ? 1 : 0;
    const size_t start = first == 1 ? giOffset(arguments, 0) : 0;
    const bool ignoreCase = gbIgnoresCase(arguments, 3);
    const std::wstring text = goSearchForm(arguments.moText(first), ignoreCase);
    const std::wstring sought = goSearchForm(arguments.moText(first + 1), ignoreCase);
    return goPosition(text.empty() ? iNotFound : text.find(sought, start));
}

Variant goInStrRev(const Arguments& arguments)
{
    const bool ignoreCase = gbIgnoresCase(arguments, 3);
    const std::wstring text = goSearchForm(arguments.moText(0), ignoreCase);
    const std::wstring sought = goSearchForm(arguments.moText(1), ignoreCase);
    const size_t end =
        arguments.miNumber(2, iUnlimited) == iUnlimited ? text.size() : giOffset(arguments, 2) + 1;
    if (end > text.size())
        return 0;
    return sought.empty() ? static_cast<int>(end) : goPosition(text.substr(0, end).rfind(sought));
}

// What lies before the start is not part of the result.
Variant goReplace(const Arguments& arguments)
{
    const std::wstring text = arguments.moText(0).erase(0, giOffset(arguments, 3));
    const auto pieces = goCut(text, arguments.moText(1), giLimit(arguments, 4), gbIgnoresCase(arguments, 5));
    return goGlue(pieces, arguments.moText(2));
}

Variant goSplitText(const Arguments& arguments)
{
    const std::wstring text = arguments.moText(0);
    const size_t limit = giLimit(arguments, 2);
    if (text.empty() || limit == 0)
        return goArrayOf(VT_BSTR, {});

    const auto pieces = goCut(text, arguments.moText(1, L" "), limit - 1, gbIgnoresCase(arguments, 3));
    return goArrayOf(VT_BSTR, {pieces.begin(), pieces.end()});
}

Variant goJoin(const Arguments& arguments)
{
    const std::vector<Variant> elements = arguments.moPlaces[0].moLoadElements();
    const VARTYPE type = giElementType(arguments.miType(0));
    gvRequireValid(type == VT_BSTR || type == VT_VARIANT);

    std::vector<std::wstring> pieces;
    for (const Variant& element : elements)
        pieces.push_back(goToText(element));
    return goGlue(pieces, arguments.moText(1, L" "));
}

std::wstring goAnsiCharacter(int code)
{
    gvRequireValid(code >= 0 && code <= UINT8_MAX);
    return goDecode(std::string(1, static_cast<char>(code)));
}

Variant goChr(const Arguments& arguments)
{
    return goAnsiCharacter(arguments.miNumber(0));
}

Variant goChrW(const Arguments& arguments)
{
    const int code = arguments.miNumber(0);
    gvRequireValid(code >= INT16_MIN && code <= UINT16_MAX);
    return std::wstring(1, static_cast<wchar_t>(code));
}

std::wstring goFirstCharacter(const std::wstring& text)
{
    gvRequireValid(!text.empty());
    return text.substr(0, 1);
}

Variant goAsc(const Arguments& arguments)
{
    return goFromWhole(static_cast<BYTE>(goEncode(goFirstCharacter(arguments.moText(0)))[0]), VT_I2);
}

Variant goAscW(const Arguments& arguments)
{
    return goFromWhole(static_cast<int16_t>(goFirstCharacter(arguments.moText(0))[0]), VT_I2);
}

Variant goSpace(const Arguments& arguments)
{
    return std::wstring(giLength(arguments, 0), L' ');
}

Variant goString(const Arguments& arguments)
{
    const bool text = arguments.miType(1) == VT_BSTR;
    const std::wstring character = text ? arguments.moText(1) : goAnsiCharacter(arguments.miNumber(1) % 256);
    return std::wstring(giLength(arguments, 0), goFirstCharacter(character)[0]);
}

Variant goStrComp(const Arguments& arguments)
{
    const std::wstring left = arguments.moText(0);
    const std::wstring right = arguments.moText(1);
    if (!gbIgnoresCase(arguments, 2))
        return goFromWhole((left > right) - (left < right), VT_I2);

    const int order =
        CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, left.data(), static_cast<int>(left.size()),
                       right.data(), static_cast<int>(right.size()));
    return goFromWhole(order - CSTR_EQUAL, VT_I2);
}

// A string of ANSI bytes, whose count may be odd.
Variant goByteString(const std::string& bytes)
{
    Variant text = goInitialValue(VT_BSTR);
    text.bstrVal = SysAllocStringByteLen(bytes.data(), static_cast<UINT>(bytes.size()));
    if (!text.bstrVal)
        gvFail(Fault::OutOfMemory);
    return text;
}

Variant goStrConv(const Arguments& arguments)
{
    const Variant text = goConvert(arguments.moValue(0), VT_BSTR);
    switch (arguments.miNumber(1))
    {
    case iToUpperCase:
        return goUpper(goText(text.bstrVal));
    case iToLowerCase:
        return goLower(goText(text.bstrVal));
    case iFromUnicode:
        return goByteString(goEncode(goText(text.bstrVal)));
    case iToUnicode:
        return goDecode({reinterpret_cast<const char*>(text.bstrVal), SysStringByteLen(text.bstrVal)});
    default:
        gvFail(Fault::InvalidCall);
    }
}

Variant goStrPtr(const Arguments& arguments)
{
    const VARIANT text = arguments.moPlaces[0].moPeek();
    if (text.vt != VT_BSTR && text.vt != VT_EMPTY)
        gvFail(Fault::TypeMismatch);
    return goFromWhole(text.vt == VT_BSTR ? reinterpret_cast<INT_PTR>(text.bstrVal) : 0, VT_I8);
}

constexpr int iTextToText = Builtin::PassesNull | Builtin::HasTextForm;

constexpr Builtin oBuiltins[] = {
    {L"Len", 1, 1, VT_VARIANT, goLen, Builtin::PassesNull},
    {L"Left", 2, 2, VT_VARIANT, goLeft, iTextToText},
    {L"Right", 2, 2, VT_VARIANT, goRight, iTextToText},
    {L"Mid", 2, 3, VT_VARIANT, goMid, iTextToText},
    {L"LTrim", 1, 1, VT_VARIANT, goMapText<goTrimStart>, iTextToText},
    {L"RTrim", 1, 1, VT_VARIANT, goMapText<goTrimEnd>, iTextToText},
    {L"Trim", 1, 1, VT_VARIANT, goMapText<goTrim>, iTextToText},
    {L"LCase", 1, 1, VT_VARIANT, goMapText<goLower>, iTextToText},
    {L"UCase", 1, 1, VT_VARIANT, goMapText<goUpper>, iTextToText},
    {L"InStr", 2, 4, VT_VARIANT, goInStr, Builtin::PassesNull},
    {L"InStrRev", 2, 4, VT_I4, goInStrRev},
    {L"Replace", 3, 6, VT_BSTR, goReplace, Builtin::HasTextForm},
    {L"Split", 1, 4, VT_VARIANT, goSplitText},
    {L"Join", 1, 2, VT_BSTR, goJoin, Builtin::HasTextForm},
    {L"Space", 1, 1, VT_VARIANT, goSpace, Builtin::HasTextForm},
    {L"String", 2, 2, VT_VARIANT, goString, iTextToText},
    {L"Chr", 1, 1, VT_VARIANT, goChr, Builtin::HasTextForm},
    {L"ChrW", 1, 1, VT_VARIANT, goChrW, Builtin::HasTextForm},
    {L"Asc", 1, 1, VT_I2, goAsc},
    {L"AscW", 1, 1, VT_I2, goAscW},
    {L"StrComp", 2, 3, VT_VARIANT, goStrComp, Builtin::PassesNull},
    {L"StrConv", 2, 2, VT_VARIANT, goStrConv, Builtin::PassesNull},
    {L"StrPtr", 1, 1, VT_I8, goStrPtr, Builtin::GivesPointer},
};
} // namespace

std::span<const Builtin> goTextBuiltins()
{
    return oBuiltins;
}
} // namespace macro
