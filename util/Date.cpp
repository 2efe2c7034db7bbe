#include "util/Date.h"

#include "util/SettingsLight.h"

#include <algorithm>

namespace
{
constexpr const wchar_t* oMonths[] = {L"January",   L"February", L"March",    L"April",
                                      L"May",       L"June",     L"July",     L"August",
                                      L"September", L"October",  L"November", L"December"};

// d day, m month, b its short and B its full name, y and Y the year in two and four digits, H M S the time.
constexpr std::pair<unsigned, std::wstring_view> oStyles[] = {
    {0, L"b d Y"},    {1, L"m/d/y"},   {2, L"y.m.d"},   {3, L"d/m/y"},   {4, L"d.m.y"},   {5, L"d-m-y"},
    {6, L"d b y"},    {7, L"b d, y"},  {10, L"m-d-y"},  {11, L"y/m/d"},  {12, L"ymd"},    {100, L"b d Y"},
    {101, L"m/d/Y"},  {102, L"Y.m.d"}, {103, L"d/m/Y"}, {104, L"d.m.Y"}, {105, L"d-m-Y"}, {106, L"d b Y"},
    {107, L"b d, Y"}, {109, L"b d Y"}, {110, L"m-d-Y"}, {111, L"Y/m/d"}, {112, L"Ymd"},   {113, L"d B Y"},
    {120, L"Y-m-d"},  {121, L"Y-m-d"},
};
constexpr std::wstring_view oOtherStyle = L"d B Y H:M:S:000";

// Without a time, every number is -1 and every name empty.
std::wstring goField(wchar_t letter, const SYSTEMTIME* time)
{
    const auto number = [&](WORD SYSTEMTIME::*field) { return time ? time->*field : -1; };
    std::wstring month = time ? oMonths[time->wMonth - 1] : L"";
    switch (letter)
    {
    case L'b':
        return month.substr(0, 3);
    case L'B':
        return month;
    case L'Y':
        return goFormat(L"%04d", number(&SYSTEMTIME::wYear));
    case L'y':
        return goFormat(L"%02d", number(&SYSTEMTIME::wYear) % 100);
    case L'm':
        return goFormat(L"%02d", number(&SYSTEMTIME::wMonth));
    case L'd':
        return goFormat(L"%02d", number(&SYSTEMTIME::wDay));
    case L'H':
        return goFormat(L"%02d", number(&SYSTEMTIME::wHour));
    case L'M':
        return goFormat(L"%02d", number(&SYSTEMTIME::wMinute));
    case L'S':
        return goFormat(L"%02d", number(&SYSTEMTIME::wSecond));
    default:
        return {letter};
    }
}
} // namespace

DATE gfNow()
{
    SYSTEMTIME time;
    GetLocalTime(&time);
    DATE date = 0;
    SystemTimeToVariantTime(&time, &date);
    return date;
}

bool goFormatDate(std::wstring& text, DATE date, unsigned style)
{
    if (date == 0)
        return false;

    SYSTEMTIME time;
    const bool valid = VariantTimeToSystemTime(date, &time);
    const auto* listed = std::ranges::find_if(oStyles, [&](const auto& entry) { return entry.first == style; });

    text.clear();
    for (const wchar_t letter : listed == std::end(oStyles) ? oOtherStyle : listed->second)
        text += goField(letter, valid ? &time : nullptr);
    return true;
}

std::wstring goTodayForVault(const std::wstring& vaultName)
{
    constexpr wchar_t styleValue[] = L"DateFmt";
    constexpr unsigned flags = SettingsLight::UserOnly | SettingsLight::Read | SettingsLight::Write;
    Registry key;
    const bool chosen = SettingsLight().mbOpenVaultKey(vaultName, key, styleValue, false, flags);

    std::wstring text;
    goFormatDate(text, gfNow(), chosen ? key.miDwordOr(styleValue, 0) : 0);
    giReplaceAll(text, L"/", L"_");
    return text;
}
