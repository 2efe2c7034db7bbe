// The first page of a print task: which printer prints, chosen once, by the user, or by paper size.
#pragma once

#include "lists/VListCtrl.h"
#include "print/FocusEdit.h"
#include "print/PaperSizeRow.h"
#include "setup/TaskField.h"
#include "setup/TaskPage.h"
#include "util/ImageListXP.h"

class CPrinterDlg final : public TaskPage
{
public:
    static constexpr TextId moTitle{13, L"Printer"};

    enum SelectionType
    {
        FixedPrinter = 0,
        UserChoosesPrinter = 1,
        PrinterByPaper = 2,
    };

    CPrinterDlg();
    ~CPrinterDlg() override { mvDestroy(); }

    // For the rows. False when no editor could be opened.
    bool mbEditPrinter(PaperSizeRow& row, int index);
    void mvEditPrinterOfRow(int index) const;
    void mvCancelEdit() { moEditor.mvCancel(); }
    void mvRedrawRow(int index) const;

private:
    void OnInitDialog() override;
    void mvExchangeData(const DataExchange& exchange) override;
    void mvLoad(IUnknown* task) override;
    void mvSave(IUnknown* task) override;
    [[nodiscard]] std::vector<TaskField> moFields();

    void mvEnableControls() const;
    void mvFillPrinterCombo() const;
    void mvAddRows();
    [[nodiscard]] std::vector<RefPtr<PaperSizeRow>> moRows() const;

    int miSelectionType = FixedPrinter;
    std::wstring moPrinterName;
    std::wstring moPrinterList;
    ImageListXP moImages;
    VListCtrl moPaperList;
    FocusEdit moEditor; // after the list, whose rows it edits, so that it goes first
};
