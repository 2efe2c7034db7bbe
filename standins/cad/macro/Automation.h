// Late-bound calls on automation objects.
#pragma once

#include "standins/cad/macro/Place.h"

#include <span>

namespace macro
{
inline const std::wstring oDefaultMember;

enum class Assignment : WORD
{
    Let = DISPATCH_PROPERTYPUT,
    Set = DISPATCH_PROPERTYPUTREF,
};

// Calls a method or reads a property.
Variant goInvoke(const Variant& object, const std::wstring& member, std::span<const Place> arguments);
void gvPutProperty(const Variant& object, const std::wstring& member, std::vector<Place> arguments,
                   Assignment assignment, Variant value);

[[nodiscard]] std::vector<Variant> goEnumerate(const Variant& collection);
[[nodiscard]] Variant goCreateObject(const std::wstring& progId);
[[nodiscard]] std::wstring goClassName(IUnknown* object);
} // namespace macro
