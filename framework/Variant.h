// A VARIANT that owns its value, and the way between BSTRs and strings.
#pragma once

#include "framework/Platform.h"

#include <string>
#include <string_view>

[[nodiscard]] _bstr_t goBstr(std::wstring_view text);
[[nodiscard]] std::wstring goText(BSTR text);

// For a field that a peer reads and frees: the text that it held is freed, and the new one takes its place.
void gvReplaceBstr(BSTR& field, std::wstring_view text);

[[nodiscard]] constexpr VARIANT_BOOL giVariantBool(bool value)
{
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

class Variant : public VARIANT
{
public:
    Variant() noexcept : VARIANT{} {}
    Variant(bool value) noexcept;
    Variant(int value) noexcept;
    Variant(long value) noexcept;
    Variant(float value) noexcept;
    Variant(double value) noexcept;
    Variant(std::wstring_view text);
    Variant(const std::wstring& text) : Variant(std::wstring_view(text)) {}
    Variant(const wchar_t* text) : Variant(std::wstring_view(text)) {}
    Variant(IDispatch* object) noexcept;
    Variant(IUnknown* object) noexcept;
    Variant(const void*) = delete; // any other pointer would become a boolean

    Variant(const VARIANT& other);
    Variant(const Variant& other) : Variant(static_cast<const VARIANT&>(other)) {}
    Variant(Variant&& other) noexcept : VARIANT(other.moDetach()) {}
    Variant& operator=(Variant other) noexcept;
    ~Variant() { VariantClear(this); }

    [[nodiscard]] static Variant mzFromDate(DATE date) noexcept;

    // Each converts a value of another type, the same in every locale, and raises when it cannot.
    [[nodiscard]] bool mbAsBool() const { return moAs(VT_BOOL).boolVal != VARIANT_FALSE; }
    [[nodiscard]] int miAsInt() const { return moAs(VT_I4).lVal; }
    [[nodiscard]] double mfAsDouble() const { return moAs(VT_R8).dblVal; }
    [[nodiscard]] std::wstring moAsText() const { return goText(moAs(VT_BSTR).bstrVal); }
    [[nodiscard]] Variant moAs(VARTYPE type) const;

    // The place for an out argument.
    [[nodiscard]] VARIANT* mpPut() noexcept;
    [[nodiscard]] VARIANT moDetach() noexcept;
};
