// The language's operators, with its rules for the type of a result.
#pragma once

#include "framework/Variant.h"

namespace macro
{
enum class Operator
{
    Power,
    Negate,
    Multiply,
    Divide,
    DivideWhole,
    Modulo,
    Add,
    Subtract,
    Concatenate,
    Equal,
    NotEqual,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    Like,
    Is,
    Not,
    And,
    Or,
    Xor,
};

struct Operand
{
    Variant moValue;

    // Declared Variant: it widens where another type overflows, and has its own rules for comparing.
    bool mbVariant = false;
};

[[nodiscard]] Variant goApply(Operator operation, Operand operand);
[[nodiscard]] Variant goApply(Operator operation, Operand left, Operand right);

// The type in which the value takes part in arithmetic.
[[nodiscard]] VARTYPE giNumericType(const VARIANT& value);
} // namespace macro
