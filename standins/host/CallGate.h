// The one point that every call to the host passes, where it can be recorded or made to fail.
#pragma once

#include "framework/ComCall.h"

#include <functional>

namespace host
{
struct Call
{
    std::wstring_view moName;   // "File.CheckOut"
    std::wstring_view moDetail; // the argument that tells one such call from another
};

// Sees every call while it exists. A call for which it answers anything but S_OK is not carried out, and
// gives that answer.
class CallObserver
{
public:
    explicit CallObserver(std::function<HRESULT(const Call&)> observe);
    CallObserver(const CallObserver&) = delete;
    CallObserver& operator=(const CallObserver&) = delete;
    ~CallObserver();

    [[nodiscard]] static HRESULT mzAsk(const Call& call);

private:
    std::function<HRESULT(const Call&)> moObserve;
};

template <class Body>
HRESULT glCall(std::wstring_view name, std::wstring_view detail, Body&& body) noexcept
{
    const HRESULT verdict = glGuard([&] { return CallObserver::mzAsk({name, detail}); });
    return verdict == S_OK ? glGuard(body) : verdict;
}

// A call that only gives a value.
template <class T, class Value>
HRESULT glGive(std::wstring_view name, T* result, const Value& value) noexcept
{
    return glCall(name, {}, [&] { return glAnswer(result, value); });
}
} // namespace host
