// The base of a COM object: name the interfaces, and IUnknown comes with them.
#pragma once

#include "framework/ComPtr.h"
#include "framework/Module.h"

#include <atomic>

// The object's own, non-delegating IUnknown: its reference count and its hold on the module.
class ComRoot
{
public:
    ComRoot(const ComRoot&) = delete;
    ComRoot& operator=(const ComRoot&) = delete;

    // What an aggregating object holds. For an object that stands alone this is its identity.
    [[nodiscard]] IUnknown* mpInner() noexcept { return &moInner; }
    void mvAggregateInto(IUnknown* outer) noexcept { mpController = outer; }

protected:
    ComRoot() = default;
    virtual ~ComRoot() = default;

    [[nodiscard]] IUnknown& moController() const noexcept { return *mpController; }

    // The interface of that identifier, without a new reference; null when the object has none.
    [[nodiscard]] virtual IUnknown* mpFindInterface(REFIID iid) noexcept = 0;

private:
    struct Inner final : IUnknown
    {
        explicit Inner(ComRoot& root) noexcept : moRoot(root) {}

        STDMETHODIMP QueryInterface(REFIID iid, void** result) noexcept override;
        STDMETHODIMP_(ULONG) AddRef() noexcept override;
        STDMETHODIMP_(ULONG) Release() noexcept override;

        ComRoot& moRoot;
        std::atomic<ULONG> mlReferences = 0;
    };

    ModuleLock moModuleLock;
    Inner moInner{*this};
    IUnknown* mpController = &moInner;
};

template <class... Interfaces>
class ComObject : public ComRoot, public Interfaces...
{
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** result) noexcept final
    {
        return moController().QueryInterface(iid, result);
    }

    STDMETHODIMP_(ULONG) AddRef() noexcept final { return moController().AddRef(); }
    STDMETHODIMP_(ULONG) Release() noexcept final { return moController().Release(); }

protected:
    // Override to answer for the bases of the named interfaces as well.
    IUnknown* mpFindInterface(REFIID iid) noexcept override
    {
        const std::pair<const IID&, IUnknown*> table[] = {
            {__uuidof(Interfaces), static_cast<Interfaces*>(this)}...};
        for (const auto& [offered, pointer] : table)
        {
            if (offered == iid)
                return pointer;
        }
        return nullptr;
    }
};

// Makes a counted object and its first reference.
template <class Object, class... Arguments>
[[nodiscard]] ComPtr<Object> goCreate(Arguments&&... arguments)
{
    return new Object(std::forward<Arguments>(arguments)...);
}
