// The add-in's texts in the user's language, from the maker's string library.
#pragma once

#include "util/Text.h"

#include <string>

// A text that can stand in a table until it is needed.
struct TextId
{
    int miId;
    const wchar_t* mpEnglish;
};

constexpr wchar_t goTextFile[] = L"QVTaskAddIn";

// Raises when the string library is missing.
[[nodiscard]] std::wstring goLocalText(TextId text, const wchar_t* table = L"TS",
                                       const wchar_t* file = goTextFile);

[[nodiscard]] inline std::wstring goLocalText(int id, const wchar_t* english)
{
    return goLocalText({id, english});
}

// A translation is a format only with the conversions of its English text; else the English text formats.
template <class... Arguments>
[[nodiscard]] std::wstring goLocalFormat(TextId text, const Arguments&... arguments)
{
    const std::wstring local = goLocalText(text);
    return goFormat(gbSameConversions(local, text.mpEnglish) ? local.c_str() : text.mpEnglish, arguments...);
}
