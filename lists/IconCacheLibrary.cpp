// The cache's own load of the icon library, which has Windows Installer restore it when it is missing.
#include "lists/IconCache.h"

#include "framework/Module.h"
#include "util/Path.h"

#include <msi.h>

namespace
{
// As the vault's installer knows them.
constexpr wchar_t oProductCode[] = L"{360C7B75-76F5-46DA-A9EA-3948975BD43F}";
constexpr wchar_t oIconFeature[] = L"{6BFFE528-92CC-4BCF-85EC-029ADBCEF19F}";
constexpr const wchar_t* oUpgradeCodes[] = {L"{C4982412-0CAA-493A-8C8B-0CAB27131326}",
                                            L"{33282EAF-3722-4A28-BFF3-145077E82A9F}"};

bool gbRepairInstallation()
{
    constexpr DWORD mode = REINSTALLMODE_REPAIR | REINSTALLMODE_FILEOLDERVERSION;
    const UINT result = MsiReinstallFeatureW(oProductCode, oIconFeature, mode);
    if (result != ERROR_UNKNOWN_PRODUCT)
        return result == ERROR_SUCCESS;

    // Another release of the product may be installed.
    wchar_t product[39] = {};
    for (const wchar_t* upgradeCode : oUpgradeCodes)
    {
        if (MsiEnumRelatedProductsW(upgradeCode, 0, 0, product) != ERROR_NO_MORE_ITEMS)
            break;
    }
    return MsiReinstallFeatureW(product, oIconFeature, mode) == ERROR_SUCCESS;
}
} // namespace

bool IconCache::mbLoadGlyphbank()
{
    std::wstring path;
    if (mhLibrary ||
        FAILED(glGuard([&] { path = goJoinPath(goFolderOf(goGetModulePath()), goGlyphbankFile); })))
        return mhLibrary != nullptr;

    mhLibrary.reset(LoadLibraryW(path.c_str()));
    if (!mhLibrary && gbRepairInstallation())
        mhLibrary.reset(LoadLibraryW(path.c_str()));
    return mhLibrary != nullptr;
}
