// A dispatch object with one connection point.
#pragma once

#include "framework/DispatchObject.h"
#include "standins/cad/Scenario.h"

#include <map>

namespace cad
{
// Serves one event interface. A caller subscribes with Advise and needs the cookie from it to
// leave again.
class ConnectionPoint final : public ComObject<IConnectionPoint>
{
public:
    explicit ConnectionPoint(REFIID events) : moEvents(events) {}

    // Returns when every subscriber has.
    void mvFire(DISPID event, Variant argument = {}) const;

    STDMETHODIMP GetConnectionInterface(IID* events) noexcept override { return glAnswer(events, moEvents); }
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer**) noexcept override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) noexcept override;
    STDMETHODIMP Unadvise(DWORD cookie) noexcept override;
    STDMETHODIMP EnumConnections(IEnumConnections**) noexcept override { return E_NOTIMPL; }

    const IID moEvents;

private:
    // Ordered by cookie, so subscribers are called in the order in which they came. Each entry
    // owns a reference, which keeps a sink alive until it leaves or the connection point ends.
    std::map<DWORD, ComPtr<IDispatch>> moSinks;
    DWORD miLastCookie = 0;
};

// Base for objects that fire events: the derived class names its event interface once, and a
// request for any other finds no connection.
template <class Dual>
class EventSource : public DispatchObject<Dual, IConnectionPointContainer>
{
public:
    explicit EventSource(REFIID events) : mpEvents(goCreate<ConnectionPoint>(events)) {}

    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints**) noexcept override { return E_NOTIMPL; }

    STDMETHODIMP FindConnectionPoint(REFIID events, IConnectionPoint** point) noexcept override
    {
        return events == mpEvents->moEvents ? glGive(point, mpEvents) : CONNECT_E_NOCONNECTION;
    }

    // Public, so that other classes can fire through it, as printing does with the view's.
    const ComPtr<ConnectionPoint> mpEvents;
};
} // namespace cad
