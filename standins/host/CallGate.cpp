#include "standins/host/CallGate.h"

#include <array>
#include <vector>

namespace host
{
namespace
{
std::vector<const CallObserver*> oObservers;

struct Timing
{
    Side meSide = Side::Neither;
    LONGLONG miSince = 0;               // the start of the present side's present turn
    std::array<LONGLONG, 3> moTotals{}; // by side

    // Charges the time since the last change to the side that had it.
    void mvChangeTo(Side side)
    {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        moTotals.at(static_cast<size_t>(meSide)) += now.QuadPart - miSince;
        miSince = now.QuadPart;
        meSide = side;
    }
};
thread_local Timing oTiming;
} // namespace

Turn::Turn(Side side) : mePrevious(oTiming.meSide)
{
    oTiming.mvChangeTo(side);
}

Turn::~Turn()
{
    oTiming.mvChangeTo(mePrevious);
}

double Turn::mzMilliseconds(Side side)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(oTiming.moTotals.at(static_cast<size_t>(side))) /
           static_cast<double>(frequency.QuadPart);
}

CallObserver::CallObserver(std::function<HRESULT(const Call&)> observe) : moObserve(std::move(observe))
{
    oObservers.push_back(this);
}

CallObserver::~CallObserver()
{
    std::erase(oObservers, this);
}

HRESULT CallObserver::mzAsk(const Call& call)
{
    for (const CallObserver* observer : oObservers)
    {
        if (const HRESULT verdict = observer->moObserve(call); verdict != S_OK)
            return verdict;
    }
    return S_OK;
}
} // namespace host
