#include "standins/cad/macro/Operators.h"

#include "framework/ComPtr.h"
#include "standins/cad/macro/Error.h"
#include "standins/cad/macro/Pattern.h"
#include "standins/cad/macro/Values.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <compare>

namespace macro
{
namespace
{
// Holds the exact sum, difference, product or quotient of any two whole numbers.
__extension__ using Exact = __int128;

struct NumericType
{
    VARTYPE miType;
    VARTYPE miWider;
    long double mfLowest;
    long double mfHighest;
};

// From the narrowest to the widest.
constexpr NumericType oNumericTypes[] = {
    {VT_UI1, VT_I2, 0, UINT8_MAX},        {VT_I2, VT_I4, INT16_MIN, INT16_MAX},
    {VT_I4, VT_R8, INT32_MIN, INT32_MAX}, {VT_I8, VT_R8, INT64_MIN, INT64_MAX},
    {VT_R4, VT_R8, -FLT_MAX, FLT_MAX},    {VT_R8, VT_EMPTY, -DBL_MAX, DBL_MAX},
};

const NumericType* gpNumericType(VARTYPE type)
{
    return std::ranges::find(oNumericTypes, type, &NumericType::miType);
}

VARTYPE giCommonType(const Variant& left, const Variant& right)
{
    const NumericType* first = gpNumericType(giNumericType(left));
    const NumericType* second = gpNumericType(giNumericType(right));
    const VARTYPE narrower = std::min(first, second)->miType;
    const VARTYPE wider = std::max(first, second)->miType;

    // A Single cannot hold every Long.
    return wider == VT_R4 && (narrower == VT_I4 || narrower == VT_I8) ? VARTYPE{VT_R8} : wider;
}

// The type in which \, Mod and the logical operators work.
VARTYPE giCommonWholeType(const Variant& left, const Variant& right)
{
    const VARTYPE type = giCommonType(left, right);
    if (gbIsWhole(type))
        return type;
    return left.vt == VT_I8 || right.vt == VT_I8 ? VT_I8 : VT_I4;
}

template <class Number>
Variant goFit(Number number, VARTYPE type, bool mayWiden)
{
    const NumericType& range = *gpNumericType(type);
    if (number >= range.mfLowest && number <= range.mfHighest)
    {
        return gbIsWhole(type) ? goFromWhole(static_cast<LONGLONG>(number), type)
                               : goConvert(static_cast<double>(number), type);
    }
    if (!mayWiden || range.miWider == VT_EMPTY)
        gvFail(Fault::Overflow);
    return goFit(number, range.miWider, mayWiden);
}

template <class Number>
Number goCompute(Operator operation, Number left, Number right)
{
    if (operation == Operator::Multiply)
        return left * right;
    return operation == Operator::Add ? left + right : left - right;
}

Variant goArithmetic(Operator operation, const Variant& left, const Variant& right, bool mayWiden)
{
    const VARTYPE type = giCommonType(left, right);
    if (gbIsWhole(type))
        return goFit(goCompute<Exact>(operation, giToWhole(left), giToWhole(right)), type, mayWiden);

    // A date moved by some days is a date; the distance between two dates is a number.
    const int dates = (left.vt == VT_DATE) + (right.vt == VT_DATE);
    const bool moved =
        (operation == Operator::Add && dates > 0) || (operation == Operator::Subtract && dates == 1);
    Variant result = goFit(goCompute(operation, gfToDouble(left), gfToDouble(right)), type, mayWiden);
    return moved ? goConvert(result, VT_DATE) : result;
}

Variant goDivide(const Variant& left, const Variant& right, bool mayWiden)
{
    const double dividend = gfToDouble(left);
    const double divisor = gfToDouble(right);
    if (divisor == 0)
        gvFail(dividend == 0 ? Fault::Overflow : Fault::DivisionByZero);
    return goFit(dividend / divisor, giCommonType(left, right) == VT_R4 ? VT_R4 : VT_R8, mayWiden);
}

Variant goDivideWhole(Operator operation, const Variant& left, const Variant& right)
{
    const VARTYPE type = giCommonWholeType(left, right);
    const Exact dividend = giToWhole(left, type);
    const Exact divisor = giToWhole(right, type);
    if (divisor == 0)
        gvFail(Fault::DivisionByZero);
    return goFit(operation == Operator::Modulo ? dividend % divisor : dividend / divisor, type, false);
}

Variant goPower(double base, double exponent)
{
    if ((base < 0 && exponent != std::trunc(exponent)) || (base == 0 && exponent < 0))
        gvFail(Fault::InvalidCall);
    return goFit(std::pow(base, exponent), VT_R8, false);
}

Variant goConcatenate(const Variant& left, const Variant& right)
{
    if (left.vt == VT_NULL && right.vt == VT_NULL)
        return left;

    const auto text = [](const Variant& value) { return value.vt == VT_NULL ? L"" : goToText(value); };
    return text(left) + text(right);
}

// Beside a string, Empty counts as one.
bool gbAreTexts(const Variant& left, const Variant& right)
{
    return left.vt == VT_BSTR ? right.vt == VT_BSTR || right.vt == VT_EMPTY
                              : right.vt == VT_BSTR && left.vt == VT_EMPTY;
}

std::partial_ordering goOrderTextAndNumber(const Operand& text, const Operand& number)
{
    if (number.mbVariant && !gbIsArray(number.moValue.vt))
        return text.mbVariant ? std::strong_ordering::greater
                              : goToText(text.moValue) <=> goToText(number.moValue);

    const VARTYPE type = number.moValue.vt;
    const Variant converted = type == VT_BOOL || type == VT_DATE ? goConvert(text.moValue, type) : text.moValue;
    return gfToDouble(converted) <=> gfToDouble(number.moValue);
}

std::partial_ordering goOrder(const Operand& left, const Operand& right)
{
    if (gbAreTexts(left.moValue, right.moValue))
        return goToText(left.moValue) <=> goToText(right.moValue);
    if (left.moValue.vt == VT_BSTR)
        return goOrderTextAndNumber(left, right);
    if (right.moValue.vt == VT_BSTR)
        return 0 <=> goOrderTextAndNumber(right, left);
    if (gbIsWhole(giCommonType(left.moValue, right.moValue)))
        return giToWhole(left.moValue) <=> giToWhole(right.moValue);
    return gfToDouble(left.moValue) <=> gfToDouble(right.moValue);
}

bool gbHolds(Operator comparison, std::partial_ordering order)
{
    using enum Operator;
    if (order == 0)
        return comparison == Equal || comparison == LessOrEqual || comparison == GreaterOrEqual;
    if (order < 0)
        return comparison == NotEqual || comparison == Less || comparison == LessOrEqual;
    return comparison == NotEqual || comparison == Greater || comparison == GreaterOrEqual;
}

ComPtr<IUnknown> goIdentity(const Variant& object)
{
    if (!gbIsObject(object.vt))
        gvFail(Fault::ObjectRequired);
    return goTryQuery<IUnknown>(object.punkVal);
}

Variant goLogical(Operator operation, const Variant& left, const Variant& right)
{
    const VARTYPE type = giCommonWholeType(left, right);
    const LONGLONG first = giToWhole(left, type);
    const LONGLONG second = giToWhole(right, type);
    const LONGLONG bits = operation == Operator::And  ? first & second
                          : operation == Operator::Or ? first | second
                                                      : first ^ second;
    return left.vt == VT_BOOL && right.vt == VT_BOOL ? Variant(bits != 0) : goFromWhole(bits, type);
}

// The result is Null, unless the other operand settles it alone.
Variant goApplyToNull(Operator operation, const Variant& other)
{
    const bool settled = other.vt != VT_NULL && ((operation == Operator::And && !gbIsTrue(other)) ||
                                                 (operation == Operator::Or && gbIsTrue(other)));
    return settled ? other : goInitialValue(VT_NULL);
}

Variant goApplyToValues(Operator operation, const Operand& left, const Operand& right)
{
    const Variant& first = left.moValue;
    const Variant& second = right.moValue;
    const bool mayWiden = left.mbVariant || right.mbVariant;
    switch (operation)
    {
        using enum Operator;
    case Add:
        return gbAreTexts(first, second) ? goConcatenate(first, second)
                                         : goArithmetic(Add, first, second, mayWiden);
    case Subtract:
    case Multiply:
        return goArithmetic(operation, first, second, mayWiden);
    case Divide:
        return goDivide(first, second, mayWiden);
    case DivideWhole:
    case Modulo:
        return goDivideWhole(operation, first, second);
    case Power:
        return goPower(gfToDouble(first), gfToDouble(second));
    case Like:
        return Pattern(goToText(second)).mbMatches(goToText(first));
    case And:
    case Or:
    case Xor:
        return goLogical(operation, first, second);
    default:
        return gbHolds(operation, goOrder(left, right));
    }
}
} // namespace

VARTYPE giNumericType(const VARIANT& value)
{
    if (value.vt == VT_EMPTY || value.vt == VT_BOOL)
        return VT_I2;
    if (value.vt == VT_INT)
        return VT_I4;
    return gbIsWhole(value.vt) || value.vt == VT_R4 ? value.vt : VARTYPE{VT_R8};
}

Variant goApply(Operator operation, Operand operand)
{
    if (operation == Operator::Negate)
        return goApply(Operator::Subtract, {goInitialValue(VT_I2)}, std::move(operand));

    // True has every bit set, in whatever type it is taken.
    operand.moValue = goPlainValue(std::move(operand.moValue));
    Variant ones = operand.moValue.vt == VT_UI1 ? goFromWhole(UINT8_MAX, VT_UI1) : Variant(true);
    return goApply(Operator::Xor, std::move(operand), {std::move(ones)});
}

Variant goApply(Operator operation, Operand left, Operand right)
{
    if (operation == Operator::Is)
        return goIdentity(left.moValue).mpGet() == goIdentity(right.moValue).mpGet();

    left.moValue = goPlainValue(std::move(left.moValue));
    right.moValue = goPlainValue(std::move(right.moValue));
    if (operation == Operator::Concatenate)
        return goConcatenate(left.moValue, right.moValue);
    if (left.moValue.vt == VT_NULL || right.moValue.vt == VT_NULL)
        return goApplyToNull(operation, left.moValue.vt == VT_NULL ? right.moValue : left.moValue);
    return goApplyToValues(operation, left, right);
}
} // namespace macro
