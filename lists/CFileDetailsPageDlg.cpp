#include "lists/CFileDetailsPageDlg.h"

#include "lists/IconLibrary.h"
#include "lists/SystemImages.h"
#include "util/SettingsLight.h"

#include <algorithm>

namespace
{
using enum DetailsColumn::Kind;

constexpr int iPrinterIcon = 257;

constexpr DetailsColumn oSourceFile{Name, {116, L"Source File"}, 3};
constexpr DetailsColumn oFileName{Name, {117, L"File Name"}, 3};
constexpr DetailsColumn oConfiguration{Configuration, {118, L"Configuration"}, 3};
constexpr DetailsColumn oPrinter{Printer, {119, L"Printer"}, 3};
constexpr DetailsColumn oVersion{Version, {120, L"Version"}, 1};
constexpr DetailsColumn oFoundIn{Folder, {121, L"Found in"}, 6};
constexpr DetailsColumn oOutputFile{OutputFile, {122, L"Output File"}, 8};

constexpr DetailsColumn oConverted[] = {oSourceFile, oConfiguration, oVersion, oFoundIn, oOutputFile};
constexpr DetailsColumn oPrinted[] = {oFileName, oConfiguration, oPrinter, oVersion, oFoundIn};
constexpr DetailsColumn oSelected[] = {oFileName, oVersion, oFoundIn};

std::wstring goWidthsValueName(TaskType type)
{
    const std::map<TaskType, const wchar_t*> names = {
        {TaskType::Convert, L"Conv"}, {TaskType::Print, L"Print"}, {TaskType::Script, L"General"}};
    return goFormat(L"Col_%s", names.contains(type) ? names.at(type) : L"NA");
}
} // namespace

CFileDetailsPageDlg::CFileDetailsPageDlg(KovVaultEx* vault, IKovTaskInstance* instance, TaskType type,
                                         bool finished)
    : LayoutDialog(IDD_DETAILS, nullptr), mpInstance(instance), mpVault(vault), meTaskType(type),
      mbFinished(finished)
{
    mvBeforeOthers(WM_DESTROY, [this](const Message&) { OnDestroy(); });
}

void CFileDetailsPageDlg::OnInitDialog()
{
    LayoutDialog::OnInitDialog();
    moList.mvAttach(moItem(IDC_DETAILS_LIST));
    moList.moView().mvAddStyles(LVS_EX_SUBITEMIMAGES | LVS_EX_FULLROWSELECT);
    moList.moView().mvSetSmallImages(ghGetSystemImages());
    mvFindImages();
    mvAnchor({IDC_DETAILS_LIST}, StrWnd::AllSides);

    mvInsertColumns();
    mvFillList();
    moLayout().mvFlushWindowSize(false);
    mvColumnWidths(false);
}

// A page that failed to open has no widths worth keeping.
void CFileDetailsPageDlg::OnDestroy() const
{
    if (moList.moView().miColumnCount() > 0)
        mvColumnWidths(true);
}

std::span<const DetailsColumn> CFileDetailsPageDlg::moColumns() const
{
    if (mbFinished && meTaskType == TaskType::Convert)
        return oConverted;
    if (mbFinished && meTaskType == TaskType::Print)
        return oPrinted;
    return oSelected;
}

void CFileDetailsPageDlg::mvInsertColumns() const
{
    const int tenth = giWidth(moList.moGetBounds()) / 10;
    for (const DetailsColumn& column : moColumns())
        moList.moView().mvAddColumn(goLocalText(column.moTitle), column.miTenths * tenth);
}

// Rows are painted often, and a library that is missing is not looked for at every paint.
void CFileDetailsPageDlg::mvFindImages()
{
    if (!gbHasGlyphbank())
        return;
    moImages.miPrinter = giSystemImageOfIcon(iPrinterIcon);
    moImages.miVaultFolder = giSystemImageOfPng(L"PNG_FOLDER_VAULT");
}

// A list that cannot be read leaves the page empty. The last file comes first. The list view asks a row for its
// texts and images only as it shows it, so a long list costs no more to open than its reading.
void CFileDetailsPageDlg::mvFillList()
{
    KovManager vault;
    std::vector<KovManager::File> files;
    static_cast<void>(vault.mlInit(mpVault, TaskType::Unknown, false));
    if (FAILED(KovManager::mlReadFileLists(mpInstance, files, mbFinished)) ||
        FAILED(vault.mlQueryFileVersions(files)))
        return;

    std::reverse(files.begin(), files.end());
    for (KovManager::File& file : files)
        mvAddRow(std::move(file));
    moList.mvUpdateItemCount();
}

void CFileDetailsPageDlg::mvAddRow(KovManager::File file)
{
    moList.mvAddItem(RefPtr<FileDetailsRow>(new FileDetailsRow(std::move(file), moColumns(), moImages)));
}

void CFileDetailsPageDlg::mvColumnWidths(bool save) const
{
    const ListView view = moList.moView();
    const std::wstring name = goWidthsValueName(meTaskType);
    Lst<Str> widths;
    if (save)
    {
        for (int column = 0; column < view.miColumnCount(); ++column)
            widths.AddTail(Str(std::to_wstring(view.miColumnWidth(column))));
        goUserSettings().WriteStringList(name.c_str(), widths);
        return;
    }

    goUserSettings().ReadStringList(name.c_str(), widths);
    for (int column = 0; column < view.miColumnCount() && !widths.empty(); ++column, widths.pop_front())
        view.mvSetColumnWidth(column, LOWORD(giLeadingNumber(widths.front().moGet())));
}
