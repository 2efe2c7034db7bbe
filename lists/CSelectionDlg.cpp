#include "lists/CSelectionDlg.h"

#include "lists/SystemImages.h"
#include "util/Path.h"
#include "util/Text.h"
#include "vault/VaultAccess.h"

namespace
{
constexpr long iBrowseOptions = 10;

// Each kind of file with its extensions.
constexpr std::pair<TextId, std::wstring_view> oFileTypes[] = {
    {{145, L"Qorvane Files"}, L"qvnasm qvnprt qvndrw"},
    {{146, L"Part"}, L"prt qvnprt"},
    {{147, L"Assembly"}, L"asm qvnasm"},
    {{148, L"Drawing"}, L"drw qvndrw"},
    {{149, L"DXF"}, L"dxf"},
    {{150, L"DWG"}, L"dwg"},
    {{151, L"Adobe Photoshop Files"}, L"psd"},
    {{152, L"Adobe Illustrator Files"}, L"ai"},
    {{153, L"Lib Feat Part"}, L"lfp qvnlfp"},
    {{154, L"Template"}, L"prtdot asmdot drwdot"},
    {{155, L"Parasolid"}, L"x_t x_b xmt_txt xmt_bin"},
    {{156, L"IGES"}, L"igs iges"},
    {{157, L"STEP AP203/214/242"}, L"step stp"},
    {{158, L"ACIS"}, L"sat"},
    {{159, L"VDAFS"}, L"vda"},
    {{171, L"VRML"}, L"wrl"},
    {{172, L"STL"}, L"stl"},
    {{173, L"Pellion Graphics"}, L"pgr"},
    {{174, L"ProE Part"}, L"prt prt xpr"},
    {{175, L"ProE Assembly"}, L"asm asm xas"},
    {{176, L"UGII"}, L"prt"},
    {{177, L"Inventor Part"}, L"ipt"},
    {{178, L"Inventor Assembly"}, L"iam"},
    {{179, L"Solid Edge Part"}, L"par psm"},
    {{180, L"Solid Edge Assembly"}, L"asm"},
    {{181, L"CADKEY"}, L"prt ckd"},
    {{182, L"IDF"}, L"emn brd bdf idb"},
    {{183, L"Rhino"}, L"3dm"},
    {{184, L"All files"}, L"*"},
};

std::wstring goBuildFilter()
{
    std::wstring filter;
    for (const auto& [name, extensions] : oFileTypes)
    {
        std::wstring shown = L"*." + std::wstring(extensions);
        std::wstring patterns = shown;
        giReplaceAll(shown, L" ", L";*.");
        giReplaceAll(patterns, L" ", L"; *.");
        filter += goFormat(L"%s (%s)|%s|", goLocalText(name), shown, patterns);
    }
    return filter + L'|';
}
} // namespace

CSelectionDlg::CSelectionDlg(KovVaultEx* vault, std::wstring taskName)
    : LayoutDialog(IDD_SELECTION, L"SelectionDlg"), mpVault(vault), moTaskName(std::move(taskName))
{
    mvOnClick(IDC_ADD_FILES, [this] { mvOnAddFiles(); });
    mvOnClick(IDC_ADD_FOLDER, [this] { mvOnAddFolder(); });
    mvOnClick(IDC_REMOVE, [this] { mvOnRemove(); });
    mvOnNotify(IDC_SELECTION_LIST, LVN_ITEMCHANGED, [this](auto&) { mvOnItemChanged(); });
    mvOnNotify<NMLVKEYDOWN>(IDC_SELECTION_LIST, LVN_KEYDOWN, [this](auto& key) { mvOnListKeyDown(key.wVKey); });
}

HRESULT CSelectionDlg::mlStoreSelection(SAFEARRAY** files) const noexcept
{
    return glGuard([&] {
        SafeArr<SelectedFileRecord> records(moEntries.size());
        SelectedFileRecord* record = records.begin();
        for (const auto& [key, entry] : moEntries)
        {
            record->miKind = entry.miKind;
            record->miID = entry.miID;
            record->miFolderID = entry.miFolderID;
            record->miVersion = entry.miVersion;
            record->moPath = goBstr(entry.moPath).Detach();
            ++record;
        }
        records.mvReplace(*files);
    });
}

void CSelectionDlg::OnInitDialog()
{
    LayoutDialog::OnInitDialog();
    moList().mvSetSmallImages(ghGetSystemImages());
    moVaultRoot = goWithoutTrailingBackslashes(goGet(mpVault, &IKovVault5::mlGetRootPath));
    if (!moTaskName.empty())
        mvSetText(goLocalFormat({161, L"Select Files and Folders for %s"}, moTaskName));
}

void CSelectionDlg::OnOK()
{
    if (moEntries.empty())
        miMessageBox(goLocalText(7, L"Please select at least one folder or file."), MB_OK);
    else
        LayoutDialog::OnOK();
}

void CSelectionDlg::mvOnAddFiles()
{
    ComPtr<KovPathList> paths;
    if (mpVault->mlBrowseFiles(HandleToLong(mhWindow), iBrowseOptions, goBstr(goBuildFilter()), nullptr,
                               nullptr, nullptr, goBstr(goLocalText(5, L"Select Files")),
                               paths.mpPut()) != S_OK)
        return;

    gvForEach(paths, &KovPathList::mlGetFirstPosition, &KovPathList::mlGetNextPath,
              [this](const std::wstring& path) {
                  if (const auto found = goFindVaultFile(mpVault, path))
                  {
                      const FileIdRecord ids = found->moGetIDs();
                      mvAddItem({path, SelectionKind::File, ids.miFileID, ids.miFolderID,
                                 goGet(found->mpFile, &KovFile::mlGetLatestVersion)});
                  }
              });
}

void CSelectionDlg::mvOnAddFolder()
{
    const _bstr_t title = goBstr(goLocalText(6, L"Please select a folder:"));
    if (const auto folder = goGet(mpVault, &KovVaultEx::mlChooseFolder, HandleToLong(mhWindow), title))
        mvAddItem({goGet(folder, &KovFolder::mlGetLocalPath), SelectionKind::Folder,
                   goGet(folder, &KovFolder::mlGetID), 0, 0});
}

void CSelectionDlg::mvOnRemove()
{
    for (int item = moList().miFirstSelected(); item >= 0; item = moList().miFirstSelected())
        mvRemoveItem(item);

    // The button is about to be disabled, and would take the focus with it.
    mvFocus(IDC_SELECTION_LIST);
    mvOnItemChanged();
}

void CSelectionDlg::mvOnItemChanged() const
{
    moItem(IDC_REMOVE).mvEnable(moList().miFirstSelected() >= 0);
}

void CSelectionDlg::mvOnListKeyDown(WORD key)
{
    if (key == VK_DELETE)
        mvOnRemove();
}

void CSelectionDlg::mvAddItem(const Entry& entry)
{
    std::wstring key = entry.moPath.substr(gbIsUnder(entry.moPath, moVaultRoot) ? moVaultRoot.size() : 0);
    if (key.empty())
        key = L"\\";
    if (!moEntries.emplace(key, entry).second)
        return;

    const int image = entry.miKind == SelectionKind::Folder ? giSystemImageOfFolder(entry.moPath)
                                                            : giSystemImageOfFile(goFileNameOf(entry.moPath));
    moList().miInsert(moList().miCount(), key, image);
}

void CSelectionDlg::mvRemoveItem(int item)
{
    moEntries.erase(moList().moCellText(item));
    moList().mvDelete(item);
}
