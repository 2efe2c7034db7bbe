// Where a value of a declared type lives: a variable, an array element, or the result of an expression.
#pragma once

#include "framework/Variant.h"

#include <memory>
#include <vector>

namespace macro
{
// A copy is another name for the same storage, and keeps it alive; that is all there is to ByRef.
class Place
{
public:
    [[nodiscard]] static Place mzVariable(VARTYPE type, Variant value);
    [[nodiscard]] static Place mzTemporary(Variant value);

    [[nodiscard]] VARTYPE miType() const { return miDeclaredType; }
    [[nodiscard]] bool mbIsTemporary() const { return mbTemporary; }
    [[nodiscard]] size_t miSize() const;

    // Neither owns what it points to. The first is the value as it is now, the second is VT_BYREF.
    [[nodiscard]] VARIANT moPeek() const;
    [[nodiscard]] VARIANT moReference() const;

    [[nodiscard]] Variant moLoad() const;
    void mvStore(Variant value) const;

    // Fails unless the place holds an array that has been given its bounds.
    [[nodiscard]] SAFEARRAY& moArray() const;

    // The array is locked for as long as the element's place exists.
    [[nodiscard]] Place moElement(LONG index) const;
    [[nodiscard]] std::vector<Variant> moLoadElements() const;

    // A field of the record that the place holds, as a place of the field's own type.
    [[nodiscard]] Place moField(size_t index, VARTYPE type) const;
    void mvResize(VARTYPE elementType, SAFEARRAYBOUND bounds, bool preserve) const;

private:
    Place(VARTYPE type, std::shared_ptr<void> data) : miDeclaredType(type), mpData(std::move(data)) {}

    void mvCheckReplaceable() const;

    VARTYPE miDeclaredType;
    bool mbTemporary = false;
    std::shared_ptr<void> mpData;
};

// An array whose first index is 0.
[[nodiscard]] Variant goArrayOf(VARTYPE elementType, std::vector<Variant> elements);
} // namespace macro
