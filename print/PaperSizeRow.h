// One paper size of the printer page, whose printer is edited in place.
#pragma once

#include "lists/VListCtrlItem.h"
#include "print/FocusEditValue.h"
#include "print/PaperSizes.h"

class CPrinterDlg;

class PaperSizeRow final : public VListCtrlItem, public FocusEditValue
{
public:
    PaperSizeRow(CPrinterDlg& owner, PaperCode code, std::wstring paperName, std::wstring printerName = {})
        : moOwner(owner), meCode(code), moPaperName(std::move(paperName)), moPrinterName(std::move(printerName))
    {
    }

    [[nodiscard]] PaperCode meGetCode() const { return meCode; }
    [[nodiscard]] const std::wstring& moGetPrinterName() const { return moPrinterName; }
    void mvSetPrinterName(std::wstring name) { moPrinterName = std::move(name); }

    // VListCtrlItem
    void mvGetText(int column, wchar_t* buffer, int capacity) const override;
    [[nodiscard]] int miGetImage(int column) const override;
    bool mbOnEvent(VListEvent event, const Hit& hit) override;

    // FocusEditValue
    void mvSetText(FocusEdit& editor, const std::wstring& text) override;
    [[nodiscard]] std::wstring moGetText(FocusEdit& editor) override;
    [[nodiscard]] bool mbIsReadOnly() const override { return false; }
    bool mbFilterKey(UINT key, int repeats, UINT flags) override;

    enum Column
    {
        PaperColumn,
        PrinterColumn,
    };

private:
    CPrinterDlg& moOwner;
    PaperCode meCode;
    std::wstring moPaperName;
    std::wstring moPrinterName;
    std::wstring moSavedPrinterName; // as the edit began
    int miRow = -1;                  // that the edit began on
};
