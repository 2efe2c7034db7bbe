// The one point that every call to the host passes, where it can be recorded, timed or made to fail.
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

// Whose code a thread runs: the host's, within a call to it, or the add-in's, within a call of the host to it.
enum class Side
{
    Neither,
    Host,
    AddIn,
};

// Counts its life as the time of that side on its thread, less that of the turns within it.
class Turn
{
public:
    explicit Turn(Side side);
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    ~Turn();

    // Of this thread, so far; only the difference of two readings means anything.
    [[nodiscard]] static double mzMilliseconds(Side side);

private:
    Side mePrevious;
};

template <class Body>
HRESULT glCall(std::wstring_view name, std::wstring_view detail, Body&& body) noexcept
{
    const Turn turn(Side::Host);
    const HRESULT verdict = glGuard([&] { return CallObserver::mzAsk({name, detail}); });
    return verdict == S_OK ? glGuard(body) : verdict;
}

// A call of the host to the add-in.
template <class Body>
auto goAskAddIn(Body&& body)
{
    const Turn turn(Side::AddIn);
    return body();
}

// A call that only gives a value.
template <class T, class Value>
HRESULT glGive(std::wstring_view name, T* result, const Value& value) noexcept
{
    return glCall(name, {}, [&] { return glAnswer(result, value); });
}
} // namespace host
