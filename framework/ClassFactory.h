// The class factory of a ComObject, which may be aggregated.
#pragma once

#include "framework/ComObject.h"

template <class Object>
class ClassFactory final : public ComObject<IClassFactory>
{
public:
    [[nodiscard]] static ComPtr<IClassFactory> mzCreate() { return goCreate<ClassFactory>(); }

    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** result) noexcept override
    {
        if (!result)
            return E_POINTER;
        *result = nullptr;
        if (outer && iid != IID_IUnknown)
            return CLASS_E_NOAGGREGATION;

        return glGuard([&] {
            auto* object = new Object;
            const ComPtr<IUnknown> inner = object->mpInner();
            if (outer)
                object->mvAggregateInto(outer);
            return inner->QueryInterface(iid, result);
        });
    }

    STDMETHODIMP LockServer(BOOL lock) noexcept override
    {
        lock ? ModuleLock::mzLock() : ModuleLock::mzUnlock();
        return S_OK;
    }
};
