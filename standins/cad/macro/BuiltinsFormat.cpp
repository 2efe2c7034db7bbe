#include "standins/cad/macro/Builtins.h"

#include "util/Text.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <optional>

namespace macro
{
namespace
{
constexpr int iDigits = 15; // that a Double keeps

// The days of the week are counted from Sunday, 1, unless the macro says otherwise.
constexpr int iSunday = 1;
constexpr int iFirstJan1 = 1;
constexpr int iFirstFourDays = 2;
constexpr int iFirstFullWeek = 3;

constexpr std::pair<std::wstring_view, std::wstring_view> oNamedNumbers[] = {
    {L"Fixed", L"0.00"},
    {L"Standard", L"#,##0.00"},
    {L"Percent", L"0.00%"},
    {L"Scientific", L"0.00E+00"},
};

constexpr std::pair<std::wstring_view, std::wstring_view> oNamedDates[] = {
    {L"Medium Date", L"dd-mmm-yy"},
    {L"Medium Time", L"hh:mm AMPM"},
    {L"Short Time", L"hh:mm"},
};

constexpr std::pair<std::wstring_view, std::pair<std::wstring_view, std::wstring_view>> oNamedSwitches[] = {
    {L"Yes/No", {L"Yes", L"No"}},
    {L"True/False", {L"True", L"False"}},
    {L"On/Off", {L"On", L"Off"}},
};

template <class Table>
auto gpFindNamed(const Table& table, std::wstring_view name)
{
    const auto found =
        std::ranges::find_if(table, [&](const auto& row) { return gbEqualNoCase(row.first, name); });
    return found == std::end(table) ? nullptr : &found->second;
}

std::wstring goLocaleText(LCTYPE item)
{
    wchar_t text[100];
    const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, item, text, static_cast<int>(std::size(text)));
    return std::wstring(text, length > 0 ? length - 1 : 0);
}

// Walks a format, handing each quoted text and each character after a backslash over as it is, and every
// other character to the format's own reader.
template <class Literal, class Other>
void gvWalk(std::wstring_view format, Literal literal, Other other)
{
    for (size_t index = 0; index < format.size(); ++index)
    {
        if (format[index] == L'\\' && index + 1 < format.size())
            literal(format.substr(++index, 1));
        else if (format[index] == L'"')
        {
            const size_t end = std::min(format.find(L'"', index + 1), format.size());
            literal(format.substr(index + 1, end - index - 1));
            index = end;
        }
        else
            index = other(index);
    }
}

// Sections are separated by semicolons that no quotation or backslash holds.
std::vector<std::wstring> goSections(std::wstring_view format)
{
    std::vector<std::wstring> sections(1);
    for (size_t index = 0; index < format.size(); ++index)
    {
        const wchar_t character = format[index];
        if (character == L';')
        {
            sections.emplace_back();
            continue;
        }
        const size_t end = character == L'"'    ? std::min(format.find(L'"', index + 1), format.size() - 1)
                           : character == L'\\' ? std::min(index + 1, format.size() - 1)
                                                : index;
        sections.back() += format.substr(index, end - index + 1);
        index = end;
    }
    return sections;
}

// Whether any of the characters stands in the format outside quotations.
bool gbUses(std::wstring_view format, std::wstring_view characters)
{
    bool found = false;
    gvWalk(
        format, [](std::wstring_view) {},
        [&](size_t index) {
            found |= characters.find(static_cast<wchar_t>(std::towlower(format[index]))) != characters.npos;
            return index;
        });
    return found;
}

// Numbers ------------------------------------------------------------------------------------------------

// The whole part without leading zeros and exactly so many decimals, rounded half away from zero as a person
// would round the fifteen digits that a Double shows.
std::pair<std::wstring, std::wstring> goDigits(double number, int decimals)
{
    const std::wstring text = goFormat(L"%.*e", iDigits - 1, number);
    std::wstring digits = text.substr(0, 1) + text.substr(2, iDigits - 1);
    int exponent = _wtoi(text.c_str() + text.find(L'e') + 1);

    const int kept = exponent + 1 + decimals;
    if (kept < 0)
        return {L"", std::wstring(decimals, L'0')};
    if (kept < iDigits)
    {
        const bool up = digits[kept] >= L'5';
        digits.resize(kept);
        int index = kept - 1;
        for (; up && index >= 0 && digits[index] == L'9'; --index)
            digits[index] = L'0';
        if (up && index < 0)
        {
            digits.insert(0, 1, L'1');
            ++exponent;
        }
        else if (up)
            ++digits[index];
    }

    const int whole = exponent + 1;
    if (whole <= 0)
        digits.insert(0, -whole, L'0');
    const size_t point = std::max(whole, 0);
    digits.resize(std::max(digits.size(), point + decimals), L'0');
    std::wstring wholePart = digits.substr(0, point);
    wholePart.erase(0, std::min(wholePart.find_first_not_of(L'0'), wholePart.size()));
    return {wholePart, digits.substr(point, decimals)};
}

// What one section of a number format asks for.
struct NumberLayout
{
    int miWhole = 0; // placeholders before the point
    int miWholeZeros = 0;
    int miDecimals = 0; // placeholders after it
    int miDecimalZeros = 0;
    int miScale = 0; // commas that divide by a thousand each
    bool mbGrouped = false;
    bool mbPercent = false;
    int miExponentZeros = -1; // none without E+ or E-
};

bool gbIsDigitPlace(wchar_t character)
{
    return character == L'0' || character == L'#';
}

bool gbIsExponent(std::wstring_view format, size_t index)
{
    return (format[index] == L'E' || format[index] == L'e') && index + 1 < format.size() &&
           (format[index + 1] == L'+' || format[index + 1] == L'-');
}

NumberLayout goReadLayout(std::wstring_view format)
{
    NumberLayout layout;
    bool point = false;
    int commas = 0; // since the last placeholder of the whole part
    gvWalk(
        format, [](std::wstring_view) {},
        [&](size_t index) {
            const wchar_t character = format[index];
            if (layout.miExponentZeros >= 0)
                layout.miExponentZeros += character == L'0' ? 1 : 0;
            else if (gbIsExponent(format, index))
            {
                layout.miExponentZeros = 0;
                return index + 1;
            }
            else if (character == L'.')
                point = true;
            else if (character == L'%')
                layout.mbPercent = true;
            else if (character == L',' && !point && layout.miWhole > 0)
                ++commas;
            else if (gbIsDigitPlace(character) && point)
            {
                ++layout.miDecimals;
                if (character == L'0')
                    layout.miDecimalZeros = layout.miDecimals;
            }
            else if (gbIsDigitPlace(character))
            {
                layout.mbGrouped |= commas > 0;
                commas = 0;
                ++layout.miWhole;
                layout.miWholeZeros += character == L'0' ? 1 : 0;
            }
            if (point || index + 1 == format.size())
                layout.miScale += std::exchange(commas, 0);
            return index;
        });
    return layout;
}

std::wstring goGroup(std::wstring digits)
{
    const std::wstring separator = goLocaleText(LOCALE_STHOUSAND);
    for (size_t end = digits.size(); end > 3; end -= 3)
        digits.insert(end - 3, separator);
    return digits;
}

// The number, which is not negative, in one section of a custom format.
std::wstring goFormatNumber(double number, std::wstring_view format)
{
    const NumberLayout layout = goReadLayout(format);
    number *= (layout.mbPercent ? 100 : 1) / std::pow(1000.0, layout.miScale);

    int exponent = 0;
    if (layout.miExponentZeros >= 0 && number != 0)
    {
        exponent = static_cast<int>(std::floor(std::log10(number))) - std::max(layout.miWhole, 1) + 1;
        if (goDigits(number / std::pow(10.0, exponent), layout.miDecimals).first.size() >
            static_cast<size_t>(std::max(layout.miWhole, 1)))
            ++exponent;
        number /= std::pow(10.0, exponent);
    }

    auto [whole, decimals] = goDigits(number, layout.miDecimals);
    if (whole.size() < static_cast<size_t>(layout.miWholeZeros))
        whole.insert(0, layout.miWholeZeros - whole.size(), L'0');
    decimals.erase(std::max<size_t>(decimals.find_last_not_of(L'0') + 1, layout.miDecimalZeros));
    if (layout.mbGrouped)
        whole = goGroup(whole);

    // The whole part fills its placeholders from the right; what is left over goes into the first.
    std::wstring text;
    int wholeSeen = 0;
    int decimalsSeen = 0;
    bool point = false;
    bool inExponent = false;
    gvWalk(
        format, [&](std::wstring_view literal) { text += literal; },
        [&](size_t index) {
            const wchar_t character = format[index];
            if (inExponent && gbIsDigitPlace(character))
                return index;
            if (gbIsExponent(format, index))
            {
                const std::wstring digits = std::to_wstring(std::abs(exponent));
                text += character;
                text += exponent < 0 ? L"-" : format[index + 1] == L'+' ? L"+" : L"";
                text +=
                    std::wstring(std::max<size_t>(layout.miExponentZeros, digits.size()) - digits.size(), L'0');
                text += digits;
                inExponent = true;
                return index + 1;
            }
            if (character == L'.' && !point)
            {
                point = true;
                text += goLocaleText(LOCALE_SDECIMAL);
            }
            else if (gbIsDigitPlace(character) && point)
            {
                if (static_cast<size_t>(decimalsSeen) < decimals.size())
                    text += decimals[decimalsSeen];
                ++decimalsSeen;
            }
            else if (gbIsDigitPlace(character))
            {
                const int after = layout.miWhole - ++wholeSeen; // placeholders still to come
                const auto size = static_cast<int>(whole.size());
                if (layout.mbGrouped)
                    text += wholeSeen == 1 ? whole : L"";
                else if (wholeSeen == 1)
                    text += whole.substr(0, std::max(size - after, 0));
                else if (size - after - 1 >= 0)
                    text += whole[size - after - 1];
            }
            else if (character != L',' || point)
                text += character;
            return index;
        });
    return text;
}

// Which section a number takes, and whether the number then still needs its minus sign.
std::pair<std::wstring, bool> goChooseSection(const std::vector<std::wstring>& sections, double number)
{
    if (number < 0 && sections.size() > 1 && !sections[1].empty())
        return {sections[1], false};
    if (number == 0 && sections.size() > 2 && !sections[2].empty())
        return {sections[2], false};
    return {sections[0], number < 0};
}

std::wstring goFormatCurrency(double number)
{
    const auto [whole, decimals] = goDigits(std::abs(number), _wtoi(goLocaleText(LOCALE_ICURRDIGITS).c_str()));
    const std::wstring plain = (number < 0 ? L"-" : L"") + (whole.empty() ? L"0" : whole) + L"." + decimals;
    wchar_t text[100];
    const int length = GetCurrencyFormatW(LOCALE_USER_DEFAULT, 0, plain.c_str(), nullptr, text,
                                          static_cast<int>(std::size(text)));
    return std::wstring(text, length > 0 ? length - 1 : 0);
}

Variant goNumberAsText(double number, const std::wstring& format)
{
    if (gbEqualNoCase(format, L"General Number"))
        return goToText(number);
    if (gbEqualNoCase(format, L"Currency"))
        return goFormatCurrency(number);
    if (const auto* texts = gpFindNamed(oNamedSwitches, format))
        return std::wstring(number != 0 ? texts->first : texts->second);

    const auto* named = gpFindNamed(oNamedNumbers, format);
    const auto [section, minus] = goChooseSection(goSections(named ? *named : format), number);
    return (minus ? L"-" : L"") + goFormatNumber(std::abs(number), section);
}

// Dates ----------------------------------------------------------------------------------------------------

LONGLONG giDayNumber(int year, int month, int day)
{
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    DATE date = 0;
    if (!SystemTimeToVariantTime(&time, &date))
        gvFail(Fault::Overflow);
    return static_cast<LONGLONG>(date);
}

// 0 for the first day of the week.
int giDayInWeek(LONGLONG day, int firstDay)
{
    const int sundayBased = static_cast<int>(((day + 6) % 7 + 7) % 7); // day 0 was a Saturday
    return (sundayBased - (firstDay - iSunday) + 7) % 7;
}

LONGLONG giFirstWeekStart(int year, int firstDay, int firstWeek)
{
    const LONGLONG january1 = giDayNumber(year, 1, 1);
    const int offset = giDayInWeek(january1, firstDay);
    if (firstWeek == iFirstFourDays)
        return offset <= 3 ? january1 - offset : january1 + 7 - offset;
    if (firstWeek == iFirstFullWeek)
        return offset == 0 ? january1 : january1 + 7 - offset;
    return january1 - offset;
}

int giWeekOfYear(LONGLONG day, int year, int firstDay, int firstWeek)
{
    LONGLONG start = giFirstWeekStart(year, firstDay, firstWeek);
    if (day < start)
        start = giFirstWeekStart(year - 1, firstDay, firstWeek);
    return static_cast<int>((day - start) / 7 + 1);
}

std::wstring goSystemDate(const SYSTEMTIME& time, DWORD flags)
{
    wchar_t text[100];
    const int length =
        GetDateFormatW(LOCALE_USER_DEFAULT, flags, &time, nullptr, text, static_cast<int>(std::size(text)));
    return std::wstring(text, length > 0 ? length - 1 : 0);
}

std::wstring goSystemTime(const SYSTEMTIME& time)
{
    wchar_t text[100];
    const int length =
        GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &time, nullptr, text, static_cast<int>(std::size(text)));
    return std::wstring(text, length > 0 ? length - 1 : 0);
}

