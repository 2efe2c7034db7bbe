// Text as a string of the macro language, such that no text can ever be read as code.
#pragma once

#include "framework/Variant.h"

enum class LineBreaks
{
    Exact,
    AsLineFeed, // CR LF becomes vbLf
};

// Read once per process. When on, only ASCII is written as it is; when off, all of Latin-1 that the macro
// file's code page, the system's ANSI one, holds.
[[nodiscard]] bool gbNewUnicodeSupport();

// Whether the character comes back unchanged from the code page.
[[nodiscard]] bool gbCodePageKeeps(UINT codePage, wchar_t character);

// A whole expression.
[[nodiscard]] std::wstring goQuoteVbLiteral(std::wstring_view text);

// What can stand between the quotation marks of a literal.
[[nodiscard]] std::wstring goEscapeInVbLiteral(std::wstring_view text,
                                               LineBreaks lineBreaks = LineBreaks::Exact);

// One character as a term, to stand between the quotation marks of a literal.
[[nodiscard]] std::wstring goEscapeAsTerm(wchar_t character);

// Empty for a type that a macro has no literal for.
[[nodiscard]] std::wstring goVariantToText(const Variant& value);
