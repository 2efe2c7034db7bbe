#include "cad/CQVDocument.h"

#include "cad/QVManager.h"
#include "util/FileExtensions.h"
#include "util/LocalText.h"
#include "util/Path.h"
#include "vault/TaskVariable.h"

#include <set>

namespace
{
constexpr TextId oAllConfigurations{169, L"All configurations"};
constexpr TextId oAllSheets{170, L"All sheets"};

struct EventInterface
{
    long miDocumentType;
    const IID& moId;
    DISPID miPublishing;
    DISPID miExporting;
};

const EventInterface oEventInterfaces[] = {
    {qvDocPart, DIID_DPartDocEvents, qvPart_Publishing, qvPart_Exporting},
    {qvDocAssembly, DIID_DAssemblyDocEvents, qvAssembly_Publishing, qvAssembly_Exporting},
    {qvDocDrawing, DIID_DDrawingDocEvents, DISPID_UNKNOWN, qvDrawing_Exporting},
};

// Arguments arrive last first.
std::wstring goFirstArgument(const DISPPARAMS& arguments)
{
    return arguments.cArgs == 0 ? std::wstring() : Variant(arguments.rgvarg[arguments.cArgs - 1]).moAsText();
}

std::vector<Variant> goElementsOf(const Variant& list)
{
    const SafeArr<VARIANT> elements(list.vt & VT_ARRAY ? list.parray : nullptr, ArrayUse::Borrow);
    return std::vector<Variant>(elements.begin(), elements.end());
}

template <class Interface>
std::vector<ComPtr<Interface>> goObjectsOf(const Variant& list)
{
    std::vector<ComPtr<Interface>> objects;
    for (const Variant& element : goElementsOf(list))
        objects.push_back(goQuery<Interface>(element.moAs(VT_DISPATCH).pdispVal));
    return objects;
}

struct FlatPatternFile
{
    std::wstring moPath;
    std::wstring moFlatPattern;
};

std::vector<FlatPatternFile> goFlatPatternFiles(IModelDocument* part, const std::wstring& path)
{
    std::vector<FlatPatternFile> files;
    const auto features = goGet(part, &IModelDocument::get_FeatureManager);
    if (const auto folder = goGet(features, &IFeatureManager::GetFlatPatternFolder))
    {
        for (const auto& pattern :
             goObjectsOf<INamedObject>(goGet(folder, &IFlatPatternFolder::GetFlatPatterns)))
        {
            const std::wstring name = goGet(pattern, &INamedObject::get_Name);
            files.push_back(
                {goJoinPath(goFolderOf(path), goAsPathName(name + L" - " + goFileNameOf(path))), name});
        }
    }
    return files;
}

std::wstring goActiveItemName(IModelDocument* document, long type)
{
    if (type == qvDocDrawing)
        return goGet(goGet(document, &IModelDocument::GetCurrentSheet), &ISheet::get_Name);

    const auto manager = goGet(document, &IModelDocument::get_ConfigurationManager);
    return goGet(goGet(manager, &IConfigurationManager::get_ActiveConfiguration), &INamedObject::get_Name);
}
} // namespace

CQVDocument::CQVDocument(KovManager& collector, QVManager& manager, IModelDocument* document, long type,
                         TaskType taskType)
    : moCollector(collector), moManager(manager), mpDocument(document), miType(type), meTaskType(taskType)
{
}

auto CQVDocument::moBindEvents()
{
    return [weak = weak_from_this()](Handler handler, const std::wstring& path) {
        if (const auto self = weak.lock())
            self->moManager.mvTakeEvent([&] { (*self.*handler)(path); });
    };
}

HRESULT CQVDocument::mlAttach() noexcept
{
    return glGuard([this] {
        if (meTaskType == TaskType::Print)
            mvAttachViews();

        const auto* events = std::ranges::find(oEventInterfaces, miType, &EventInterface::miDocumentType);
        if (events == std::end(oEventInterfaces))
            return moViews.empty() ? E_UNEXPECTED : S_OK;

        return moEvents.mlAdvise(mpDocument, events->moId,
                                 [events, run = moBindEvents()](DISPID event, const auto& arguments) {
                                     if (event == qvDoc_Saving || event == events->miPublishing)
                                         run(&CQVDocument::mlOnOutputWritten, goFirstArgument(arguments));
                                     else if (event == events->miExporting)
                                         run(&CQVDocument::mlOnFlatPatternWritten, goFirstArgument(arguments));
                                     else if (event == qvDoc_Destroyed)
                                         run(&CQVDocument::mlOnDestroy, {});
                                 });
    });
}

void CQVDocument::mvAttachViews()
{
    const auto onPrinting = [run = moBindEvents()] { run(&CQVDocument::mvOnViewEvent, {}); };
    const auto extension = goGet(mpDocument, &IModelDocument::get_Extension);
    for (auto view = goGet(extension, &IModelDocumentExtension::GetFirstModelView); view;
         view = goGet(view, &IModelView::GetNextView))
    {
        const auto identity = goQuery<IUnknown>(view);
        if (const auto [entry, isNew] = moViews.try_emplace(identity, identity, onPrinting); isNew)
            glCheck(entry->second.mlAdvise());
    }
}

