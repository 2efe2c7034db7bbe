// Listens to one open CAD document, and reports each file that it is about to write to the vault layer.
#pragma once

#include "cad/CQVView.h"
#include "vault/KovManager.h"

class QVManager;

// Always owned through a shared pointer, which keeps it alive during its own events.
class CQVDocument : public std::enable_shared_from_this<CQVDocument>
{
public:
    CQVDocument(KovManager& collector, QVManager& manager, IModelDocument* document, long type,
                TaskType taskType);

    [[nodiscard]] HRESULT mlAttach() noexcept;
    HRESULT mlDetach() noexcept;

private:
    using Handler = void (CQVDocument::*)(const std::wstring& path);

    // Makes a callable that runs a handler only while this object and the manager still listen.
    [[nodiscard]] auto moBindEvents();
    void mvAttachViews();

    void mlOnOutputWritten(const std::wstring& path);
    void mlOnFlatPatternWritten(const std::wstring& path);
    void mlOnDestroy(const std::wstring&);
    void mvOnViewEvent(const std::wstring&);

    [[nodiscard]] bool mbIsPartDxfOrDwg(const std::wstring& path) const;
    // A flat pattern's output is the flat pattern's own item. One that is the same file as an earlier output of
    // the same export is refused.
    void mvRecordOutput(const std::wstring& path, bool printed, const std::wstring* flatPattern = nullptr,
                        bool sameFile = false);
    // Its name is the output's text.
    [[nodiscard]] KovManager::Item moGetOutputItem() const;
    void mvRepairViewItemNames() const;

    KovManager& moCollector;
    QVManager& moManager;
    ComPtr<IModelDocument> mpDocument;
    long miType;
    TaskType meTaskType;
    EventConnection moEvents;
    std::map<IUnknown*, CQVView> moViews; // by identity
};
