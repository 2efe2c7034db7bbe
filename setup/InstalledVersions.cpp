#include "setup/InstalledVersions.h"

#include "util/Text.h"

#include <msi.h>

#include <algorithm>

namespace
{
constexpr wchar_t oProductName[] = L"QORVANE";
constexpr int iLastUnsupportedYear = 2007;
constexpr std::wstring_view oReleaseWords[] = {L"SP", L"Alpha", L"Beta", L"Pre"};

// Takes the first word off the text. A word that no blank follows stays.
std::wstring goTakeWord(std::wstring& text)
{
    const size_t blank = text.find(L' ');
    if (blank == text.npos)
        return {};

    std::wstring word = text.substr(0, blank);
    text = goTrim(text.substr(blank));
    return word;
}

// From a name such as "Qorvane 2012 x64 Edition SP02". Empty for the maker's other products.
std::wstring goYearIn(std::wstring name)
{
    if (!gbEqualNoCase(goTakeWord(name), oProductName))
        return {};

    const std::wstring year = goTakeWord(name);
    if (gbStartsWithNoCase(name, L"x64"))
    {
        name = goTrim(name.substr(3));
        goTakeWord(name);
    }
    return std::ranges::any_of(oReleaseWords, [&](auto word) { return name.starts_with(word); }) ? year : L"";
}
} // namespace

std::map<int, std::wstring> goListInstalledVersions()
{
    std::map<int, std::wstring> versions;
    wchar_t product[39] = {};
    for (DWORD index = 0; MsiEnumProductsW(index, product) == ERROR_SUCCESS; ++index)
    {
        wchar_t name[MAX_PATH] = {};
        DWORD length = MAX_PATH;
        if (MsiGetProductInfoW(product, L"ProductName", name, &length) != ERROR_SUCCESS)
            continue;

        if (const std::wstring year = goYearIn(name); giLeadingNumber(year) > iLastUnsupportedYear)
            versions.emplace(giLeadingNumber(year), goFormat(L"%s %s", oProductName, year));
    }
    return versions;
}
