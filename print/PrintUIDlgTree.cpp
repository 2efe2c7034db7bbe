// The prompt's tree: the listing of the command's files, and what the tree-list control is shown of it.
#include "print/PrintUIDlg.h"

#include "print/PrintTaskValues.h"
#include "print/PrintUIPos.h"
#include "print/WindowsVersion.h"
#include "vault/ErrorText.h"
#include "vault/TaskVariable.h"
#include "vault/VaultAccess.h"

#include <vector>

namespace
{
// A single text names the columns, a line feed ahead of each name, the first included.
constexpr wchar_t oColumns[] = L"\n#KovCol_Name\n#KovCol_Path\n#KovCol_Configuration\n#KovCol_ParentFileID"
                               L"\n#KovCol_ParentFileConfiguration\n#KovCol_KovListRetFileFlag"
                               L"\n#KovCol_AttachedVersion";
constexpr long iLatestListing =
    ListingOption::Configurations | ListingOption::References | ListingOption::Drawings;
// The as-built listing differs from the latest one by this single extra flag.
constexpr long iAsBuiltListing = iLatestListing | ListingOption::AsBuilt;

// What of the whole lies outside the hole, in up to four rectangles.
std::vector<RECT> goOutside(const RECT& whole, const RECT& hole)
{
    // With a whole of 0,0 to 100,100 and a hole of 20,30 to 60,50, the pieces are the full-width
    // bands above 30 and below 50, then 0 to 20 and 60 to 100 between them. They never overlap.
    RECT cut{};
    // An empty hole, or one that lies elsewhere, cuts nothing, so the whole comes back as the only
    // piece.
    if (!IntersectRect(&cut, &whole, &hole))
        return {whole};
    std::vector<RECT> pieces = {
        {whole.left, whole.top, whole.right, cut.top},
        {whole.left, cut.bottom, whole.right, whole.bottom},
        {whole.left, cut.top, cut.left, cut.bottom},
        {cut.right, cut.top, whole.right, cut.bottom},
    };
    // Where the hole reaches an edge of the whole, the piece on that side has no width or height
    // and is dropped.
    std::erase_if(pieces, [](const RECT& piece) { return IsRectEmpty(&piece) != FALSE; });
    return pieces;
}
} // namespace

bool gbGetLocalWriteTime(const std::wstring& path, DATE& time)
{
    // The time comes from the directory entry, so the file itself is never opened and may be in
    // use elsewhere.
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);

    FILETIME local{};
    SYSTEMTIME calendar{};
    // The chain stops at the first conversion that fails, so the time is only to be used when this
    // returns true.
    return FileTimeToLocalFileTime(&found.ftLastWriteTime, &local) && FileTimeToSystemTime(&local, &calendar) &&
           SystemTimeToVariantTime(&calendar, &time);
}

HRESULT PrintUIDlg::mlBuildFileTree(IUnknown** position)
{
    if (!position)
        return E_INVALIDARG;
    ComPtr<KovBatchListing> listing;
    SafeArr<ListingColumnRecord> columns;
    SafeArr<ListingRowRecord> rows;
    // mlListFiles has already told the user of the failure, so it is only passed on here.
    if (const HRESULT listed = mlListFiles(listing, columns, rows); FAILED(listed))
        return listed;

    return glGuard([&] {
        moSelection.miAutoSelect = miInt(TaskVariable::AutoSelectReferences, 1);
        moTree.mvBuild(columns, rows, moSelection);
        *position = ComPtr<IUnknown>(goCreate<PrintUIPos>(moTree.moRoots())).mpDetach();
        mvUpdateTotal();
    });
}