std::wstring goTwoDigits(int number)
{
    return goFormat(L"%02d", number);
}

// How many times the letter stands at the index, in either case.
size_t giRun(std::wstring_view format, size_t index)
{
    size_t end = index;
    while (end < format.size() && std::towlower(format[end]) == std::towlower(format[index]))
        ++end;
    return end - index;
}

// An m stands for minutes after an hour or before seconds.
bool gbMeansMinutes(std::wstring_view format, size_t index, bool afterHour)
{
    const size_t next = format.find_first_of(L"dDwWmMnNqQyYhHsScCtT", index + giRun(format, index));
    return afterHour || (next != format.npos && std::towlower(format[next]) == L's');
}

struct DateParts
{
    DATE mfDate;
    SYSTEMTIME moTime;
    int miFirstDay;
    int miFirstWeek;
};

std::wstring goFormatDate(const DateParts& parts, std::wstring_view format)
{
    const SYSTEMTIME& time = parts.moTime;
    const auto day = static_cast<LONGLONG>(std::floor(parts.mfDate));
    const bool twelveHours = [&] {
        std::wstring lower(format);
        std::ranges::transform(lower, lower.begin(),
                               [](wchar_t character) { return std::towlower(character); });
        return lower.find(L"am/pm") != lower.npos || lower.find(L"a/p") != lower.npos ||
               lower.find(L"ampm") != lower.npos;
    }();
    const bool morning = time.wHour < 12;

    std::wstring text;
    bool afterHour = false;
    gvWalk(
        format, [&](std::wstring_view literal) { text += literal; },
        [&](size_t index) {
            const std::wstring_view rest = format.substr(index);
            const wchar_t letter = static_cast<wchar_t>(std::towlower(format[index]));
            const size_t run = giRun(format, index);
            const bool hour = letter == L'h';
            size_t used = 1;
            if (letter == L'd')
            {
                static constexpr LCTYPE abbreviated[] = {LOCALE_SABBREVDAYNAME7, LOCALE_SABBREVDAYNAME1,
                                                         LOCALE_SABBREVDAYNAME2, LOCALE_SABBREVDAYNAME3,
                                                         LOCALE_SABBREVDAYNAME4, LOCALE_SABBREVDAYNAME5,
                                                         LOCALE_SABBREVDAYNAME6};
                static constexpr LCTYPE full[] = {LOCALE_SDAYNAME7, LOCALE_SDAYNAME1, LOCALE_SDAYNAME2,
                                                  LOCALE_SDAYNAME3, LOCALE_SDAYNAME4, LOCALE_SDAYNAME5,
                                                  LOCALE_SDAYNAME6};
                used = std::min<size_t>(run, 6);
                text += used == 1   ? std::to_wstring(time.wDay)
                        : used == 2 ? goTwoDigits(time.wDay)
                        : used == 3 ? goLocaleText(abbreviated[time.wDayOfWeek])
                        : used == 4 ? goLocaleText(full[time.wDayOfWeek])
                        : used == 5 ? goSystemDate(time, DATE_SHORTDATE)
                                    : goSystemDate(time, DATE_LONGDATE);
            }
            else if (letter == L'w')
            {
                used = std::min<size_t>(run, 2);
                text += std::to_wstring(
                    used == 1 ? giDayInWeek(day, parts.miFirstDay) + 1
                              : giWeekOfYear(day, time.wYear, parts.miFirstDay, parts.miFirstWeek));
            }
            else if ((letter == L'm' && run <= 2 && gbMeansMinutes(format, index, afterHour)) || letter == L'n')
            {
                used = std::min<size_t>(run, 2);
                text += used == 1 ? std::to_wstring(time.wMinute) : goTwoDigits(time.wMinute);
            }
            else if (letter == L'm')
            {
                used = std::min<size_t>(run, 4);
                text += used == 1   ? std::to_wstring(time.wMonth)
                        : used == 2 ? goTwoDigits(time.wMonth)
                                    : goLocaleText((used == 3 ? LOCALE_SABBREVMONTHNAME1 : LOCALE_SMONTHNAME1) +
                                                   time.wMonth - 1);
            }
            else if (letter == L'y')
            {
                used = run >= 4 ? 4 : std::min<size_t>(run, 2);
                text += used == 4   ? goFormat(L"%04d", time.wYear)
                        : used == 2 ? goTwoDigits(time.wYear % 100)
                                    : std::to_wstring(day - giDayNumber(time.wYear, 1, 1) + 1);
            }
            else if (letter == L'q')
                text += std::to_wstring((time.wMonth + 2) / 3);
            else if (hour || letter == L's')
            {
                used = std::min<size_t>(run, 2);
                const int value = !hour ? time.wSecond : twelveHours ? (time.wHour + 11) % 12 + 1 : time.wHour;
                text += used == 1 ? std::to_wstring(value) : goTwoDigits(value);
            }
            else if (letter == L'c')
                text += goToText(Variant::mzFromDate(parts.mfDate));
            else if (letter == L't' && run >= 5)
            {
                used = 5;
                text += goSystemTime(time);
            }
            else if (gbStartsWithNoCase(rest, L"AM/PM"))
            {
                used = 5;
                text += rest.substr(morning ? 0 : 3, 2);
            }
            else if (gbStartsWithNoCase(rest, L"A/P"))
            {
                used = 3;
                text += rest.substr(morning ? 0 : 2, 1);
            }
            else if (gbStartsWithNoCase(rest, L"AMPM"))
            {
                used = 4;
                text += goLocaleText(morning ? LOCALE_S1159 : LOCALE_S2359);
            }
            else if (letter == L'/')
                text += goLocaleText(LOCALE_SDATE);
            else if (letter == L':')
                text += goLocaleText(LOCALE_STIME);
            else
                text += format[index];

            if (std::iswalpha(letter))
                afterHour = hour;
            return index + used - 1;
        });
    return text;
}

