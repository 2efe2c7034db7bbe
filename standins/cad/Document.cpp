/*
 * Plays an open part, assembly or drawing from the keyed text of its file: configurations, sheets,
 * components and flat patterns are entries in moText. A drawing's items are its sheets and the
 * other types' are their configurations, and moActiveItem names the current one for both. Most
 * type-bound methods begin with mvRequire, which also refuses a document that has been closed.
 * Exports end in mbWriteOutput, which writes a description of the export in place of real
 * geometry.
 */
#include "standins/cad/Document.h"

#include "util/Path.h"
#include "util/Text.h"

namespace cad
{
namespace
{
const IID& goEventsOf(long type)
{
    // Any type other than drawing and assembly takes the part's events.
    return type == qvDocDrawing    ? DIID_DDrawingDocEvents
           : type == qvDocAssembly ? DIID_DAssemblyDocEvents
                                   : DIID_DPartDocEvents;
}
} // namespace

Document::Document(Session& session, std::wstring path, long type, KeyedText text)
    : EventSource(goEventsOf(type)), moPath(std::move(path)), miType(type), moSession(session),
      moText(std::move(text))
{
    const std::wstring key = type == qvDocDrawing ? L"sheet" : L"configuration";
    // Ensures at least one item, so that front() below has something to give. An empty text thus
    // makes a part with the configuration "Default" or a drawing with "Sheet1".
    if (moText.moAll(key).empty())
        moText.mvAdd(key, type == qvDocDrawing ? L"Sheet1; 8; 0.42; 0.297" : L"Default");
    moActiveItem = moText.moFirst(L"active", moItemNames().front());
}

std::wstring Document::moGetTitle() const
{
    return goFileNameOf(moPath);
}

// Such a component lives inside its assembly: there is no file at its path.
std::vector<std::wstring> Document::moVirtualComponentPaths() const
{
    std::vector<std::wstring> paths = moText.moAll(L"virtual component");
    // The title up to its last dot; without a dot rfind gives npos and the whole title stays.
    const std::wstring owner = moGetTitle().substr(0, moGetTitle().rfind(L'.'));
    // The component "Pin" in C:\Work\Frame.qvnasm gets C:\Work\Pin^Frame.qvnprt.
    for (std::wstring& name : paths)
        name = goJoinPath(goFolderOf(moPath), name + L'^' + owner + L".qvnprt");
    return paths;
}

STDMETHODIMP Document::NextOpenModel(IModelDocument** next) noexcept
{
    const auto& open = moSession.moDocuments;
    const auto self = std::find(open.begin(), open.end(), this);
    // With three documents open, the second is 2 from the end and gives the third; the last is 1
    // from the end and gives null. A closed document is not found, its distance is 0, and it gives
    // null too.
    return glGive(next, open.end() - self > 1 ? self[1] : nullptr);
}

// An imported file has no path of its own yet.
STDMETHODIMP Document::GetPathName(BSTR* path) noexcept
{
    // The first three letters cover the whole family of own formats: "qvnprt" gives its path,
    // "dxf" an empty text.
    return glGive(path, gbEqualNoCase(goExtensionOf(moPath).substr(0, 3), L"qvn") ? moPath : std::wstring());
}

STDMETHODIMP Document::get_Extension(IModelDocumentExtension** extension) noexcept
{
    return glGive(extension, goMakeExtension(*this));
}

STDMETHODIMP Document::put_Printer(BSTR name) noexcept
{
    // An unknown printer leaves the earlier one in place and raises nothing, so a caller must read
    // the name back to see whether it was taken.
    return glCall([&] { moPrinter = mzSpoolFolder(goText(name)).empty() ? moPrinter : goText(name); });
}

STDMETHODIMP Document::get_ConfigurationManager(IConfigurationManager** manager) noexcept
{
    return glCall([&] {
        mvRequire({qvDocPart, qvDocAssembly});
        return glAnswer(manager, goMakeConfigurationManager(moActiveItem));
    });
}

STDMETHODIMP Document::GetConfigurationNames(VARIANT* names) noexcept
{
    return glCall([&] {
        mvRequire({qvDocPart, qvDocAssembly});
        return glAnswer(names, goMakeList(moItemNames()));
    });
}

STDMETHODIMP Document::ShowConfiguration(BSTR name, VARIANT_BOOL* shown) noexcept
{
    return glCall([&] {
        mvRequire({qvDocPart, qvDocAssembly});
        return glAnswer(shown, mbActivate(goText(name)));
    });
}

STDMETHODIMP Document::get_FeatureManager(IFeatureManager** manager) noexcept
{
    return glCall([&] {
        mvRequire({qvDocPart});
        return glAnswer(manager, goMakeFeatureManager(moText.moAll(L"flat pattern")));
    });
}

STDMETHODIMP Document::ExportToDWG2(BSTR path, BSTR, long action, VARIANT_BOOL singleFile, VARIANT alignment,
                                    VARIANT_BOOL, VARIANT_BOOL, long options, VARIANT,
                                    VARIANT_BOOL* exported) noexcept
{
    return glCall([&] {
        mvRequire({qvDocPart});
        // The selection is used up even when the export is refused just below, so a second export
        // needs a new selection.
        const auto patterns = std::exchange(moSelection, {});
        if (action != qvExportToDWG_ExportSheetMetal || patterns.empty())
            return glAnswer(exported, false);

        const std::wstring target = goText(path);
        const Details details{{L"alignment", goDescribeList(alignment, VT_R8)},
                              {L"options", std::to_wstring(options)}};
        // Announced once with the path that was asked for, also when several files with other
        // names follow.
        mvAnnounceSave(target);
        // Each file of its own says which flat pattern it holds, as its name may not.
        const auto writeOne = [&](const std::wstring& pattern) {
            // A copy for each file, so that one pattern's entry does not reach the others.
            Details own = details;
            own[L"flat pattern"] = pattern;
            // For the target C:\Out\Plate.dxf the pattern "Flat1" goes to C:\Out\Flat1 -
            // Plate.dxf.
            return mbWriteOutput(goJoinPath(goFolderOf(target), pattern + L" - " + goFileNameOf(target)), own);
        };
        // all_of stops at the first file that fails; those written before it stay on the disk.
        return glAnswer(exported,
                        singleFile ? mbWriteOutput(target, details) : std::ranges::all_of(patterns, writeOne));
    });
}

STDMETHODIMP Document::GetComponents(VARIANT_BOOL, VARIANT* components) noexcept
{
    return glCall([&] {
        mvRequire({qvDocAssembly});
        std::vector<Variant> list;
        for (const std::wstring& path : moText.moAll(L"reference"))
            list.emplace_back(goMakeComponent(path, false).mpGet());
        for (const std::wstring& path : moVirtualComponentPaths())
            list.emplace_back(goMakeComponent(path, true).mpGet());
        // An assembly without components answers an empty Variant, not a list of length zero.
        return glAnswer(components, list.empty() ? Variant() : goMakeList(list));
    });
}

STDMETHODIMP Document::GetSheetNames(VARIANT* names) noexcept
{
    return glCall([&] {
        mvRequire({qvDocDrawing});
        return glAnswer(names, goMakeList(moItemNames()));
    });
}

STDMETHODIMP Document::GetSheet(BSTR name, ISheet** sheet) noexcept
{
    return glCall([&] { return glAnswer(sheet, moFindSheet(goText(name))); });
}

STDMETHODIMP Document::GetCurrentSheet(ISheet** sheet) noexcept
{
    return glCall([&] { return glAnswer(sheet, moFindSheet(moActiveItem)); });
}

STDMETHODIMP Document::ActivateSheet(BSTR name, VARIANT_BOOL* activated) noexcept
{
    return glCall([&] {
        mvRequire({qvDocDrawing});
        return glAnswer(activated, mbActivate(goText(name)));
    });
}

void Document::mvRequire(std::initializer_list<long> types) const
{
    // A caller may still hold a pointer after the close. The list tells, and this test comes
    // first, so a closed document answers as disconnected whatever its type.
    if (std::count(moSession.moDocuments.begin(), moSession.moDocuments.end(), this) == 0)
        gvRaise(RPC_E_DISCONNECTED);
    if (std::ranges::count(types, miType) == 0)
        gvRaise(DISP_E_MEMBERNOTFOUND);
}

std::vector<std::wstring> Document::moItemNames() const
{
    if (miType != qvDocDrawing)
        return moText.moAll(L"configuration");

    std::vector<std::wstring> names;
    // A sheet's entry holds more than its name: "Sheet1; 8; 0.42; 0.297" gives "Sheet1".
    for (const std::wstring& line : moText.moAll(L"sheet"))
        names.push_back(KeyedText::mzFields(line, 2).front());
    return names;
}

bool Document::mbActivate(const std::wstring& name)
{
    const bool known = std::ranges::count(moItemNames(), name) > 0;
    // An unknown name leaves the current item active and only the answer tells.
    moActiveItem = known ? name : moActiveItem;
    return known;
}

ComPtr<ISheet> Document::moFindSheet(const std::wstring& name) const
{
    mvRequire({qvDocDrawing});
    for (const std::wstring& line : moText.moAll(L"sheet"))
    {
        // The view items are those of the whole drawing, handed over with whichever sheet is
        // found.
        if (KeyedText::mzFields(line, 2).front() == name)
            return goMakeSheet(line, moText.moAll(L"view item"));
    }
    return nullptr;
}

// A printer is a folder in which its jobs pile up. Empty when there is no such printer.
std::wstring Document::mzSpoolFolder(const std::wstring& printer)
{
    const std::wstring folder = goJoinPath(Scenario::mzGet().moGetHome(), LR"(Printers\)" + printer);
    // An empty name must be ruled out on its own, as the path would then be the Printers folder
    // itself, which may well exist.
    return !printer.empty() && GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES ? folder
                                                                                             : std::wstring();
}

void Document::mvAnnounceSave(const std::wstring& path) const
{
    // The general event comes first, then the one for the document's type, both with the same
    // path.
    mpEvents->mvFire(qvDoc_Saving, path);
    mpEvents->mvFire(miType == qvDocDrawing    ? qvDrawing_Exporting
                     : miType == qvDocAssembly ? qvAssembly_Exporting
                                               : qvPart_Exporting,
                     path);
}

bool Document::mbWriteOutput(const std::wstring& path, const Details& details) const
{
    KeyedText output;
    output.mvAdd(L"source", moPath);
    output.mvAdd(miType == qvDocDrawing ? L"sheet" : L"configuration", moActiveItem);
    for (const auto& [name, value] : details)
        output.mvAdd(name, value);
    moSession.mvDescribePreferences(output);
    // glCall turns a failed write into an HRESULT, so the caller gets false and no exception.
    return SUCCEEDED(glCall([&] { gvWriteFile(path, output.moBytes()); }, path, "WriteOutput"));
}
} // namespace cad
