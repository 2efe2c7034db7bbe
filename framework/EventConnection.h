// A subscription to an object's dispatch events, which ends with its owner at the latest.
#pragma once

#include "framework/ComPtr.h"

#include <functional>

class EventConnection
{
public:
    // What a handler raises never reaches the source. It may end its own connection.
    using Handler = std::function<void(DISPID event, const DISPPARAMS& arguments)>;

    EventConnection();
    EventConnection(const EventConnection&) = delete;
    EventConnection& operator=(const EventConnection&) = delete;
    ~EventConnection();

    // E_FAIL when already connected.
    [[nodiscard]] HRESULT mlAdvise(IUnknown* source, REFIID events, Handler handler) noexcept;
    HRESULT mlUnadvise() noexcept;

private:
    class Sink;
    static constexpr DWORD miNotConnected = 0xFEFEFEFE;

    ComPtr<Sink> mpSink;
    ComPtr<IConnectionPoint> mpPoint;
    DWORD miCookie = miNotConnected;
};
