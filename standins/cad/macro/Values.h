// The language's types and its conversions between them. A type is a VARTYPE, and a value a Variant.
#pragma once

#include "framework/Variant.h"

namespace macro
{
[[nodiscard]] constexpr bool gbIsArray(VARTYPE type)
{
    return (type & VT_ARRAY) != 0;
}

[[nodiscard]] constexpr bool gbIsObject(VARTYPE type)
{
    return type == VT_DISPATCH || type == VT_UNKNOWN;
}

[[nodiscard]] constexpr bool gbIsWhole(VARTYPE type)
{
    return type == VT_UI1 || type == VT_I2 || type == VT_I4 || type == VT_I8;
}

[[nodiscard]] constexpr VARTYPE giElementType(VARTYPE type)
{
    return type & VT_TYPEMASK;
}

// A user-defined type is known by its place among the module's, in numbers that no automation type uses.
constexpr VARTYPE iFirstRecordType = 0x400;
constexpr VARTYPE iLastRecordType = VT_TYPEMASK;

[[nodiscard]] constexpr VARTYPE giRecordType(size_t index)
{
    return static_cast<VARTYPE>(iFirstRecordType + index);
}

// The record itself, not an array of them.
[[nodiscard]] constexpr bool gbIsRecord(VARTYPE type)
{
    return type >= iFirstRecordType && type <= iLastRecordType;
}

[[nodiscard]] constexpr bool gbHoldsRecords(VARTYPE type)
{
    return gbIsRecord(giElementType(type));
}

// What a place of the type holds while a macro runs: a record is an array of its fields.
[[nodiscard]] constexpr VARTYPE giStorageType(VARTYPE type)
{
    return gbHoldsRecords(type) ? VARTYPE{VT_ARRAY | VT_VARIANT} : type;
}

// What a new variable of the type holds: Empty, 0, False, a null string, Nothing or no array.
[[nodiscard]] Variant goInitialValue(VARTYPE type);

// What stands for an argument that was left out.
[[nodiscard]] Variant goMissing();
[[nodiscard]] bool gbIsMissing(const VARIANT& value);

// Unlike VariantCopy, keeps a null string null: StrPtr and DLLs can tell it from an empty one.
[[nodiscard]] Variant goCopy(const VARIANT& value);

// Where a plain value is needed, an object stands for its default member.
[[nodiscard]] Variant goPlainValue(Variant value);

// Converts as an assignment does, in the user's locale.
[[nodiscard]] Variant goConvert(Variant value, VARTYPE type);
[[nodiscard]] std::wstring goToText(Variant value);
[[nodiscard]] double gfToDouble(Variant value);
[[nodiscard]] int giToInt(Variant value);
[[nodiscard]] LONGLONG giToWhole(Variant value, VARTYPE range = VT_I8);
[[nodiscard]] Variant goFromWhole(LONGLONG number, VARTYPE type);

// As a condition; Null is false.
[[nodiscard]] bool gbIsTrue(Variant value);

[[nodiscard]] SAFEARRAYBOUND goBounds(int lower, int upper);
[[nodiscard]] Variant goNewArray(VARTYPE elementType, SAFEARRAYBOUND bounds);
} // namespace macro
