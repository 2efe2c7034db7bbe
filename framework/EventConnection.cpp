#include "framework/EventConnection.h"

#include "framework/ComCall.h"
#include "framework/ComObject.h"

#include <mutex>

// An object of its own, because the source may hold it, and call it, after the connection has ended.
class EventConnection::Sink final : public ComObject<IDispatch>
{
public:
    Sink(REFIID events, Handler handler) : moEvents(events), moHandler(std::move(handler)) {}

    void mvMute() noexcept
    {
        const std::scoped_lock guard(moLock);
        moHandler = nullptr;
    }

    STDMETHODIMP GetTypeInfoCount(UINT* count) noexcept override { return glAnswer(count, 0); }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) noexcept override { return DISP_E_BADINDEX; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) noexcept override
    {
        return DISP_E_UNKNOWNNAME;
    }

    STDMETHODIMP Invoke(DISPID event, REFIID, LCID, WORD, DISPPARAMS* arguments, VARIANT*, EXCEPINFO*,
                        UINT*) noexcept override
    {
        glGuard([&] {
            if (const Handler handler = moCopyHandler())
                handler(event, arguments ? *arguments : DISPPARAMS{});
        });
        return S_OK;
    }

private:
    IUnknown* mpFindInterface(REFIID iid) noexcept override
    {
        return ComObject::mpFindInterface(iid == moEvents ? IID_IDispatch : iid);
    }

    Handler moCopyHandler()
    {
        const std::scoped_lock guard(moLock);
        return moHandler;
    }

    IID moEvents;
    std::mutex moLock;
    Handler moHandler;
};

EventConnection::EventConnection() = default;

EventConnection::~EventConnection()
{
    mlUnadvise();
}

HRESULT EventConnection::mlAdvise(IUnknown* source, REFIID events, Handler handler) noexcept
{
    if (miCookie != miNotConnected)
        return E_FAIL;
    if (!source)
        return E_INVALIDARG;

    const HRESULT code = glGuard([&] {
        mpSink = goCreate<Sink>(events, std::move(handler));
        mpPoint = goGet(goQuery<IConnectionPointContainer>(source),
                        &IConnectionPointContainer::FindConnectionPoint, events);
        miCookie = goGet(mpPoint, &IConnectionPoint::Advise, mpSink);
    });
    if (FAILED(code))
        mlUnadvise();
    return code;
}

HRESULT EventConnection::mlUnadvise() noexcept
{
    const ComPtr<Sink> sink = std::move(mpSink);
    const ComPtr<IConnectionPoint> point = std::move(mpPoint);
    const DWORD cookie = std::exchange(miCookie, miNotConnected);
    if (!sink)
        return S_FALSE;

    return glGuard([&] {
        sink->mvMute();
        const HRESULT code = cookie == miNotConnected ? CONNECT_E_NOCONNECTION : point->Unadvise(cookie);

        // A source that has died will never release the sink, and the sink holds this library.
        if (FAILED(code))
            CoDisconnectObject(sink, 0);
        return code;
    });
}