Variant goDateAsText(const DateParts& parts, const std::wstring& format)
{
    if (gbEqualNoCase(format, L"General Date"))
        return goToText(Variant::mzFromDate(parts.mfDate));
    if (gbEqualNoCase(format, L"Long Date"))
        return goSystemDate(parts.moTime, DATE_LONGDATE);
    if (gbEqualNoCase(format, L"Short Date"))
        return goSystemDate(parts.moTime, DATE_SHORTDATE);
    if (gbEqualNoCase(format, L"Long Time"))
        return goSystemTime(parts.moTime);

    const auto* named = gpFindNamed(oNamedDates, format);
    return goFormatDate(parts, goSections(named ? *named : format)[0]);
}

// Texts ----------------------------------------------------------------------------------------------------

// @ is a character or a blank, & a character or nothing. They fill from the right, and the first takes what is
// left over, unless ! has them fill from the left, when the last takes it.
std::vector<std::wstring> goFillPlaces(const std::wstring& text, size_t places, bool fromLeft)
{
    std::vector<std::wstring> fills(places);
    const size_t shared = std::min(text.size(), places);
    const size_t extra = text.size() - shared;
    for (size_t index = 0; index < shared; ++index)
    {
        const size_t place = fromLeft ? index : places - shared + index;
        fills[place] = text.substr(fromLeft ? index : extra + index, 1);
    }
    if (extra > 0)
        fills[fromLeft ? places - 1 : 0].insert(fromLeft ? fills[places - 1].size() : 0,
                                                fromLeft ? text.substr(shared) : text.substr(0, extra));
    return fills;
}

