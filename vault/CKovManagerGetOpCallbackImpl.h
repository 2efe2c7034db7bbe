// Answers the host's questions during a batch get, and remembers the files that it could not fetch.
#pragma once

#include "framework/ComObject.h"
#include "sdk/Kov.h"

#include <vector>

class CKovManagerGetOpCallbackImpl final : public ComObject<IKovGetOpCallback>
{
public:
    struct Failure
    {
        long miFileID;
        HRESULT mlCode;
    };

    explicit CKovManagerGetOpCallbackImpl(IKovVault5* vault) : mpVault(vault) {}

    [[nodiscard]] const std::vector<Failure>& moGetFailures() const { return moFailures; }

    // IKovGetOpCallback
    STDMETHODIMP mlBegin(long) noexcept override { return S_OK; }
    STDMETHODIMP mlStep(long, long, BSTR, VARIANT_BOOL* goOn) noexcept override;
    STDMETHODIMP mlEnd() noexcept override { return S_OK; }
    STDMETHODIMP mlMessage(BSTR) noexcept override { return S_OK; }
    STDMETHODIMP mlAskLockedFile(long, BSTR path, VARIANT_BOOL* overwrite) noexcept override;
    STDMETHODIMP mlReportError(long fileId, BSTR, long code, BSTR, VARIANT_BOOL* retry) noexcept override;

private:
    ComPtr<IKovVault5> mpVault;
    std::vector<Failure> moFailures;
};
