#include "lists/IconCache.h"

#include "framework/ComObject.h"
#include "lists/CIcon.h"
#include "lists/FileTypeIcons.h"
#include "util/Path.h"
#include "util/Text.h"

#include <boost/make_shared.hpp>

#include <shlobj.h>

#include <mutex>

namespace
{
using enum e_ledraImageUseType;

struct WorkflowIcon
{
    WfIconID miId;
    const wchar_t* mpName;
};

constexpr WorkflowIcon oShared{124, L"PNG_OVERLAY_SHARED"};
constexpr WorkflowIcon oLink{130, L"PNG_LINK"};
constexpr WorkflowIcon oIgnoreState{314, L"PNG_IGNORE_PREV_STATE_PARAM"};
constexpr WorkflowIcon oLinkArrow{986, L"PNG_OVERLAY_LNK_ARROW"};
constexpr WorkflowIcon oUnknownType{851, L"PNG_UNKNOWN"};

constexpr WorkflowIcon oOverlays[] = {oShared, oLink, oIgnoreState, oLinkArrow};
constexpr WorkflowIcon oStandardIcons[] = {
    {127, L"PNG_UNKNOWN"},
    {121, L"PNG_FOLDER_VAULT"},
    {126, L"PNG_FOLDER_VAULT"},
    {122, L"PNG_FOLDER_GRAY"},
    {123, L"PNG_OPEN_FOLDER_GRAY"},
    {125, L"PNG_FOLDER_OFFLINE"},
    {120, L"PNG_OPEN_OFFLINE"},
    oShared,
    {128, L"PNG_COMPUTER"},
    oLink,
    oLinkArrow,
    {131, L"PNG_WORKFLOW"},
    oIgnoreState,
};

constexpr wchar_t oShortcutExtension[] = L"lnk";

int giKnownVariant(int variant)
{
    return variant >= 0 && variant <= std::ssize(oOverlays) ? variant : 3;
}

int giScreenColourDepth()
{
    const HDC device = CreateCompatibleDC(nullptr);
    const int depth = GetDeviceCaps(device, BITSPIXEL);
    DeleteDC(device);
    return depth == 0 ? 4 : depth;
}

std::wstring goLowerCase(std::wstring text)
{
    CharLowerW(text.data());
    return text;
}
} // namespace

IconCache::~IconCache()
{
    const auto giveBack = [this](const IconTable& table) {
        for (const auto& [key, icon] : table)
        {
            for (const auto& [pixels, images] : moImageLists)
            {
                for (const int index : icon->moVariants)
                    images->mvFree(icon->mbNotOwned ? -1 : index);
            }
        }
    };
    glGuard([&] {
        giveBack(moTypes);
        giveBack(moAllExtensions);
        for (const auto& [view, table] : moViews)
            giveBack(table);
    });
}

int IconCache::miGetWorkflowIconIndex(WfIconID id, int variant, const wchar_t* pngName, e_ledraImageUseType use)
{
    const std::scoped_lock guard(moLock);
    if (!mbLoadGlyphbank())
        return -1;

    if (!std::exchange(mbStandardIconsLoaded, true))
    {
        for (const WorkflowIcon& standard : oStandardIcons)
            miLoadWorkflowIcon(standard.miId, standard.mpName, SmallList);
    }
    if (!moWorkflowIcons.contains(id) && miLoadWorkflowIcon(id, pngName, use) < 0)
        return -1;
    return miGetVariant(*moWorkflowIcons[id], variant);
}

int IconCache::miLoadWorkflowIcon(WfIconID id, const wchar_t* pngName, e_ledraImageUseType use)
{
    const int index = miNewLogicalIndex(0);
    if (pngName)
    {
        const UniqueIcon icon = ghGlyphbankPNGIcon(pngName, use);
        const UniqueIcon large = ghGlyphbankPNGIcon(pngName, LargeList);
        if (!icon || !large)
            return -1;
        mbAddToImageLists(index, large.get(), mzPixelsOf(LargeList));
        if (!mbAddToImageLists(index, icon.get(), mzPixelsOf(use)))
            return -1;
    }
    else if (!mbLoadIconById(id, mzPixelsOf(SmallList), index) ||
             !mbLoadIconById(id, mzPixelsOf(LargeList), index))
        return -1;

    const auto& icon = moWorkflowIcons[id] = goCreate<IconData>();
    icon->moVariants[0] = index;
    icon->mbNotOwned = true;
    return index;
}

bool IconCache::mbLoadIconById(WfIconID id, int pixels, int index)
{
    const UniqueIcon icon =
        gbIsPngIconId(id)
            ? ghGlyphbankIcon(id)
            : UniqueIcon(static_cast<HICON>(LoadImageW(mhLibrary.get(), MAKEINTRESOURCEW(id), IMAGE_ICON,
                                                       pixels, pixels, LR_DEFAULTCOLOR)));
    return mbAddToImageLists(index, icon.get(), pixels);
}

