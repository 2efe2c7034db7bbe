#include "standins/cad/macro/Values.h"

#include "framework/ComPtr.h"
#include "standins/cad/macro/Automation.h"
#include "standins/cad/macro/Error.h"

#include <climits>

namespace macro
{
namespace
{
// SAFEARRAY sizes are counted in 32 bits.
constexpr LONGLONG iMaxElements = INT_MAX / sizeof(VARIANT);

Variant goToObject(const Variant& value)
{
    if (!gbIsObject(value.vt))
        gvFail(Fault::ObjectRequired);

    const ComPtr<IDispatch> object = goTryQuery<IDispatch>(value.punkVal);
    if (value.punkVal && !object)
        gvFail(Fault::TypeMismatch);
    return object.mpGet();
}
} // namespace

Variant goInitialValue(VARTYPE type)
{
    Variant value;
    if (type != VT_VARIANT)
        value.vt = type;
    return value;
}

Variant goMissing()
{
    Variant value = goInitialValue(VT_ERROR);
    value.scode = DISP_E_PARAMNOTFOUND;
    return value;
}

bool gbIsMissing(const VARIANT& value)
{
    return value.vt == VT_ERROR && value.scode == DISP_E_PARAMNOTFOUND;
}

Variant goCopy(const VARIANT& value)
{
    return value.vt == VT_BSTR && !value.bstrVal ? goInitialValue(VT_BSTR) : Variant(value);
}

Variant goPlainValue(Variant value)
{
    if (!gbIsObject(value.vt))
        return value;

    Variant member = goInvoke(value, oDefaultMember, {});
    if (gbIsObject(member.vt))
        gvFail(Fault::TypeMismatch);
    return member;
}

Variant goConvert(Variant value, VARTYPE type)
{
    if (type == VT_VARIANT || type == value.vt)
        return value;
    if (gbIsObject(type))
        return goToObject(value);
    if (gbIsObject(value.vt))
        return goConvert(goPlainValue(std::move(value)), type);
    if (gbIsArray(type) || gbIsArray(value.vt) || value.vt == VT_ERROR)
        gvFail(Fault::TypeMismatch);
    if (value.vt == VT_NULL)
        gvFail(Fault::InvalidNull);

    Variant result;
    glCheck(VariantChangeTypeEx(&result, &value, LOCALE_USER_DEFAULT, VARIANT_ALPHABOOL, type));
    return result;
}

std::wstring goToText(Variant value)
{
    return goText(goConvert(std::move(value), VT_BSTR).bstrVal);
}

double gfToDouble(Variant value)
{
    return goConvert(std::move(value), VT_R8).dblVal;
}

int giToInt(Variant value)
{
    return goConvert(std::move(value), VT_I4).lVal;
}

LONGLONG giToWhole(Variant value, VARTYPE range)
{
    return goConvert(goConvert(std::move(value), range), VT_I8).llVal;
}

Variant goFromWhole(LONGLONG number, VARTYPE type)
{
    Variant value = goInitialValue(VT_I8);
    value.llVal = number;
    return goConvert(std::move(value), type);
}

bool gbIsTrue(Variant value)
{
    return value.vt != VT_NULL && goConvert(std::move(value), VT_BOOL).boolVal != VARIANT_FALSE;
}

SAFEARRAYBOUND goBounds(int lower, int upper)
{
    const LONGLONG count = LONGLONG{upper} - lower + 1;
    if (count < 1)
        gvFail(Fault::SubscriptOutOfRange);
    if (count > iMaxElements)
        gvFail(Fault::OutOfMemory);
    return {static_cast<ULONG>(count), lower};
}

Variant goNewArray(VARTYPE elementType, SAFEARRAYBOUND bounds)
{
    Variant array = goInitialValue(VT_ARRAY | elementType);
    array.parray = SafeArrayCreate(elementType, 1, &bounds);
    if (!array.parray)
        gvFail(Fault::OutOfMemory);
    return array;
}
} // namespace macro
