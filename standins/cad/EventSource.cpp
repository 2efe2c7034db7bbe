/*
 * Keeps the subscribers of one event interface under cookies and calls them one after another, on
 * the thread that fires.
 */
#include "standins/cad/EventSource.h"

namespace cad
{
void ConnectionPoint::mvFire(DISPID event, Variant argument) const
{
    if (Scenario::mzGet().mbMuted)
        return;
    // An empty argument means an event without parameters, so the count is then 0.
    DISPPARAMS arguments{&argument, nullptr, argument.vt == VT_EMPTY ? 0u : 1u, 0};

    // A subscriber may leave during its call.
    for (const auto& [cookie, sink] : std::map(moSinks))
        sink->Invoke(event, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &arguments, nullptr, nullptr,
                     nullptr);
}

STDMETHODIMP ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) noexcept
{
    return glCall([&] {
        ComPtr<IDispatch> events;
        // Refuses a sink that does not answer for this very event interface.
        if (FAILED(ComPtr(sink)->QueryInterface(moEvents, reinterpret_cast<void**>(events.mpPut()))))
            return CONNECT_E_CANNOTCONNECT;
        // Cookies count up from 1 and are not reused after Unadvise.
        moSinks[++miLastCookie] = events;
        return glAnswer(cookie, miLastCookie);
    });
}

STDMETHODIMP ConnectionPoint::Unadvise(DWORD cookie) noexcept
{
    return glCall([&] { return moSinks.extract(cookie) ? S_OK : CONNECT_E_NOCONNECTION; });
}
} // namespace cad
