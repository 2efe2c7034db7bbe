// Answers the host's questions during a batch check-in, where no user can.
#pragma once

#include "sdk/Kov.h"
#include "util/RefObj.h"

class CheckInCallback final : public RefObj, public IKovUnlockOpCallback
{
public:
    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** result) noexcept override;
    STDMETHODIMP_(ULONG) AddRef() noexcept override { return RefObj::AddRef(); }
    STDMETHODIMP_(ULONG) Release() noexcept override { return RefObj::Release(); }

    // IKovUnlockOpCallback
    STDMETHODIMP mlBegin(long) noexcept override { return S_OK; }
    STDMETHODIMP mlStep(long) noexcept override { return S_OK; }
    STDMETHODIMP mlEnd() noexcept override { return S_OK; }
    STDMETHODIMP mlMessage(BSTR) noexcept override { return S_OK; }
    STDMETHODIMP mlAskUnlock(long question, long, long, BSTR, BSTR, long* answer) noexcept override;
};
