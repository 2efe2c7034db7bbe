#include "vault/CheckInCallback.h"

#include "framework/ComCall.h"

#include <algorithm>

STDMETHODIMP CheckInCallback::QueryInterface(REFIID iid, void** result) noexcept
{
    if (!result)
        return E_POINTER;

    const bool offered = iid == IID_IUnknown || iid == IID_IKovUnlockOpCallback;
    *result = ComPtr<IKovUnlockOpCallback>(offered ? this : nullptr).mpDetach();
    return offered ? S_OK : E_NOINTERFACE;
}

STDMETHODIMP CheckInCallback::mlAskUnlock(long question, long, long, BSTR, BSTR, long* answer) noexcept
{
    constexpr long declinedQuestions[] = {3, 5};
    return glAnswer(answer, giVariantBool(std::ranges::count(declinedQuestions, question) == 0));
}
