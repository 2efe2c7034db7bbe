// Keeps a macro within the language's limits on lines: values are written as they come, and a line that has
// grown too long is broken where the language allows it. Reads the macro as the language does, also to tell
// where a value would change the statement around it.
#pragma once

#include <optional>
#include <string>
#include <vector>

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

// What the values in a macro would do to the text around them, as the language reads it.
struct ValueEffects
{
    // In a comment, each character that ends a line with a continuation that a value made, written by the
    // value or around one that wrote nothing, and so would carry the comment over the next line.
    std::vector<size_t> moContinuedComments;
    // The first ChrW term of a value in a Const statement, which holds only constant expressions.
    std::optional<size_t> moTermInConstant;
};

// Where the values stand in a macro: the characters that they wrote, and the places where one wrote nothing.
struct ValuePlaces
{
    explicit ValuePlaces(size_t length) : mbWritten(length), mbEmptyBefore(length + 1) {}

    std::vector<bool> mbWritten;
    std::vector<bool> mbEmptyBefore; // right before the character, or at the end
};

[[nodiscard]] ValueEffects goReadValues(std::wstring_view macro, const ValuePlaces& values);
