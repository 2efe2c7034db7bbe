// The two ends of a COM method whose last parameter is its result.
#pragma once

#include "framework/ComPtr.h"
#include "framework/Variant.h"

#include <tuple>

namespace detail
{
// Owns an out argument of type T and hands it on as the type that C++ code prefers.
template <class T>
struct Result
{
    T moValue{};
    T* mpPut() { return &moValue; }
    T moTake() { return moValue; }
};

template <>
struct Result<VARIANT_BOOL>
{
    VARIANT_BOOL moValue = VARIANT_FALSE;
    VARIANT_BOOL* mpPut() { return &moValue; }
    bool moTake() const { return moValue != VARIANT_FALSE; }
};

template <>
struct Result<BSTR>
{
    _bstr_t moValue;
    BSTR* mpPut() { return moValue.GetAddress(); }
    std::wstring moTake() const { return goText(moValue); }
};

template <>
struct Result<VARIANT>
{
    Variant moValue;
    VARIANT* mpPut() { return moValue.mpPut(); }
    Variant moTake() { return std::move(moValue); }
};

template <std::derived_from<IUnknown> Interface>
struct Result<Interface*>
{
    ComPtr<Interface> moValue;
    Interface** mpPut() { return moValue.mpPut(); }
    ComPtr<Interface> moTake() { return std::move(moValue); }
};
} // namespace detail

// Calls a method and gives its result, or raises its failure:
//     const std::wstring path = goGet(file, &KovFile::mlGetLocalPath, folderId);
template <class Interface, class... Parameters, class... Arguments>
auto goGet(std::type_identity_t<Interface>* object, HRESULT (Interface::*method)(Parameters...),
           const Arguments&... arguments)
{
    using Last = std::tuple_element_t<sizeof...(Parameters) - 1, std::tuple<Parameters...>>;
    if (!object)
        gvRaise(E_POINTER);

    detail::Result<std::remove_pointer_t<Last>> result;
    glCheck((object->*method)(arguments..., result.mpPut()));
    return result.moTake();
}

// Writes the result of a method that we implement; the caller owns what is written.
template <class T, class Value>
[[nodiscard]] HRESULT glAnswer(T* result, const Value& value) noexcept
{
    if (!result)
        return E_POINTER;

    return glGuard([&] {
        if constexpr (std::is_same_v<T, BSTR>)
            *result = goBstr(value).Detach();
        else if constexpr (std::is_same_v<T, VARIANT>)
            *result = Variant(value).moDetach();
        else if constexpr (std::is_same_v<T, VARIANT_BOOL>)
            *result = giVariantBool(value);
        else if constexpr (std::is_pointer_v<T>)
            *result = ComPtr<std::remove_pointer_t<T>>(value).mpDetach();
        else
            *result = static_cast<T>(value);
    });
}