int IconCache::miGetUnknownIconIndex(int variant)
{
    return miGetWorkflowIconIndex(oUnknownType.miId, variant, oUnknownType.mpName, SmallList);
}

int IconCache::miGetFileIconIndex(const std::wstring& path)
{
    const std::scoped_lock guard(moLock);
    const std::wstring key = goLowerCase(path);
    const std::wstring extension = goExtensionOf(key);
    if (extension.empty())
        return miGetUnknownIconIndex(0);

    if (extension != oShortcutExtension && moTypes.contains(extension))
        return moTypes[extension]->moVariants[0];
    if (moViews[0].contains(key))
        return moViews[0][key]->moVariants[0];
    return miGetExtensionIconIndex(extension, key, 0, 0);
}

int IconCache::miGetExtensionIconIndex(const std::wstring& extension, const std::wstring& path, int variant,
                                       ViewID view, std::wstring* typeName)
{
    const std::scoped_lock guard(moLock);
    if (const int shared = miFindExtensionIcon(path, variant, view, typeName); shared >= 0)
        return shared;

    FileTypeIcons found;
    const IconSource source = giGetFileTypeIcons(path, found);
    const auto icon = goCreate<IconData>();
    icon->moTypeName = found.moTypeName;
    icon->mbHasClass = found.mbHasClass;
    if (typeName)
        *typeName = found.moTypeName;

    const bool perFile =
        gbEqualNoCase(extension, oShortcutExtension) || (found.miFlags & (GIL_PERINSTANCE | GIL_DONTCACHE));
    (perFile ? moViews[view][path] : moTypes[extension]) = icon;
    moAllExtensions.emplace(extension, icon);

    if (source == IconSource::None)
    {
        for (int each = 0; each < std::ssize(icon->moVariants); ++each)
            icon->moVariants[each] = miGetUnknownIconIndex(each);
        icon->mbNotOwned = true;
        return icon->moVariants[giKnownVariant(variant)];
    }

    const int index = miNewLogicalIndex(found.miFlags);
    if (!mbAddToImageLists(index, (found.mhLarge ? found.mhLarge : found.mhSmall).get(),
                           mzPixelsOf(LargeList)) ||
        !mbAddToImageLists(index, (found.mhSmall ? found.mhSmall : found.mhLarge).get(), mzPixelsOf(SmallList)))
        return -1;
    icon->moVariants[0] = index;
    return miGetVariant(*icon, variant);
}

// Shares what another view has for the file.
int IconCache::miFindExtensionIcon(const std::wstring& path, int variant, ViewID view, std::wstring* typeName)
{
    const auto other = std::ranges::find_if(
        moViews, [&](const auto& entry) { return entry.first != view && entry.second.contains(path); });
    if (other == moViews.end())
        return -1;

    const RefPtr<IconData> icon = other->second[path];
    moViews[view][path] = icon;
    if (typeName)
        *typeName = icon->moTypeName;
    return miGetVariant(*icon, variant);
}

int IconCache::miGetVariant(IconData& icon, int variant)
{
    variant = giKnownVariant(variant);
    const int base = icon.moVariants[0];
    if (base < 0 || icon.moVariants[variant] >= 0)
        return icon.moVariants[variant];
    return miAddOverlayVariant(variant, icon, moAttributes[base]);
}

int IconCache::miAddOverlayVariant(int variant, IconData& icon, UINT attribute)
{
    const WorkflowIcon& mark = oOverlays[variant - 1];
    const int overlay = miGetWorkflowIconIndex(mark.miId, 0, mark.mpName, SmallList);
    if (overlay < 0)
        return -1;

    const int index = miNewLogicalIndex(attribute);
    for (const auto& [pixels, images] : moImageLists)
    {
        if (!images->mbPut(index,
                           CIcon(*images, images->miSlotOf(icon.moVariants[0]), images->miSlotOf(overlay))))
            return -1;
    }
    return icon.moVariants[variant] = index;
}

bool IconCache::mbAddToImageLists(int index, HICON icon, int pixels)
{
    const auto images = moGetImageList(pixels);
    return images && images->mbPut(index, icon);
}

int IconCache::miNewLogicalIndex(UINT attribute)
{
    moAttributes.push_back(attribute);
    return static_cast<int>(moAttributes.size()) - 1;
}

boost::shared_ptr<IconImageList> IconCache::moGetImageList(int pixels)
{
    const std::scoped_lock guard(moLock);
    if (const auto known = moImageLists.find(pixels); known != moImageLists.end())
        return known->second->shared_from_this();

    if (miColourDepth == 0)
        miColourDepth = giScreenColourDepth();
    const auto images = boost::make_shared<IconImageList>();
    if (!images->mbCreate({pixels, pixels}, ILC_MASK | (miColourDepth < 8 ? ILC_COLOR4 : ILC_COLOR32), 0, 10))
        return nullptr;
    return moImageLists[pixels] = images;
}

int IconCache::mzPixelsOf(e_ledraImageUseType use)
{
    return CDPIHelper::getInstance().getDesiredBitmapImageSz(use);
}
