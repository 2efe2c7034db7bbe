#include "print/CFilesDlg.h"

#include "setup/CScriptPageDlg.h"
#include "util/Path.h"
#include "util/Text.h"

namespace
{
const std::vector<std::pair<int, int>> oAutoSelectButtons = {{IDC_SELECT_NONE, AutoSelect::Nothing},
                                                             {IDC_SELECT_DRAWINGS, AutoSelect::Drawings},
                                                             {IDC_SELECT_MODELS, AutoSelect::Models},
                                                             {IDC_SELECT_ALL, AutoSelect::Everything}};
const std::vector<std::pair<int, int>> oVersionButtons = {{IDC_VERSIONS_AS_BUILT, ReferenceVersions::AsBuilt},
                                                          {IDC_VERSIONS_LATEST, ReferenceVersions::Latest},
                                                          {IDC_VERSIONS_ASK, ReferenceVersions::Ask}};
} // namespace

CFilesDlg::CFilesDlg(KovVaultEx* vault, KovTaskProperties* task)
    : TaskPage(IDD_PRINT_FILES, L"FilesDlg"), mpVault(vault), mpTask(task)
{
    for (const auto& [id, value] : oAutoSelectButtons)
        mvOnClick(id, [this, value = value] { miAutoSelect = value; });
    for (const auto& [id, value] : oVersionButtons)
        mvOnClick(id, [this, value = value] { miReferenceVersions = value; });
    mvOnClick(IDC_PRINT_LOG_BROWSE, [this] { mvOnBrowse(); });
    mvOnClick(IDC_PRINT_SCRIPT, [this] { CScriptPageDlg::mzEditScript(mpTask, *this); });
}

std::wstring CFilesDlg::mzRelativeFolder(const std::wstring& root, const std::wstring& folder)
{
    const std::wstring base = goWithoutTrailingBackslashes(root);
    std::wstring relative = folder.size() > base.size() ? folder.substr(base.size()) : L"";
    if (!relative.empty() && relative.back() != L'\\')
        relative += L'\\';
    return relative.empty() ? L"\\" : relative;
}

void CFilesDlg::OnInitDialog()
{
    TaskPage::OnInitDialog();
    moErrorLogFolder = goDefaultErrorLogFolder(mpTask);
}

void CFilesDlg::mvExchangeData(const DataExchange& exchange)
{
    exchange.mvCheck(IDC_SHOW_PRINT_DIALOG, mbShowPrintDialog);
    exchange.mvRadio(oAutoSelectButtons, miAutoSelect);
    exchange.mvRadio(oVersionButtons, miReferenceVersions);
    exchange.mvText(IDC_PRINT_LOG_FOLDER, moErrorLogFolder);
    if (exchange.mbIsReading())
        DataExchange::mzRefuseControlCharacters(IDC_PRINT_LOG_FOLDER, moErrorLogFolder, L"error log folder");
}

void CFilesDlg::mvLoad(IUnknown* task)
{
    mvRequireWindow();
    gvLoadFields(task, moFields());
    mvWriteControls();
}

void CFilesDlg::mvSave(IUnknown* task)
{
    gvStoreFields(task, moFields());
}

// Without a folder of its own a task keeps the one that the page was opened with.
std::vector<TaskField> CFilesDlg::moFields()
{
    return {{TaskVariable::ShowPrintDialog, &mbShowPrintDialog, true},
            {TaskVariable::AutoSelectReferences, &miAutoSelect, AutoSelect::Drawings},
            {TaskVariable::ReferenceVersions, &miReferenceVersions, ReferenceVersions::Ask},
            {TaskVariable::ErrorLogPath, &moErrorLogFolder}};
}

// Only the folder changes; the other controls keep what the user has done to them.
void CFilesDlg::mvOnBrowse()
{
    const _bstr_t title = goBstr(goLocalText(6, L"Please select a folder:"));
    const auto folder = goGet(mpVault, &KovVaultEx::mlChooseFolder, HandleToLong(mhWindow), title);
    if (!folder)
        return;
    const std::wstring root = goGet(mpVault, &KovVaultEx::mlGetRootPath);
    const std::wstring path = goGet(folder, &KovFolder::mlGetLocalPath);
    moItem(IDC_PRINT_LOG_FOLDER).mvSetText(mzRelativeFolder(root, path));
}
