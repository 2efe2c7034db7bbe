// A COM object whose first interface is dual: IDispatch is answered from the module's own type library.
#pragma once

#include "framework/ComCall.h"
#include "framework/ComObject.h"

[[nodiscard]] ComPtr<ITypeLib> goLoadOwnTypeLibrary();

template <class Dual, class... Others>
class DispatchObject : public ComObject<Dual, Others...>
{
public:
    STDMETHODIMP GetTypeInfoCount(UINT* count) noexcept override { return glAnswer(count, 1); }

    STDMETHODIMP GetTypeInfo(UINT index, LCID, ITypeInfo** info) noexcept override
    {
        return glGuard([&] { return index == 0 ? glAnswer(info, mzTypeInfo()) : DISP_E_BADINDEX; });
    }

    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) noexcept override
    {
        return glGuard([&] { return mzTypeInfo()->GetIDsOfNames(names, count, ids); });
    }

    STDMETHODIMP Invoke(DISPID member, REFIID, LCID, WORD kind, DISPPARAMS* arguments, VARIANT* result,
                        EXCEPINFO* exception, UINT* badArgument) noexcept override
    {
        return glGuard([&] {
            Dual* self = this;
            return mzTypeInfo()->Invoke(self, member, kind, arguments, result, exception, badArgument);
        });
    }

protected:
    IUnknown* mpFindInterface(REFIID iid) noexcept override
    {
        return ComObject<Dual, Others...>::mpFindInterface(iid == IID_IDispatch ? __uuidof(Dual) : iid);
    }

private:
    static const ComPtr<ITypeInfo>& mzTypeInfo()
    {
        static const auto info = goGet(goLoadOwnTypeLibrary(), &ITypeLib::GetTypeInfoOfGuid, __uuidof(Dual));
        return info;
    }
};