bool gbIsTextPlace(wchar_t character)
{
    return character == L'@' || character == L'&';
}

Variant goTextAsText(std::wstring text, std::wstring_view format)
{
    if (gbUses(format, L"<"))
        CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    if (gbUses(format, L">"))
        CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));

    size_t places = 0;
    gvWalk(
        format, [](std::wstring_view) {},
        [&](size_t index) {
            places += gbIsTextPlace(format[index]) ? 1 : 0;
            return index;
        });
    if (places == 0)
        return text;

    const std::vector<std::wstring> fills = goFillPlaces(text, places, gbUses(format, L"!"));
    std::wstring result;
    size_t place = 0;
    gvWalk(
        format, [&](std::wstring_view literal) { result += literal; },
        [&](size_t index) {
            const wchar_t character = format[index];
            if (gbIsTextPlace(character))
            {
                const std::wstring& fill = fills[place++];
                result += fill.empty() && character == L'@' ? L" " : fill;
            }
            else if (character != L'<' && character != L'>' && character != L'!')
                result += character;
            return index;
        });
    return result;
}

// A text that reads as a number or a date is formatted as one.
std::optional<Variant> goAsNumberOrDate(Variant value, bool asDate)
{
    Variant converted;
    const VARTYPE type = asDate ? VARTYPE{VT_DATE} : VARTYPE{VT_R8};
    if (FAILED(VariantChangeTypeEx(&converted, &value, LOCALE_USER_DEFAULT, 0, type)))
        return std::nullopt;
    return converted;
}