HRESULT CQVDocument::mlDetach() noexcept
{
    const HRESULT code = moEvents.mlUnadvise();
    for (auto& [identity, view] : moViews)
        view.mlUnadvise();
    mpDocument.mvReset();
    return code;
}

void CQVDocument::mlOnOutputWritten(const std::wstring& path)
{
    if (!mbIsPartDxfOrDwg(path))
        mvRecordOutput(path, false);
}

void CQVDocument::mlOnFlatPatternWritten(const std::wstring& path)
{
    if (!mbIsPartDxfOrDwg(path))
        return;

    if (!moManager.moGetRunOptions().mbFilePerFlatPattern)
        return mvRecordOutput(path, false);

    // Files that are written under names we could not learn must not go missing unnoticed.
    std::vector<FlatPatternFile> files;
    if (const HRESULT code = glGuard([&] { files = goFlatPatternFiles(mpDocument, path); }); FAILED(code))
        return moCollector.mvNoteUnpreparedOutput(path, code);
    // Windows takes the names of two flat patterns' files that differ only in case for one: the export makes
    // one file, the first one's.
    std::set<std::wstring, LessNoCase> named;
    for (const auto& [file, flatPattern] : files)
        mvRecordOutput(file, false, &flatPattern, !named.insert(goCanonicalPath(file)).second);
}

void CQVDocument::mlOnDestroy(const std::wstring&)
{
    moManager.mlRemoveDocument(*this);
}

void CQVDocument::mvOnViewEvent(const std::wstring&)
{
    const auto extension = goGet(mpDocument, &IModelDocument::get_Extension);
    mvRecordOutput(goGet(extension, &IModelDocumentExtension::GetDocumentPath), true);
}

bool CQVDocument::mbIsPartDxfOrDwg(const std::wstring& path) const
{
    return miType == qvDocPart &&
           (gbHasExtension(path, Extension::Dxf) || gbHasExtension(path, Extension::Dwg));
}

void CQVDocument::mvRecordOutput(const std::wstring& path, bool printed, const std::wstring* flatPattern,
                                 bool sameFile)
{
    KovManager::Item item = moGetOutputItem();
    const std::wstring text = item.moName;
    if (miType == qvDocDrawing && meTaskType == TaskType::Convert)
        glGuard([this] { mvRepairViewItemNames(); });
    moManager.mvCountOutput();

    if (printed)
        return moCollector.mvAddOutputRecord(path, text);

    // An assembly's virtual components are documents of their own, with items of their own. Each configuration
    // has flat patterns of its own, and when it is not known, neither is the flat pattern.
    using Kind = KovManager::Item::Kind;
    if (flatPattern)
        item = {item.meKind == Kind::Unread ? Kind::Unread : Kind::FlatPattern, *flatPattern, {}, item.moName};
    glGuard([&] {
        item.moDocument =
            goGet(goGet(mpDocument, &IModelDocument::get_Extension), &IModelDocumentExtension::GetDocumentPath);
    });
    if (sameFile)
        return moCollector.mvRefuseOutput(path, item);
    moCollector.mvRegisterOutput(path, text, false, item);
}

// The configuration or sheet that is being saved, or a label when several go into the one file.
KovManager::Item CQVDocument::moGetOutputItem() const
{
    using Kind = KovManager::Item::Kind;
    KovManager::Item item;
    if (miType == qvDocNone)
        return item;

    const bool drawing = miType == qvDocDrawing;
    const auto& options = moManager.moGetRunOptions();
    const auto& choice = drawing ? options.moSheets : options.moConfigurations;
    if (meTaskType == TaskType::Convert && !(choice.miFiles & ItemFiles::OneEach))
    {
        if (choice.miWhich & WhichItems::All)
            item.moName = goLocalText(drawing ? oAllSheets : oAllConfigurations);
        else if (choice.miWhich & WhichItems::Named)
            item.moName = choice.moPattern;
        if (choice.miWhich & (WhichItems::All | WhichItems::Named))
            return item;
    }

    item.meKind = drawing ? Kind::Sheet : Kind::Configuration;
    if (FAILED(glGuard([&] { item.moName = goActiveItemName(mpDocument, miType); })))
        item.meKind = Kind::Unread;
    return item;
}

void CQVDocument::mvRepairViewItemNames() const
{
    if (!moManager.mbLeavesStaleViewItemNames())
        return;

    for (const Variant& sheetName : goElementsOf(goGet(mpDocument, &IModelDocument::GetSheetNames)))
    {
        const auto sheet = goGet(mpDocument, &IModelDocument::GetSheet, goBstr(sheetName.moAsText()));
        for (const auto& view : goObjectsOf<IDrawingView>(goGet(sheet, &ISheet::GetViews)))
        {
            for (const auto& item : goObjectsOf<IViewItem>(goGet(view, &IDrawingView::GetItems)))
            {
                const std::wstring name = goGet(item, &IViewItem::get_SourceName);
                if (name.size() != goGet(item, &IViewItem::get_ShownName).size())
                    glCheck(item->put_ShownName(goBstr(name)));
            }
        }
    }
}
