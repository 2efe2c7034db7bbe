#include "util/Text.h"

#include "framework/ComError.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <limits>
#include <optional>

namespace
{
int giCompareIgnoringCase(std::wstring_view left, std::wstring_view right) noexcept
{
    if (left.empty() || right.empty())
        return left.compare(right);
    return CompareStringOrdinal(left.data(), static_cast<int>(left.size()), right.data(),
                                static_cast<int>(right.size()), TRUE) -
           CSTR_EQUAL;
}

// Each conversion as written, from its "%" to its letter; nothing when one is incomplete or unknown.
std::optional<std::vector<std::wstring_view>> goConversionsOf(std::wstring_view format)
{
    std::vector<std::wstring_view> conversions;
    for (size_t start = format.find(L'%'); start != format.npos; start = format.find(L'%', start))
    {
        size_t end = start + 1;
        const auto skip = [&](std::wstring_view characters) {
            while (end < format.size() && characters.find(format[end]) != characters.npos)
                ++end;
        };
        const auto take = [&](std::wstring_view text) {
            const bool found = format.substr(end, text.size()) == text;
            end += found ? text.size() : 0;
            return found;
        };
        skip(L"-+ #0");
        if (!take(L"*"))
            skip(L"0123456789");
        if (take(L"."))
        {
            if (!take(L"*"))
                skip(L"0123456789");
        }
        for (const std::wstring_view length :
             {L"I64", L"I32", L"hh", L"ll", L"h", L"l", L"L", L"w", L"I", L"j", L"z", L"t"})
        {
            if (take(length))
                break;
        }
        constexpr std::wstring_view letters = L"%cCdiouxXeEfgGaApsSn";
        if (end == format.size() || letters.find(format[end]) == letters.npos)
            return std::nullopt;
        conversions.push_back(format.substr(start, ++end - start));
        start = end;
    }
    return conversions;
}
} // namespace

bool gbSameConversions(std::wstring_view format, std::wstring_view model)
{
    const auto conversions = goConversionsOf(format);
    return conversions && conversions == goConversionsOf(model);
}

std::wstring detail::goFormatArguments(const wchar_t* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const int length = _vscwprintf(format, arguments);
    va_end(arguments);

    // Only the underscore family reads %s as a wide string with this runtime.
    std::wstring text(std::max(length, 0), L'\0');
    va_start(arguments, format);
    _vsnwprintf(text.data(), text.size(), format, arguments);
    va_end(arguments);
    return text;
}

std::wstring goFormatFixed(double value, int decimals)
{
    std::string digits(std::numeric_limits<double>::max_exponent10 + 3 + decimals, '\0');
    char* first = digits.data();
    return {first, std::to_chars(first, first + digits.size(), value, std::chars_format::fixed, decimals).ptr};
}

int giLeadingNumber(std::wstring_view text)
{
    return _wtoi(std::wstring(text).c_str());
}

bool gbEqualNoCase(std::wstring_view left, std::wstring_view right) noexcept
{
    return giCompareIgnoringCase(left, right) == 0;
}

bool LessNoCase::operator()(std::wstring_view left, std::wstring_view right) const noexcept
{
    return giCompareIgnoringCase(left, right) < 0;
}

int giReplaceAll(std::wstring& text, std::wstring_view from, std::wstring_view to)
{
    if (from.empty())
        return 0;

    int count = 0;
    for (size_t at = text.find(from); at != text.npos; at = text.find(from, at + to.size()), ++count)
        text.replace(at, from.size(), to);
    return count;
}

std::wstring goTrimRight(std::wstring_view text)
{
    while (!text.empty() && iswspace(text.back()))
        text.remove_suffix(1);
    return std::wstring(text);
}

std::wstring goTrim(std::wstring_view text)
{
    while (!text.empty() && iswspace(text.front()))
        text.remove_prefix(1);
    return goTrimRight(text);
}

std::vector<std::wstring> goSplit(std::wstring_view text, wchar_t separator)
{
    std::vector<std::wstring> items;
    for (size_t start = 0, end = 0; start < text.size(); start = end + 1)
    {
        end = std::min(text.find(separator, start), text.size());
        if (end > start)
            items.emplace_back(text.substr(start, end - start));
    }
    return items;
}

std::string goEncode(std::wstring_view text, UINT codePage)
{
    // UTF-8 lacks no character and refuses the flag, also when it is the system's ANSI code page.
    const bool unicode = (codePage == CP_ACP ? GetACP() : codePage) == CP_UTF8;
    const auto convert = [&](char* bytes, size_t size) {
        return WideCharToMultiByte(codePage, unicode ? 0 : WC_NO_BEST_FIT_CHARS, text.data(),
                                   static_cast<int>(text.size()), bytes, static_cast<int>(size), nullptr,
                                   nullptr);
    };

    std::string bytes(convert(nullptr, 0), '\0');
    gvCheckWin32(text.empty() || convert(bytes.data(), bytes.size()) != 0);
    return bytes;
}

std::wstring goDecode(std::string_view bytes, UINT codePage)
{
    std::wstring text(bytes.size(), L'\0');
    const int size = static_cast<int>(bytes.size());
    text.resize(MultiByteToWideChar(codePage, 0, bytes.data(), size, text.data(), size));
    gvCheckWin32(bytes.empty() || !text.empty());
    return text;
}
