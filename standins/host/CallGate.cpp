#include "standins/host/CallGate.h"

#include <vector>

namespace host
{
namespace
{
std::vector<const CallObserver*> oObservers;
} // namespace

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