// The command's files by path, with the time of their local copies, and its folders by id.
HRESULT PrintUIDlg::mlListFiles(ComPtr<KovBatchListing>& listing, SafeArr<ListingColumnRecord>& columns,
                                SafeArr<ListingRowRecord>& rows)
{
    const HRESULT result = glGuard([&] {
        // Each listing starts from empty sets, or a refresh would keep ids of an earlier run and
        // mvBuild would see them as selected.
        moSelection.moFileIDs.clear();
        moSelection.moFolderIDs.clear();
        listing = goCreateUtility<KovBatchListing>(goQuery<KovVaultEx>(moCmd.mpVault), KovUtility::Listing);
        for (const SelectedFileRecord& entry : SafeArr<SelectedFileRecord>(*mpFiles, ArrayUse::Borrow))
        {
            if (entry.miKind == SelectionKind::File)
            {
                moSelection.moFileIDs.insert(entry.miID);
                DATE time = 0;
                // A file without a readable local copy is still listed, with 0 for its time.
                if (!gbGetLocalWriteTime(goText(entry.moPath), time))
                    time = 0;
                glCheck(listing->mlAddFile(Variant(goText(entry.moPath)), time, 0, goBstr(L""), 1));
            }
            else if (entry.miKind == SelectionKind::Folder)
            {
                moSelection.moFolderIDs.insert(entry.miID);
                glCheck(listing->mlAddFolder(Variant(entry.miID), -1, 1));
            }
        }
        // Anything but a checked "latest" button asks for the as-built listing.
        const long options = mbIsChecked(IDC_LATEST_REFERENCES) ? iLatestListing : iAsBuiltListing;
        glCheck(listing->mlRun(goBstr(oColumns), options, columns.moOut()));
        glCheck(listing->mlGetRows(rows.moOut()));
    });
    // Successes are kept too, so a good listing clears the failure that mvRefreshTree compares
    // with.
    if (FAILED(miListingResult = result))
    {
        const std::wstring text =
            L"Failed to read information about selected files.\n" + goText(gvGetErrorText(result));
        MessageBoxW(mhWindow, text.c_str(), nullptr, MB_OK);
    }
    return result;
}

// The control asks for the tree anew, and the files it showed before keep their check boxes.
void PrintUIDlg::mvRefreshTree()
{
    if (!mpTree)
        return;
    const HRESULT result = mpTree->mlRefresh();
    // A failure with the listing's own code was already shown by mlListFiles; a second message
    // would repeat it.
    if (FAILED(result) && result != miListingResult)
        miMessageBox(goText(gvGetErrorText(result)), MB_OK);
}

void PrintUIDlg::mvShowTab(int tab) const
{
    const bool files = tab == 0;
    moTreeWindow.mvShow(files);
    if (moMargins)
        moMargins.mvShow(!files);
    SetFocus(files ? moTreeWindow : Window(moMargins));
}

// The tab control's area is left to the windows on it, so that they do not flicker.
bool PrintUIDlg::OnEraseBackground(HDC device) const
{
    const Window tabs = moItem(IDC_PROMPT_TABS);
    if (!IsWindowVisible(tabs))
        return false;

    const OSVERSIONINFOW version = goWindowsVersion();
    const bool vista = version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion == 6;
    // On version 6 the whole tab control is left out of the background, on others only the page
    // now shown on it.
    const Window spared = vista ? tabs : moTreeWindow.mbIsShown() ? moTreeWindow : Window(moMargins);
    RECT area{};
    GetWindowRect(spared, &area);
    // The rectangle is passed as its two corner points, from screen to dialog coordinates, which
    // the clipping below works in.
    MapWindowPoints(nullptr, mhWindow, reinterpret_cast<POINT*>(&area), 2);

    // The version controls reach into the tab control, which leaves what lies below them to this background.
    RECT versions{};
    for (const int id : {IDC_REFERENCES_LABEL, IDC_AS_BUILT_REFERENCES, IDC_LATEST_REFERENCES})
    {
        const RECT bounds = moItem(id).moGetBounds();
        // The union starts empty and hidden controls add nothing. With none of them shown it stays
        // empty, and goOutside spares the full area.
        if (moItem(id).mbIsShown())
            UnionRect(&versions, &versions, &bounds);
    }
    // Nothing is painted here: the pieces are taken out of the device's clip region, which stays
    // that way for whoever fills the background afterwards.
    for (const RECT& piece : goOutside(area, versions))
        ExcludeClipRect(device, piece.left, piece.top, piece.right, piece.bottom);
    return false;
}
