// The small objects that a document hands out, and the settings that a macro fills in for an operation.
#pragma once

#include "sdk/Qorvapp.h"
#include "standins/cad/EventSource.h"
#include "standins/cad/Session.h"

namespace cad
{
[[nodiscard]] ComPtr<IConfigurationManager> goMakeConfigurationManager(std::wstring active);
// The manager made from an empty list answers a null folder.
[[nodiscard]] ComPtr<IFeatureManager> goMakeFeatureManager(std::vector<std::wstring> flatPatterns);
[[nodiscard]] ComPtr<IAssemblyComponent> goMakeComponent(std::wstring path, bool isVirtual);

// From a document's lines "sheet = name; paper size; width; height" and "view item = source name; shown name".
[[nodiscard]] ComPtr<ISheet> goMakeSheet(const std::wstring& line, std::vector<std::wstring> viewItems);

// A document's only view: GetNextView gives null, which ends a caller's walk through the views.
// Printing is announced through its connection point, not through the document's.
class ModelView final : public EventSource<IModelView>
{
public:
    ModelView() : EventSource(DIID_DModelViewEvents) {}

    STDMETHODIMP GetNextView(IModelView** view) noexcept override { return glGive(view, nullptr); }
};

// Keeps what is put into its properties as text, which ends up in the file that the operation writes.
template <class Dual>
class Settings : public DispatchObject<Dual>
{
public:
    // Holds only what was put, and a second put replaces the first. Operations copy this map and
    // add their own entries, so the names used here must not clash with theirs, such as "save
    // options", "pages" or "copies".
    std::map<std::wstring, std::wstring> moValues;

protected:
    // The default argument is evaluated where mlKeep is called, so call holds the name of the
    // property method, such as put_ReadOnly. A helper between the two would put its own name
    // there.
    HRESULT mlKeep(const wchar_t* name, const Variant& value,
                   std::string_view call = __builtin_FUNCTION()) noexcept
    {
        return glCall([&] { moValues[name] = value.moAsText(); }, {}, call);
    }

    // Here type is the element type that the list is read as, not the type of the whole variant.
    HRESULT mlKeepList(const wchar_t* name, const VARIANT& list, VARTYPE type,
                       std::string_view call = __builtin_FUNCTION()) noexcept
    {
        return glCall([&] { moValues[name] = goDescribeList(list, type); }, {}, call);
    }
};

// Raises for an object of another class.
template <class Class>
[[nodiscard]] Class& goOwnObject(IDispatch* object)
{
    // The cast also gives null for a null pointer, so a missing object raises the same type
    // mismatch. The result is only borrowed: the caller's reference must outlast its use.
    auto* own = dynamic_cast<Class*>(object);
    if (!own)
        gvRaise(DISP_E_TYPEMISMATCH);
    return *own;
}

// Carries the wishes for opening a document one way and the error number back. Comparing with 0
// turns VARIANT_TRUE, which is -1, into a plain bool before it becomes text.
class DocumentSpecification final : public Settings<IDocumentSpecification>
{
public:
    explicit DocumentSpecification(std::wstring path) : moPath(std::move(path)) {}

    STDMETHODIMP put_DocumentType(long type) noexcept override { return mlKeep(L"type", type); }
    STDMETHODIMP put_ReadOnly(VARIANT_BOOL on) noexcept override { return mlKeep(L"read-only", on != 0); }
    STDMETHODIMP put_Silent(VARIANT_BOOL on) noexcept override { return mlKeep(L"silent", on != 0); }
    STDMETHODIMP put_ConfigurationName(BSTR name) noexcept override
    {
        return mlKeep(L"configuration", goText(name));
    }
    STDMETHODIMP put_DisplayState(BSTR name) noexcept override
    {
        return mlKeep(L"display state", goText(name));
    }
    STDMETHODIMP put_IgnoreHiddenComponents(VARIANT_BOOL on) noexcept override
    {
        return mlKeep(L"no hidden", on != 0);
    }
    STDMETHODIMP get_Error(long* error) noexcept override { return glGive(error, miError); }

    const std::wstring moPath;
    // Stays 0 until code that holds the object sets it; macros can only read it.
    long miError = 0;
};

class ExportPdfData final : public Settings<IExportPdfData>
{
public:
    // Callers may pass an array of strings or one of variants, and the elements must be read as
    // what they are. Anything but a plain string array is read as variants. The first argument has
    // no effect.
    STDMETHODIMP SetSheets(long, VARIANT names) noexcept override
    {
        return mlKeepList(L"sheets", names, names.vt == (VT_ARRAY | VT_BSTR) ? VT_BSTR : VT_VARIANT);
    }
};

// PublishTo3DPDF looks these values up by the same names, "path", "theme", "standard views" and
// "more views", so a name has to change in both places.
class Mbd3DPdfData final : public Settings<IMbd3DPdfData>
{
public:
    STDMETHODIMP put_FilePath(BSTR path) noexcept override { return mlKeep(L"path", goText(path)); }
    STDMETHODIMP put_ViewPdfAfterSaving(VARIANT_BOOL on) noexcept override
    {
        return mlKeep(L"view after", on != 0);
    }
    STDMETHODIMP put_ThemeName(BSTR path) noexcept override { return mlKeep(L"theme", goText(path)); }
    STDMETHODIMP SetStandardViews(VARIANT views) noexcept override
    {
        return mlKeepList(L"standard views", views, VT_I4);
    }
    STDMETHODIMP SetMoreViews(VARIANT names) noexcept override
    {
        return mlKeepList(L"more views", names, VT_VARIANT);
    }
    // Answers an empty variant, not an empty array, so a caller has to check the type before it
    // reads elements.
    STDMETHODIMP GetTextAndCustomProperties(VARIANT* texts) noexcept override
    {
        return glGive(texts, Variant());
    }
};

// PrintOut2 takes these values only while the document's own page setup is in use. What is put
// here stays for later print jobs.
class PageSetup final : public Settings<IPageSetup>
{
public:
    STDMETHODIMP put_PrinterPaperSize(long paper) noexcept override { return mlKeep(L"paper", paper); }
    STDMETHODIMP put_Orientation(long orientation) noexcept override
    {
        return mlKeep(L"orientation", orientation);
    }
    // Kept as a word, unlike the flags of the other settings, so readers of the output must look
    // for on or off.
    STDMETHODIMP put_ScaleToFit(VARIANT_BOOL fit) noexcept override
    {
        return mlKeep(L"fit", fit ? L"on" : L"off");
    }
    STDMETHODIMP put_Scale2(double percent) noexcept override { return mlKeep(L"scale", percent); }

    // Joins the three parts with bars, so empty parts keep their place: A, nothing and B give
    // "A||B".
    STDMETHODIMP SetHeader(BSTR left, BSTR center, BSTR right) noexcept override
    {
        return mlKeep(L"header", goText(left) + L'|' + goText(center) + L'|' + goText(right));
    }

    STDMETHODIMP SetFooter(BSTR left, BSTR center, BSTR right) noexcept override
    {
        return mlKeep(L"footer", goText(left) + L'|' + goText(center) + L'|' + goText(right));
    }
};
} // namespace cad
