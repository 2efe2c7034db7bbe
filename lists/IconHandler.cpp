// Asking a file type's icon handler, in its wide or its ANSI form.
#include "lists/FileTypeIcons.h"

#include "framework/ComPtr.h"
#include "framework/ScopeExit.h"
#include "util/Path.h"
#include "util/Registry.h"

namespace
{
// A handler's library, loaded by hand because COM could not.
class ComDll
{
public:
    ComDll() = default;

    explicit ComDll(const std::wstring& path)
    {
        // It may need libraries that lie beside it.
        std::wstring previous(GetCurrentDirectoryW(0, nullptr), L'\0');
        GetCurrentDirectoryW(static_cast<DWORD>(previous.size()), previous.data());
        const ScopeExit restore([&] { SetCurrentDirectoryW(previous.c_str()); });
        SetCurrentDirectoryW(goFolderOf(path).c_str());
        mhModule.reset(LoadLibraryW(path.c_str()));
    }

    template <class Interface>
    bool mbCreate(REFCLSID id, ComPtr<Interface>& object) const
    {
        auto* getClassObject = gpGetExport<decltype(DllGetClassObject)>(mhModule.get(), "DllGetClassObject");
        ComPtr<IClassFactory> factory;
        return getClassObject && SUCCEEDED(getClassObject(id, IID_PPV_ARGS(factory.mpPut()))) &&
               SUCCEEDED(factory->CreateInstance(nullptr, IID_PPV_ARGS(object.mpPut())));
    }

private:
    UniqueModule mhModule;
};

template <class Interface>
bool gbCreate(REFCLSID id, ComPtr<Interface>& object)
{
    return SUCCEEDED(CoCreateInstance(id, nullptr, CLSCTX_INPROC, IID_PPV_ARGS(object.mpPut())));
}

std::wstring goWide(const wchar_t* text)
{
    return text;
}

std::wstring goWide(const char* text)
{
    return goDecode(text);
}

template <class Character, class Extractor>
IconSource geAskHandler(const ComPtr<Extractor>& handler, const std::wstring& path, FileTypeIcons& icons)
{
    Character location[MAX_PATH] = {};
    int index = 0;
    UINT flags = 0;
    glCheck(goQuery<IPersistFile>(handler)->Load(path.c_str(), STGM_READ));
    glCheck(handler->GetIconLocation(GIL_FORSHELL, location, MAX_PATH, &index, &flags));
    if (!location[0])
        return IconSource::None;

    icons.miFlags = flags;
    if (gbFileExists(path) && (flags & GIL_NOTFILENAME))
    {
        HICON large = nullptr;
        HICON small = nullptr;
        glCheck(handler->Extract(location, index, &large, &small, MAKELONG(32, 16)));
        icons.mhLarge.reset(large);
        icons.mhSmall.reset(small);
    }
    else if (gbFileExists(path))
    {
        icons.mvExtract(goWide(location), index);
        glCheck(icons.mbHasAny() ? S_OK : E_FAIL);
    }
    return flags & (GIL_PERINSTANCE | GIL_DONTCACHE) ? IconSource::File : IconSource::Type;
}
} // namespace

IconSource gbGetHandlerIcon(const std::wstring& classId, const std::wstring& path, FileTypeIcons& icons)
{
    CLSID id{};
    if (FAILED(IIDFromString(classId.c_str(), &id)))
        return IconSource::None;

    ComDll library; // outlives the handler
    ComPtr<IExtractIconW> wide;
    ComPtr<IExtractIconA> narrow;
    if (!gbCreate(id, wide) && !gbCreate(id, narrow))
    {
        library = ComDll(Registry(HKEY_CLASSES_ROOT, LR"(CLSID\)" + classId + LR"(\InProcServer32)")
                             .moStringOrEmpty(nullptr));
        if (!library.mbCreate(id, wide) && !library.mbCreate(id, narrow))
            return IconSource::None;
    }

    // A handler that fails for this file may not fail for the next.
    IconSource source = IconSource::None;
    if (FAILED(glGuard([&] {
            source = wide ? geAskHandler<wchar_t>(wide, path, icons) : geAskHandler<char>(narrow, path, icons);
        })))
        icons.miFlags = GIL_DONTCACHE;
    return source;
}
