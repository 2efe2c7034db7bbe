#include "framework/Variant.h"

#include "framework/ComError.h"

#include <utility>

_bstr_t goBstr(std::wstring_view text)
{
    _bstr_t result;
    BSTR* slot = result.GetAddress();
    *slot = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    if (!*slot)
        gvRaise(E_OUTOFMEMORY);
    return result;
}

std::wstring goText(BSTR text)
{
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

void gvReplaceBstr(BSTR& field, std::wstring_view text)
{
    SysFreeString(std::exchange(field, goBstr(text).Detach()));
}

Variant::Variant(bool value) noexcept : Variant()
{
    vt = VT_BOOL;
    boolVal = giVariantBool(value);
}

Variant::Variant(int value) noexcept : Variant(static_cast<long>(value)) {}

Variant::Variant(long value) noexcept : Variant()
{
    vt = VT_I4;
    lVal = value;
}

Variant::Variant(float value) noexcept : Variant()
{
    vt = VT_R4;
    fltVal = value;
}

Variant::Variant(double value) noexcept : Variant()
{
    vt = VT_R8;
    dblVal = value;
}

Variant::Variant(std::wstring_view text) : Variant()
{
    bstrVal = goBstr(text).Detach();
    vt = VT_BSTR;
}

Variant::Variant(IDispatch* object) noexcept : Variant(static_cast<IUnknown*>(object))
{
    vt = VT_DISPATCH;
}

Variant::Variant(IUnknown* object) noexcept : Variant()
{
    vt = VT_UNKNOWN;
    punkVal = object;
    if (object)
        object->AddRef();
}

Variant::Variant(const VARIANT& other) : Variant()
{
    glCheck(VariantCopy(this, const_cast<VARIANT*>(&other)));
}

Variant& Variant::operator=(Variant other) noexcept
{
    std::swap<VARIANT>(*this, other);
    return *this;
}

Variant Variant::mzFromDate(DATE date) noexcept
{
    Variant result(date);
    result.vt = VT_DATE;
    return result;
}

Variant Variant::moAs(VARTYPE type) const
{
    Variant result;
    glCheck(VariantChangeTypeEx(&result, const_cast<Variant*>(this), LOCALE_INVARIANT, 0, type));
    return result;
}

VARIANT* Variant::mpPut() noexcept
{
    VariantClear(this);
    return this;
}

VARIANT Variant::moDetach() noexcept
{
    return std::exchange<VARIANT>(*this, VARIANT{});
}
