#include "print/CPrinterDlg.h"

#include "lists/IconLibrary.h"

#include <winspool.h>

namespace
{
const std::vector<std::pair<int, int>> oSelectionButtons = {
    {IDC_PRINTER_FIXED, CPrinterDlg::FixedPrinter},
    {IDC_PRINTER_ASK, CPrinterDlg::UserChoosesPrinter},
    {IDC_PRINTER_BY_PAPER, CPrinterDlg::PrinterByPaper}};

constexpr int iPaperColumnShare = 5; // the paper column takes one fifth

// The printers of this computer and its connections, in the spooler's order. None when it fails.
std::vector<std::wstring> goListPrinters()
{
    constexpr DWORD where = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    DWORD size = 0;
    DWORD count = 0;
    EnumPrintersW(where, nullptr, 4, nullptr, 0, &size, &count);
    std::vector<BYTE> buffer(size);
    if (size == 0 || !EnumPrintersW(where, nullptr, 4, buffer.data(), size, &size, &count))
        return {};

    const auto* printers = reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data());
    std::vector<std::wstring> names;
    for (DWORD index = 0; index < count; ++index)
        names.emplace_back(printers[index].pPrinterName);
    return names;
}
} // namespace

CPrinterDlg::CPrinterDlg() : TaskPage(IDD_PRINTER, L"PrinterDlg")
{
    for (const auto& [id, type] : oSelectionButtons)
    {
        // The buttons lie in groups of their own, with the controls that each of them governs.
        mvOnClick(id, [this, id = id, type = type] {
            CheckRadioButton(mhWindow, IDC_PRINTER_FIXED, IDC_PRINTER_BY_PAPER, id);
            miSelectionType = type;
            mvEnableControls();
        });
    }
}

bool CPrinterDlg::mbEditPrinter(PaperSizeRow& row, int index)
{
    if (moEditor.mbIsEditing())
        moEditor.mvCommit();
    const RECT cell = moPaperList.moView().moCellRect(index, PaperSizeRow::PrinterColumn);
    return moEditor.mbBeginEdit(&row, cell, moPaperList, IDC_PAPER_PRINTER_EDIT, true, true, true);
}

// Clicks where the printer of that row is shown, so that the list starts the edit as for the user.
void CPrinterDlg::mvEditPrinterOfRow(int index) const
{
    SetFocus(moPaperList);
    if (index < 0 || index >= moPaperList.moView().miCount())
        return;
    const RECT cell = moPaperList.moView().moCellRect(index, PaperSizeRow::PrinterColumn);
    PostMessageW(moPaperList, WM_LBUTTONDOWN, MK_LBUTTON,
                 MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
}

void CPrinterDlg::mvRedrawRow(int index) const
{
    if (index >= 0)
        moPaperList.mlSend(LVM_REDRAWITEMS, index, index);
}

void CPrinterDlg::OnInitDialog()
{
    TaskPage::OnInitDialog();
    moPaperList.mvAttach(moItem(IDC_PAPER_PRINTERS));
    const ListView view = moPaperList.moView();
    moImages.mbCreate(goSmallImageSize());
    moImages.miAdd(ghGlyphbankPNGIcon(L"PNG_FILE").get());
    view.mlSend(LVM_SETIMAGELIST, LVSIL_NORMAL, static_cast<HIMAGELIST>(moImages));
    view.mvSetSmallImages(moImages);
    view.mvAddStyles(LVS_EX_GRIDLINES | LVS_EX_SUBITEMIMAGES);
    moPaperList.mlEventMask |= LeftButtonDown;

    const int width = moPaperList.moGetClientRect().right;
    view.mvAddColumn(goLocalText(17, L"Paper Size"), width / iPaperColumnShare);
    view.mvAddColumn(goLocalText(18, L"Printer Name"), width - width / iPaperColumnShare);
    mvAddRows();
    mvFillPrinterCombo();
    mvEnableControls();
}

void CPrinterDlg::mvExchangeData(const DataExchange& exchange)
{
    exchange.mvRadio(oSelectionButtons, miSelectionType);
    exchange.mvText(IDC_PRINTER_NAME, moPrinterName);
    exchange.mvText(IDC_PRINTER_CHOICES, moPrinterList);
}

void CPrinterDlg::mvLoad(IUnknown* task)
{
    mvRequireWindow();
    gvLoadFields(task, moFields());
    mvWriteControls();

    for (const auto& row : moRows())
        row->mvSetPrinterName(goGetTaskValue(task, goPaperSizeKey(row->meGetCode()).c_str()).moAsText());
    moPaperList.mvUpdateItemCount();
    mvEnableControls();
}

// Every type's settings are kept, whichever type is chosen.
void CPrinterDlg::mvSave(IUnknown* task)
{
    gvStoreFields(task, moFields());
    for (const auto& row : moRows())
        gvSetTaskValue(task, goPaperSizeKey(row->meGetCode()).c_str(), row->moGetPrinterName());
}

// Each type's setting; the printers of the paper sizes follow, one for each row.
std::vector<TaskField> CPrinterDlg::moFields()
{
    return {{TaskVariable::PrinterSelection, &miSelectionType},
            {TaskVariable::PrinterName, &moPrinterName},
            {TaskVariable::PrinterNameList, &moPrinterList}};
}

void CPrinterDlg::mvEnableControls() const
{
    moItem(IDC_PRINTER_NAME).mvEnable(miSelectionType == FixedPrinter);
    moItem(IDC_PRINTER_CHOICES).mvEnable(miSelectionType == UserChoosesPrinter);
    moItem(IDC_PAPER_PRINTERS).mvEnable(miSelectionType == PrinterByPaper);
}

void CPrinterDlg::mvFillPrinterCombo() const
{
    const ComboBox printers = moItem(IDC_PRINTER_NAME);
    for (const std::wstring& name : goListPrinters())
        printers.miAdd(name);
}

// The listed sizes, then the printer for all that a drawing may have besides.
void CPrinterDlg::mvAddRows()
{
    for (const auto& [code, name] : goPaperTable())
    {
        if (gbIsListedPaper(code))
            moPaperList.mvAddItem(RefPtr<PaperSizeRow>(new PaperSizeRow(*this, code, name)));
    }
    moPaperList.mvAddItem(RefPtr<PaperSizeRow>(new PaperSizeRow(*this, PaperCode::Default, L"Default")));
    moPaperList.mvUpdateItemCount();
}

std::vector<RefPtr<PaperSizeRow>> CPrinterDlg::moRows() const
{
    std::vector<RefPtr<PaperSizeRow>> rows;
    for (int index = 0; index < moPaperList.moView().miCount(); ++index)
    {
        VListCtrlItem* const row = moPaperList.mpGetItem(index, false);
        rows.emplace_back(static_cast<PaperSizeRow*>(row));
    }
    return rows;
}
