#include "print/PaperSizeRow.h"

#include "print/CPrinterDlg.h"

void PaperSizeRow::mvGetText(int column, wchar_t* buffer, int capacity) const
{
    mzCopyText(column == PaperColumn     ? moPaperName
               : column == PrinterColumn ? moPrinterName
                                         : L"",
               buffer, capacity);
}

int PaperSizeRow::miGetImage(int column) const
{
    return column == PaperColumn ? 0 : -1;
}

bool PaperSizeRow::mbOnEvent(VListEvent event, const Hit& hit)
{
    if (event != LeftButtonDown || hit.miColumn != PrinterColumn || !moOwner.mbEditPrinter(*this, hit.miRow))
        return false;
    miRow = hit.miRow;
    return true;
}

void PaperSizeRow::mvSetText(FocusEdit&, const std::wstring& text)
{
    moPrinterName = text;
    moOwner.mvRedrawRow(miRow);
}

std::wstring PaperSizeRow::moGetText(FocusEdit&)
{
    moSavedPrinterName = moPrinterName;
    return moPrinterName;
}

// Tab and the arrows go on to the printer of the row above or below, as far as there is one.
bool PaperSizeRow::mbFilterKey(UINT key, int, UINT)
{
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    if (key == VK_ESCAPE)
    {
        moPrinterName = moSavedPrinterName;
        moOwner.mvCancelEdit();
        moOwner.mvRedrawRow(miRow);
        return true;
    }
    if ((key == VK_TAB && !shift) || key == VK_DOWN)
        return moOwner.mvEditPrinterOfRow(miRow + 1), true;
    if ((key == VK_TAB && shift) || key == VK_UP)
        return moOwner.mvEditPrinterOfRow(miRow - 1), true;
    return false;
}
