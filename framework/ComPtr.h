// A counted reference to a COM interface, or to anything else with AddRef and Release.
#pragma once

#include "framework/ComError.h"

#include <concepts>
#include <utility>

template <class T>
class ComPtr
{
public:
    ComPtr() = default;

    ComPtr(T* object) noexcept : mpObject(object)
    {
        if (mpObject)
            mpObject->AddRef();
    }

    template <std::derived_from<T> Derived>
    ComPtr(const ComPtr<Derived>& other) noexcept : ComPtr(other.mpGet())
    {
    }

    // Takes over a reference that was counted for the caller already, as an out argument or a record hands it.
    [[nodiscard]] static ComPtr mzAdopt(T* object) noexcept
    {
        ComPtr result;
        result.mpObject = object;
        return result;
    }

    ComPtr(const ComPtr& other) noexcept : ComPtr(other.mpObject) {}
    ComPtr(ComPtr&& other) noexcept : mpObject(other.mpDetach()) {}
    ~ComPtr() { mvReset(); }

    ComPtr& operator=(ComPtr other) noexcept
    {
        std::swap(mpObject, other.mpObject);
        return *this;
    }

    // A peer may answer success and no object, so a call on nothing raises E_POINTER instead of crashing.
    T* operator->() const
    {
        if (!mpObject)
            gvRaise(E_POINTER);
        return mpObject;
    }

    T& operator*() const { return *operator->(); }
    operator T*() const noexcept { return mpObject; }

    [[nodiscard]] T* mpGet() const noexcept { return mpObject; }
    [[nodiscard]] T* mpDetach() noexcept { return std::exchange(mpObject, nullptr); }

    // The place for an out argument.
    [[nodiscard]] T** mpPut() noexcept
    {
        mvReset();
        return &mpObject;
    }

    void mvReset() noexcept
    {
        if (T* object = mpDetach())
            object->Release();
    }

private:
    T* mpObject = nullptr;
};

// Asks an object for an interface; raises the failure of the query.
template <class Interface>
[[nodiscard]] ComPtr<Interface> goQuery(const ComPtr<IUnknown>& object)
{
    ComPtr<Interface> result;
    glCheck(object->QueryInterface(IID_PPV_ARGS(result.mpPut())));
    return result;
}

// Like goQuery, but empty when there is no object or it does not offer the interface.
template <class Interface>
[[nodiscard]] ComPtr<Interface> goTryQuery(IUnknown* object)
{
    ComPtr<Interface> result;
    const HRESULT code = object ? object->QueryInterface(IID_PPV_ARGS(result.mpPut())) : E_NOINTERFACE;
    if (code != E_NOINTERFACE)
        glCheck(code);
    return result;
}

// Like goQuery, but an interface that is not offered counts as a missing object: E_POINTER.
template <class Interface>
[[nodiscard]] ComPtr<Interface> goRequire(IUnknown* object)
{
    ComPtr<Interface> result = goTryQuery<Interface>(object);
    if (!result)
        gvRaise(E_POINTER);
    return result;
}