bool gbIsNamedNumberFormat(const std::wstring& format)
{
    return gbEqualNoCase(format, L"General Number") || gbEqualNoCase(format, L"Currency") ||
           gpFindNamed(oNamedNumbers, format) || gpFindNamed(oNamedSwitches, format);
}

bool gbIsDateFormat(const std::wstring& format)
{
    if (gbEqualNoCase(format, L"General Date") || gbEqualNoCase(format, L"Long Date") ||
        gbEqualNoCase(format, L"Short Date") || gbEqualNoCase(format, L"Long Time") ||
        gpFindNamed(oNamedDates, format))
        return true;
    return !gbIsNamedNumberFormat(format) && !gbUses(format, L"0#@&") && gbUses(format, L"dmyhnswqc");
}

bool gbIsTextFormat(const std::wstring& format)
{
    return !gbIsNamedNumberFormat(format) && gbUses(format, L"@&<>!") && !gbUses(format, L"0#");
}

Variant goFormatValue(const Arguments& arguments)
{
    Variant value = goPlainValue(arguments.moValue(0));
    const std::wstring format = arguments.moText(1, L"");
    if (format.empty() || value.vt == VT_EMPTY)
        return value.vt == VT_EMPTY ? std::wstring() : goToText(std::move(value));
    if (value.vt == VT_BOOL && gbIsTextFormat(format))
        return goTextAsText(goToText(value), format);

    const bool asDate = gbIsDateFormat(format);
    std::optional<Variant> converted = gbIsTextFormat(format) ? std::nullopt : goAsNumberOrDate(value, asDate);
    if (!converted && value.vt == VT_BSTR && !asDate)
        converted = goAsNumberOrDate(value, true);
    if (!converted)
    {
        if (value.vt != VT_BSTR)
            gvFail(Fault::TypeMismatch);
        return goTextAsText(goText(value.bstrVal), goSections(format)[0]);
    }
    if (!asDate)
        return goNumberAsText(gfToDouble(*converted), format);

    DateParts parts{converted->date, {}, arguments.miNumber(2, iSunday), arguments.miNumber(3, iFirstJan1)};
    gvRequireValid(parts.miFirstDay >= 0 && parts.miFirstDay <= 7 && parts.miFirstWeek >= 0 &&
                   parts.miFirstWeek <= iFirstFullWeek);
    parts.miFirstDay = parts.miFirstDay == 0 ? iSunday : parts.miFirstDay;
    if (!VariantTimeToSystemTime(parts.mfDate, &parts.moTime))
        gvFail(Fault::Overflow);
    return goDateAsText(parts, format);
}

constexpr Builtin oBuiltins[] = {
    {L"Format", 1, 4, VT_VARIANT, goFormatValue, Builtin::PassesNull | Builtin::HasTextForm},
};
} // namespace

std::span<const Builtin> goFormatBuiltins()
{
    return oBuiltins;
}
} // namespace macro
