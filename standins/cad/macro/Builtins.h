// The functions and constants that the language brings along.
#pragma once

#include "standins/cad/macro/Arguments.h"

#include <optional>

namespace macro
{
// The modes of the functions that compare, and of StrConv.
constexpr int iBinaryCompare = 0;
constexpr int iTextCompare = 1;
constexpr int iToUpperCase = 1;
constexpr int iToLowerCase = 2;
constexpr int iToUnicode = 64;
constexpr int iFromUnicode = 128;

struct Builtin
{
    enum Trait
    {
        PassesNull = 1,   // gives Null when an argument is Null
        HasTextForm = 2,  // also goes by its name with a $, and then gives a String
        GivesPointer = 4, // into its argument, which must last until the statement ends
    };

    std::wstring_view moName;
    size_t miRequired;
    size_t miAllowed;
    VARTYPE miResultType;
    Variant (*mpFunction)(const Arguments&);
    int miTraits = 0;
};

[[nodiscard]] const Builtin* gpFindBuiltin(std::wstring_view name);
[[nodiscard]] std::optional<Variant> goFindConstant(std::wstring_view name);

// The functions on strings, on files, and Format, which have source files to themselves.
[[nodiscard]] std::span<const Builtin> goTextBuiltins();
[[nodiscard]] std::span<const Builtin> goFileBuiltins();
[[nodiscard]] std::span<const Builtin> goFormatBuiltins();
} // namespace macro
