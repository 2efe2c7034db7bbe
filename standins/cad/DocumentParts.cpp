/*
 * Answers a macro's questions about a document with small objects built from lines of its text.
 * The goMake functions at the end are the way in, since the classes are local to this source. Each
 * object holds its own copy of its text and makes the objects below it anew at each call: a sheet
 * makes views, a view makes items. Two calls thus give separate objects, and a name put into one
 * item does not show in the next.
 */
#include "standins/cad/DocumentParts.h"

namespace cad
{
namespace
{
using Lines = std::vector<std::wstring>;

// Makes one object for each line, in the order of the lines. The pointer from goCreate is a
// temporary, so the Variant has to hold its own reference for the object to outlive the lambda.
template <class Class>
Variant goListOf(const Lines& lines)
{
    return goMakeList(lines, [](const std::wstring& line) { return Variant(goCreate<Class>(line).mpGet()); });
}

class NamedObject final : public DispatchObject<INamedObject>
{
public:
    explicit NamedObject(std::wstring name) : moName(std::move(name)) {}

    STDMETHODIMP get_Name(BSTR* name) noexcept override { return glGive(name, moName); }

private:
    std::wstring moName;
};

// Keeps the name that was active when it was made. A caller that holds on to it does not see a
// later change of configuration.
class ConfigurationManager final : public DispatchObject<IConfigurationManager>
{
public:
    explicit ConfigurationManager(std::wstring active) : moActive(std::move(active)) {}

    STDMETHODIMP get_ActiveConfiguration(INamedObject** configuration) noexcept override
    {
        return glGive(configuration, goCreate<NamedObject>(moActive));
    }

private:
    std::wstring moActive;
};

class FlatPatternFolder final : public DispatchObject<IFlatPatternFolder>
{
public:
    explicit FlatPatternFolder(Lines names) : moNames(std::move(names)) {}

    STDMETHODIMP GetFlatPatterns(VARIANT* features) noexcept override
    {
        return glGive(features, goListOf<NamedObject>(moNames));
    }

private:
    Lines moNames;
};

// Gives no folder at all, rather than an empty one, when the document has no flat patterns, so
// callers have to test the pointer.
class FeatureManager final : public DispatchObject<IFeatureManager>
{
public:
    explicit FeatureManager(Lines flatPatterns) : moFlatPatterns(std::move(flatPatterns)) {}

    STDMETHODIMP GetFlatPatternFolder(IFlatPatternFolder** folder) noexcept override
    {
        return glGive(folder, moFlatPatterns.empty() ? nullptr : goCreate<FlatPatternFolder>(moFlatPatterns));
    }

private:
    Lines moFlatPatterns;
};

class Component final : public DispatchObject<IAssemblyComponent>
{
public:
    Component(std::wstring path, bool isVirtual) : moPath(std::move(path)), mbVirtual(isVirtual) {}

    STDMETHODIMP get_IsVirtual(VARIANT_BOOL* isVirtual) noexcept override
    {
        return glGive(isVirtual, mbVirtual);
    }
    STDMETHODIMP GetPathName(BSTR* path) noexcept override { return glGive(path, moPath); }

private:
    std::wstring moPath;
    bool mbVirtual;
};

// Splits "Bolt; Bolt-old" into the source name Bolt and the shown name Bolt-old. The methods index
// both fields unchecked and so rely on mzFields giving two, even for a shorter line.
class ViewItem final : public DispatchObject<IViewItem>
{
public:
    explicit ViewItem(const std::wstring& line) : moNames(KeyedText::mzFields(line, 2)) {}

    STDMETHODIMP get_SourceName(BSTR* name) noexcept override { return glGive(name, moNames[0]); }
    STDMETHODIMP get_ShownName(BSTR* name) noexcept override { return glGive(name, moNames[1]); }

    // Replaces the shown name in this object only; the source name and the line it came from stay
    // as they were.
    STDMETHODIMP put_ShownName(BSTR name) noexcept override
    {
        return glCall([&] { moNames[1] = goText(name); }, goText(name));
    }

private:
    Lines moNames;
};

// Holds a single item, kept as a list only so that goListOf can serve it.
class DrawingView final : public DispatchObject<IDrawingView>
{
public:
    explicit DrawingView(std::wstring item) : moItems{std::move(item)} {}

    STDMETHODIMP GetItems(VARIANT* items) noexcept override
    {
        return glGive(items, goListOf<ViewItem>(moItems));
    }

private:
    Lines moItems;
};

// Gives every "view item" line a view of its own: two lines make two views with one item each, not
// one view with two.
class Sheet final : public DispatchObject<ISheet>
{
public:
    Sheet(const std::wstring& line, Lines viewItems)
        : moFields(KeyedText::mzFields(line, 4)), moViewItems(std::move(viewItems))
    {
    }

    STDMETHODIMP get_Name(BSTR* name) noexcept override { return glGive(name, moFields[0]); }
    STDMETHODIMP GetViews(VARIANT* views) noexcept override
    {
        return glGive(views, goListOf<DrawingView>(moViewItems));
    }

    // Answers seven numbers, of which the sheet's line sets the first and the last two. "Sheet1;
    // 8; 0.42; 0.297" gives 8, 0, 1, 1, 0, 0.42, 0.297. Callers find the values by position, so
    // the order must stay.
    STDMETHODIMP GetProperties(VARIANT* values) noexcept override
    {
        // _wtof gives 0 for text that is not a number, so an empty field becomes 0 and does not
        // raise.
        const auto number = [&](size_t field) { return _wtof(moFields[field].c_str()); };
        const double properties[] = {number(1), 0, 1, 1, 0, number(2), number(3)};
        return glGive(values, goMakeList(properties));
    }

private:
    Lines moFields;
    Lines moViewItems;
};
} // namespace

ComPtr<IConfigurationManager> goMakeConfigurationManager(std::wstring active)
{
    return goCreate<ConfigurationManager>(std::move(active));
}

ComPtr<IFeatureManager> goMakeFeatureManager(std::vector<std::wstring> flatPatterns)
{
    return goCreate<FeatureManager>(std::move(flatPatterns));
}

ComPtr<IAssemblyComponent> goMakeComponent(std::wstring path, bool isVirtual)
{
    return goCreate<Component>(std::move(path), isVirtual);
}

ComPtr<ISheet> goMakeSheet(const std::wstring& line, std::vector<std::wstring> viewItems)
{
    return goCreate<Sheet>(line, std::move(viewItems));
}
} // namespace cad
