#include "standins/cad/macro/Place.h"

#include "framework/ComError.h"
#include "standins/cad/macro/Error.h"
#include "standins/cad/macro/Values.h"

#include <algorithm>
#include <cstring>

namespace macro
{
namespace
{
// A Variant is stored whole; of any other type only the bare value is.
std::byte* gpPayload(VARIANT& value, VARTYPE type)
{
    return type == VT_VARIANT ? reinterpret_cast<std::byte*>(&value)
                              : reinterpret_cast<std::byte*>(&value.llVal);
}
} // namespace

Place Place::mzVariable(VARTYPE type, Variant value)
{
    const auto storage = std::make_shared<Variant>(goConvert(std::move(value), type));
    return {type, std::shared_ptr<void>(storage, gpPayload(*storage, type))};
}

Place Place::mzTemporary(Variant value)
{
    Place place = mzVariable(VT_VARIANT, std::move(value));
    place.mbTemporary = true;
    return place;
}

size_t Place::miSize() const
{
    switch (miDeclaredType)
    {
    case VT_I1:
    case VT_UI1:
        return sizeof(BYTE);
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
        return sizeof(SHORT);
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_ERROR:
        return sizeof(LONG);
    case VT_VARIANT:
        return sizeof(VARIANT);
    case VT_DECIMAL:
    case VT_RECORD:
        gvFail(Fault::UnsupportedType);
    default:
        return sizeof(LONGLONG);
    }
}

VARIANT Place::moPeek() const
{
    VARIANT value{};
    value.vt = miDeclaredType;
    std::memcpy(gpPayload(value, miDeclaredType), mpData.get(), miSize());
    return value;
}

VARIANT Place::moReference() const
{
    VARIANT reference{};
    reference.vt = VT_BYREF | miDeclaredType;
    reference.byref = mpData.get();
    return reference;
}

Variant Place::moLoad() const
{
    return goCopy(moPeek());
}

void Place::mvStore(Variant value) const
{
    value = goConvert(std::move(value), miDeclaredType);
    mvCheckReplaceable();

    // The old value goes with the parameter.
    std::byte* payload = gpPayload(value, miDeclaredType);
    std::swap_ranges(payload, payload + miSize(), static_cast<std::byte*>(mpData.get()));
}

void Place::mvCheckReplaceable() const
{
    const VARIANT value = moPeek();
    const SAFEARRAY* array = gbIsArray(value.vt) ? value.parray : nullptr;
    if (array && (array->cLocks > 0 || (array->fFeatures & FADF_FIXEDSIZE)))
        gvFail(Fault::ArrayLocked);
}

SAFEARRAY& Place::moArray() const
{
    const VARIANT value = moPeek();
    if (!gbIsArray(value.vt))
        gvFail(Fault::TypeMismatch);
    if (!value.parray || value.parray->cDims != 1)
        gvFail(Fault::SubscriptOutOfRange);
    return *value.parray;
}

Place Place::moElement(LONG index) const
{
    SAFEARRAY* array = &moArray();
    const LONGLONG offset = LONGLONG{index} - array->rgsabound[0].lLbound;
    if (offset < 0 || offset >= array->rgsabound[0].cElements)
        gvFail(Fault::SubscriptOutOfRange);

    glCheck(SafeArrayLock(array));
    void* element = static_cast<std::byte*>(array->pvData) + offset * array->cbElements;
    const auto unlock = [array, owner = mpData](void*) { SafeArrayUnlock(array); };
    return {giElementType(moPeek().vt), std::shared_ptr<void>(element, unlock)};
}

std::vector<Variant> Place::moLoadElements() const
{
    const SAFEARRAYBOUND bounds = moArray().rgsabound[0];
    std::vector<Variant> elements;
    for (ULONG offset = 0; offset < bounds.cElements; ++offset)
        elements.push_back(moElement(bounds.lLbound + static_cast<LONG>(offset)).moLoad());
    return elements;
}

Place Place::moField(size_t index, VARTYPE type) const
{
    const Place element = moElement(static_cast<LONG>(index));
    std::byte* payload = gpPayload(*static_cast<VARIANT*>(element.mpData.get()), type);
    return {type, std::shared_ptr<void>(element.mpData, payload)};
}

void Place::mvResize(VARTYPE elementType, SAFEARRAYBOUND bounds, bool preserve) const
{
    const VARIANT value = moPeek();
    if (!preserve || value.vt == VT_EMPTY || (gbIsArray(value.vt) && !value.parray))
        return mvStore(
            goNewArray(gbIsArray(miDeclaredType) ? giElementType(miDeclaredType) : elementType, bounds));

    mvCheckReplaceable();
    if (moArray().rgsabound[0].lLbound != bounds.lLbound)
        gvFail(Fault::SubscriptOutOfRange);
    glCheck(SafeArrayRedim(value.parray, &bounds));
}

Variant goArrayOf(VARTYPE elementType, std::vector<Variant> elements)
{
    const Place array = Place::mzTemporary(goNewArray(elementType, {static_cast<ULONG>(elements.size()), 0}));
    for (LONG index = 0; Variant & element : elements)
        array.moElement(index++).mvStore(std::move(element));
    return array.moLoad();
}
} // namespace macro
