#include "lists/IconLibrary.h"

#include "sdk/Glyphbank.h"
#include "util/SettingsLight.h"

namespace
{
// Once it is found, the library stays for the life of the process; until then each call looks for it anew.
HMODULE ghFindGlyphbank()
{
    static HMODULE library = nullptr;
    if (!library)
        library = LoadLibraryW(goGlyphbankPath().c_str());
    return library;
}

// One export, bound on its first call that finds the library.
template <class Function>
class Export
{
public:
    explicit constexpr Export(const char* name) : mpName(name) {}

    template <class... Arguments>
    auto operator()(Arguments... arguments)
    {
        if (!mpFunction)
            mpFunction = gpGetExport<Function>(ghFindGlyphbank(), mpName);
        return mpFunction ? mpFunction(arguments...) : nullptr;
    }

private:
    const char* mpName;
    Function* mpFunction = nullptr;
};

Export<decltype(ghLoadWFPNGImageAsPerDPI)> oLoadNamedImage("ghLoadWFPNGImageAsPerDPI");
Export<decltype(ghLoadWFPngImageIconAsPerDPI)> oLoadNamedIcon("ghLoadWFPngImageIconAsPerDPI");
Export<decltype(ghLoadWfIconImpl)> oLoadResource("ghLoadWfIconImpl");
Export<decltype(ghLoadWfPNGImageIconImpl)> oLoadPngIcon("ghLoadWfPNGImageIconImpl");
Export<decltype(ghLoadWfPNGImageImpl)> oLoadPngImage("ghLoadWfPNGImageImpl");
} // namespace

std::wstring goGlyphbankPath()
{
    constexpr size_t longestFolder = 129;
    std::wstring folder =
        Registry(HKEY_LOCAL_MACHINE, goProductKey, KEY_QUERY_VALUE).moStringOrEmpty(L"Location");
    if (folder.empty() || folder.size() > longestFolder)
        return goGlyphbankFile;
    return folder + (folder.ends_with(L'\\') ? L"" : L"\\") + goGlyphbankFile;
}

bool gbHasGlyphbank()
{
    return ghFindGlyphbank() != nullptr;
}

UniqueBitmap ghGlyphbankPNGImage(const wchar_t* name, e_ledraImageUseType use)
{
    return UniqueBitmap(oLoadNamedImage(name, static_cast<unsigned>(use)));
}

UniqueIcon ghGlyphbankPNGIcon(const wchar_t* name, e_ledraImageUseType use)
{
    return UniqueIcon(oLoadNamedIcon(name, static_cast<unsigned>(use)));
}

HANDLE ghGlyphbankIcon(int id, int kind, UINT flags, int width, int height)
{
    if (!gbIsPngIconId(id))
        return oLoadResource(id, kind, flags, width, height);
    if (kind == IMAGE_ICON)
        return oLoadPngIcon(id, flags, 0, 0);
    return oLoadPngImage(id, flags, 0, 0);
}

UniqueIcon ghGlyphbankIcon(int id)
{
    constexpr UINT usualFlags = 0x8000;
    return UniqueIcon(static_cast<HICON>(ghGlyphbankIcon(id, IMAGE_ICON, usualFlags, 0, 0)));
}

SIZE goSmallImageSize()
{
    return CDPIHelper::getInstance().getDesiredBitmapImageSize(e_ledraImageUseType::SmallList);
}

HICON IconsManager::mhGet(int key, const wchar_t* name)
{
    if (!moIcons.contains(key))
        moIcons.emplace(key, ghGlyphbankPNGIcon(name));
    return moIcons[key].get();
}
