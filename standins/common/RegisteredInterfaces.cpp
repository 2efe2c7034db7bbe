#include "standins/common/RegisteredInterfaces.h"

#include <algorithm>
#include <atomic>

namespace
{
// What the stubs stand on: an object that answers for each of the interfaces and does nothing, since no call
// can reach it. It holds no lock on the module, as it lives as long as the program.
class Anchor final : public IDispatch
{
public:
    explicit Anchor(std::span<const IID> interfaces) : moInterfaces(interfaces.begin(), interfaces.end()) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** result) noexcept override
    {
        const bool answers = iid == IID_IUnknown || iid == IID_IDispatch ||
                             std::ranges::find(moInterfaces, iid) != moInterfaces.end();
        *result = answers ? static_cast<IDispatch*>(this) : nullptr;
        if (!answers)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() noexcept override { return ++mlReferences; }
    STDMETHODIMP_(ULONG) Release() noexcept override
    {
        const ULONG left = --mlReferences;
        if (left == 0)
            delete this;
        return left;
    }

    STDMETHODIMP GetTypeInfoCount(UINT* count) noexcept override
    {
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) noexcept override
    {
        return DISP_E_UNKNOWNNAME;
    }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) noexcept override
    {
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    ~Anchor() = default;

    std::vector<IID> moInterfaces;
    std::atomic<ULONG> mlReferences = 1;
};
} // namespace

RegisteredInterfaces::RegisteredInterfaces(std::span<const IID> interfaces)
{
    auto* const anchor = new Anchor(interfaces);
    for (const IID& iid : interfaces)
    {
        ComPtr<IStream> stream;
        if (SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, stream.mpPut())) &&
            SUCCEEDED(CoMarshalInterface(stream, iid, anchor, MSHCTX_LOCAL, nullptr, MSHLFLAGS_TABLESTRONG)))
            moMarshalled.push_back(std::move(stream));
    }
    anchor->Release();
}

// The stubs go with their apartment, which may have gone first.
RegisteredInterfaces::~RegisteredInterfaces()
{
    APTTYPE type{};
    APTTYPEQUALIFIER qualifier{};
    if (FAILED(CoGetApartmentType(&type, &qualifier)))
        return;
    for (const ComPtr<IStream>& stream : moMarshalled)
    {
        constexpr LARGE_INTEGER start{};
        stream->Seek(start, STREAM_SEEK_SET, nullptr);
        CoReleaseMarshalData(stream);
    }
}
