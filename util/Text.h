// Functions on wide strings that the standard library lacks.
#pragma once

#include "framework/Platform.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace detail
{
std::wstring goFormatArguments(const wchar_t* format, ...);

template <class T>
auto goFormatArgument(const T& value)
{
    if constexpr (std::is_same_v<T, std::wstring>)
        return value.c_str();
    else
    {
        static_assert(std::is_scalar_v<std::decay_t<T>>, "A format takes numbers and terminated strings.");
        return value;
    }
}
} // namespace detail

// Formats as printf does on Windows: %s is a wide string, and takes a std::wstring too.
template <class... Arguments>
[[nodiscard]] std::wstring goFormat(const wchar_t* format, const Arguments&... arguments)
{
    return detail::goFormatArguments(format, detail::goFormatArgument(arguments)...);
}

// Whether the format takes the model's arguments: the same conversions in the same order, "%%" counted as one.
// A conversion that the runtime does not know, or one cut off at the end, matches nothing.
[[nodiscard]] bool gbSameConversions(std::wstring_view format, std::wstring_view model);

// With a decimal point, whatever locale the host has chosen.
[[nodiscard]] std::wstring goFormatFixed(double value, int decimals);

// The decimal number that the text begins with; 0 when there is none.
[[nodiscard]] int giLeadingNumber(std::wstring_view text);

// Case is ignored as the file system ignores it, the same in every locale.
[[nodiscard]] bool gbEqualNoCase(std::wstring_view left, std::wstring_view right) noexcept;

[[nodiscard]] inline bool gbStartsWithNoCase(std::wstring_view text, std::wstring_view start) noexcept
{
    return gbEqualNoCase(text.substr(0, start.size()), start);
}

struct LessNoCase
{
    using is_transparent = void;
    bool operator()(std::wstring_view left, std::wstring_view right) const noexcept;
};

// Gives the number of replacements. What was put in is not searched again.
int giReplaceAll(std::wstring& text, std::wstring_view from, std::wstring_view to);

// Without the white space at its end, or at both ends.
[[nodiscard]] std::wstring goTrimRight(std::wstring_view text);
[[nodiscard]] std::wstring goTrim(std::wstring_view text);

// Empty items are left out.
[[nodiscard]] std::vector<std::wstring> goSplit(std::wstring_view text, wchar_t separator);

// A character that the code page lacks becomes "?", never one that merely looks like it.
[[nodiscard]] std::string goEncode(std::wstring_view text, UINT codePage = CP_ACP);
[[nodiscard]] std::wstring goDecode(std::string_view bytes, UINT codePage = CP_ACP);
