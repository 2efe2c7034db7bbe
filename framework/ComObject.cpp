#include "framework/ComObject.h"

STDMETHODIMP ComRoot::Inner::QueryInterface(REFIID iid, void** result) noexcept
{
    if (!result)
        return E_POINTER;

    IUnknown* found = iid == IID_IUnknown ? this : moRoot.mpFindInterface(iid);
    *result = ComPtr<IUnknown>(found).mpDetach();
    return found ? S_OK : E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) ComRoot::Inner::AddRef() noexcept
{
    return ++mlReferences;
}

STDMETHODIMP_(ULONG) ComRoot::Inner::Release() noexcept
{
    const ULONG left = --mlReferences;
    if (left == 0)
    {
        // What the destructor releases may take and drop a reference to this object once more.
        mlReferences = 1;
        delete &moRoot;
    }
    return left;
}
