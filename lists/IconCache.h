// Turns workflow icons and file types into indexes of image lists at the two list sizes.
#pragma once

#include "lists/IconImageList.h"
#include "lists/IconLibrary.h"
#include "util/CriticalSection.h"

#include <boost/shared_ptr.hpp>

#include <array>
#include <unordered_map>

using WfIconID = int;

// Every index is logical, and -1 on failure. Variant 0 is the plain image, and 1 to 4 add an overlay: shared,
// link, ignore previous state, link arrow. Any other number counts as 3.
class IconCache
{
public:
    using ViewID = int;

    IconCache() = default;
    ~IconCache();

    // Without a name, the icon is loaded by its id.
    [[nodiscard]] int miGetWorkflowIconIndex(WfIconID id, int variant, const wchar_t* pngName,
                                             e_ledraImageUseType use);

    // What is cached for the file's type, or for the file in view 0; else a fresh lookup.
    [[nodiscard]] int miGetFileIconIndex(const std::wstring& path);

    [[nodiscard]] int miGetExtensionIconIndex(const std::wstring& extension, const std::wstring& path,
                                              int variant, ViewID view, std::wstring* typeName = nullptr);

    // Null when it cannot be made. A list may outlive the cache.
    [[nodiscard]] boost::shared_ptr<IconImageList> moGetImageList(int pixels);
    [[nodiscard]] static int mzPixelsOf(e_ledraImageUseType use);

private:
    struct IconData : RefObj
    {
        std::array<int, 5> moVariants{-1, -1, -1, -1, -1};
        std::wstring moTypeName;
        bool mbHasClass = false;
        bool mbNotOwned = false; // its slots are not given back with the cache
    };

    using IconTable = std::unordered_map<std::wstring, RefPtr<IconData>>;

    bool mbLoadGlyphbank();
    int miLoadWorkflowIcon(WfIconID id, const wchar_t* pngName, e_ledraImageUseType use);
    bool mbLoadIconById(WfIconID id, int pixels, int index);
    int miGetUnknownIconIndex(int variant);
    int miFindExtensionIcon(const std::wstring& path, int variant, ViewID view, std::wstring* typeName);
    int miGetVariant(IconData& icon, int variant);
    int miAddOverlayVariant(int variant, IconData& icon, UINT attribute);
    bool mbAddToImageLists(int index, HICON icon, int pixels);
    int miNewLogicalIndex(UINT attribute);

    std::vector<UINT> moAttributes; // the shell's flags for each logical index
    IconTable moTypes;              // by extension
    IconTable moAllExtensions;
    std::unordered_map<ViewID, IconTable> moViews; // icons of single files, by path
    std::map<int, boost::shared_ptr<IconImageList>> moImageLists;
    utility::CCriticalSection moLock;
    std::unordered_map<WfIconID, RefPtr<IconData>> moWorkflowIcons;
    UniqueModule mhLibrary;
    int miColourDepth = 0;
    bool mbStandardIconsLoaded = false;
};
