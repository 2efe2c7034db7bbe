// Keeps a macro within the language's limits on lines: values are written as they come, and a line that has
// grown too long is broken where the language allows it.
#pragma once

#include <optional>
#include <string>

struct MacroLimits
{
    static constexpr size_t miLineLength = 1023;
    static constexpr size_t miContinuations = 24; // in one statement
};

// Where a statement stands in the text.
struct StatementRange
{
    size_t miBegin;
    size_t miEnd;
};

// Breaks each line that is too long inside a string literal or a comment, or after an ampersand between two
// terms, and makes each piece as long as the limit allows. Gives the first statement that cannot be made to
// fit, and leaves the text as it was then.
[[nodiscard]] std::optional<StatementRange> goFitLines(std::wstring& macro);
