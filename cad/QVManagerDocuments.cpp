// Giving every open document a sink.
#include "cad/QVManager.h"

#include <mutex>

HRESULT QVManager::mlConnectEvents() noexcept
{
    static constexpr std::pair<DISPID, HRESULT (QVManager::*)() noexcept> handlers[] = {
        {qvApp_DocumentLoaded, &QVManager::mlOnAppEvent22},
        {qvApp_DocumentActivated, &QVManager::mlOnAppEvent7},
        {qvApp_DocumentOpened, &QVManager::mlOnAppEvent12},
    };

    mbTakesEvents = true;
    return glGuard([this] {
        return moEvents.mlAdvise(mpApplication, DIID_DQorvappEvents, [this](DISPID event, const DISPPARAMS&) {
            for (const auto& entry : handlers)
            {
                if (entry.first == event)
                    mvTakeEvent([&] { (this->*entry.second)(); });
            }
        });
    });
}

void QVManager::mvDisconnectEvents()
{
    {
        const std::unique_lock waitForHandlers(moEventLock);
        mbTakesEvents = false;
    }
    moEvents.mlUnadvise();
    for (const auto& [identity, sink] : std::exchange(moDocuments, {}))
        sink->mlDetach();
}

// Events come while the run is blocked in a call to the application. In a multithreaded host they come on
// other threads, though, and when the application dies during one, the run goes on before the handler ends.
void QVManager::mvTakeEvent(const std::function<void()>& handler)
{
    const std::shared_lock handling(moEventLock);
    if (mbTakesEvents)
        handler();
}

HRESULT QVManager::mlAttachOpenDocuments() noexcept
{
    return glGuard([this] {
        for (auto document = goGet(mpApplication, &IQorvapp::FirstOpenModel); document;
             document = goGet(document, &IModelDocument::NextOpenModel))
        {
            // One that refuses is tried again at the next event, and must not keep the others from their sinks.
            glGuard([&] { mvAttachDocument(document); });
        }
    });
}

void QVManager::mvAttachDocument(IModelDocument* document)
{
    const auto identity = goQuery<IUnknown>(document);
    if (!mpCollector || moDocuments.contains(identity))
        return;

    const long type = goGet(document, &IModelDocument::GetDocumentType);
    const auto sink = std::make_shared<CQVDocument>(*mpCollector, *this, document, type, meTaskType);
    glCheck(sink->mlAttach());
    moDocuments.emplace(identity, sink);
}

HRESULT QVManager::mlRemoveDocument(CQVDocument& sink) noexcept
{
    std::erase_if(moDocuments, [&](const auto& entry) { return entry.second.get() == &sink; });
    return sink.mlDetach();
}

bool QVManager::mbLeavesStaleViewItemNames() const
{
    constexpr long updatesNamesPreference = 347;
    return moRevision < CadRevision{21, 3} && mbRegressionMode &&
           !goGet(mpApplication, &IQorvapp::GetBoolPreference, updatesNamesPreference);
}
