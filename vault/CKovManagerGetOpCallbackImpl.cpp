#include "vault/CKovManagerGetOpCallbackImpl.h"

#include "vault/VaultAccess.h"

STDMETHODIMP CKovManagerGetOpCallbackImpl::mlStep(long, long, BSTR, VARIANT_BOOL* goOn) noexcept
{
    return glAnswer(goOn, true);
}

STDMETHODIMP CKovManagerGetOpCallbackImpl::mlAskLockedFile(long, BSTR path, VARIANT_BOOL* overwrite) noexcept
{
    if (!overwrite)
        return E_POINTER;

    // The copy of a file held on this computer may be somebody's unsaved work. When that cannot be found
    // out, the failure stops the get: the host's own answer could overwrite it.
    return glGuard([&] {
        if (const auto found = goFindVaultFile(mpVault, goText(path)))
            *overwrite = giVariantBool(!gbIsHeldHere(found->mpFile));
    });
}

STDMETHODIMP CKovManagerGetOpCallbackImpl::mlReportError(long fileId, BSTR, long code, BSTR,
                                                         VARIANT_BOOL* retry) noexcept
{
    return glGuard([&] {
        glCheck(glAnswer(retry, false));
        moFailures.push_back({fileId, code});
    });
}
