// The prompt's choices: loaded from the task instance, and stored into it on OK.
#include "print/PrintUIDlg.h"

#include "print/CPrinterDlg.h"
#include "print/PaperSizes.h"
#include "print/PrintTaskValues.h"
#include "util/Text.h"
#include "vault/ErrorText.h"

#include <algorithm>

namespace
{
namespace Names = TaskVariable;

// Lines end at a carriage return, a line feed or both; empty ones are left out.
Lst<std::wstring> goLines(const std::wstring& text)
{
    Lst<std::wstring> lines;
    for (size_t start = 0; start < text.size();)
    {
        // The last line may have no end mark; the search then gives npos, which is cut to the
        // text's length, and the next start lies past the end. "A\r\n\r\nB" gives "A" and "B", as
        // the marks between them enclose only empty stretches.
        const size_t end = std::min(text.find_first_of(L"\r\n", start), text.size());
        if (end > start)
            lines.AddTail(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}
} // namespace

void PrintUIDlg::mvUpdateTotal() const
{
    // Both factors may be as large as an integer holds.
    const long long copies = std::max(goReadInteger(moItem(IDC_COPIES).moGetText()).value_or(0), 0);
    Str total(goLocalText(126, L"Total: %1"));
    total.ReplaceProtected(L"%1", std::to_wstring(copies * moTree.miCountChecked()), L"%%");
    moItem(IDC_TOTAL).mvSetText(total.moGet());
}

void PrintUIDlg::mvLoadTaskValues()
{
    const int selection = giLeadingNumber(goGetTaskString(Names::PrinterSelection, mpInstance).moGet());
    // The printer then follows from the paper, so the box is not filled from the list;
    // mvSelectPrinterForPaper puts the one printer in at the end.
    if (selection == CPrinterDlg::PrinterByPaper)
        mvEnableItems({IDC_PROMPT_PRINTER, IDC_PROMPT_PRINTER_LABEL}, false);
    else
    {
        mvFillPrinters();
        // A fixed printer can be seen but not changed.
        moItem(IDC_PROMPT_PRINTER).mvEnable(selection != CPrinterDlg::FixedPrinter);
    }
    mvFillPapers();

    if (miInt(Names::MayChangePaperSize, 1) == 0)
        moItem(IDC_PROMPT_PAPER).mvEnable(false);
    // The scale can be edited only when the task both allows it and does not fit to the page. A
    // task that holds neither value gets the defaults of 1 and so a disabled field.
    // mvStoreTaskValues applies the same condition.
    if (miInt(Names::MayChangeScale, 1) == 0 || miInt(Names::ScaleToFit, 1) != 0)
        mvEnableItems({IDC_SCALE, IDC_SCALE_SPIN}, false);
    moItem(IDC_SCALE).mvSetText(goFormat(L"%d", miInt(Names::Scale, 0)));

    mvSetChecked(miInt(Names::Orientation, 0) != 0 ? IDC_LANDSCAPE : IDC_PORTRAIT);
    if (miInt(Names::MayChangeOrientation, 1) == 0)
        mvShowItems({IDC_PORTRAIT, IDC_LANDSCAPE, IDC_PROMPT_ORIENTATION_BOX}, false);
    // Any value other than as-built checks the button for the latest versions.
    mvSetChecked(miInt(Names::ReferenceVersions, ReferenceVersions::AsBuilt) == ReferenceVersions::AsBuilt
                     ? IDC_AS_BUILT_REFERENCES
                     : IDC_LATEST_REFERENCES);
    // The count starts at 1 whatever the task holds.
    moItem(IDC_COPIES).mvSetText(L"1");
    // This reads the selected paper, so it has to come after mvFillPapers.
    mvSelectPrinterForPaper();
}

// The administrator's list, and the task's printer among it when it is missing.
void PrintUIDlg::mvFillPrinters() const
{
    const std::wstring chosen = goGetTaskString(Names::PrinterName, mpInstance).moGet();
    Lst<std::wstring> lines = goLines(goGetTaskString(Names::PrinterNameList, mpInstance).moGet());
    // Names are compared without regard to case, so a printer listed in other letters is not added
    // twice.
    const auto isChosen = [&](const std::wstring& line) {
        return lstrcmpiW(line.c_str(), chosen.c_str()) == 0;
    };
    if (!chosen.empty() && std::ranges::none_of(lines, isChosen))
        lines.AddTail(chosen);
    // Sorting follows the adding, so that the task's printer takes its place in the alphabet too.
    lines.sort([](const std::wstring& left, const std::wstring& right) {
        return lstrcmpiW(left.c_str(), right.c_str()) < 0;
    });

    const ComboBox printers = moItem(IDC_PROMPT_PRINTER);
    int selected = 0;
    for (const std::wstring& line : lines)
    {
        // The count before the adding is the index that the new entry gets. With A, B and C in the
        // list and "b" chosen, the count is 1 when B's turn comes, and 1 is selected.
        selected = isChosen(line) ? printers.miCount() : selected;
        printers.mvAddWithImage(line, 0, 0);
    }
    // Without a match the first printer is selected, and in an empty list none.
    printers.mvSelect(lines.empty() ? -1 : selected);
}

void PrintUIDlg::mvFillPapers() const
{
    const ComboBox papers = moItem(IDC_PROMPT_PAPER);
    for (const auto& [code, name] : goPaperTable())
    {
        // The paper's code goes along as the entry's data, by which the selection is found here
        // and read back when storing; the index would mean nothing to the task.
        if (gbIsListedPaper(code))
            papers.mvAddWithImage(name, static_cast<int>(code), 1);
    }
    papers.mvSelect(papers.miFindData(miInt(Names::PaperSize, static_cast<int>(PaperCode::A4))));
}

void PrintUIDlg::mvSelectPrinterForPaper() const
{
    const int selection = giLeadingNumber(goGetTaskString(Names::PrinterSelection, mpInstance).moGet());
    const auto paper = ComboBox(moItem(IDC_PROMPT_PAPER)).moSelectedData();
    // In the other modes the printer box belongs to mvFillPrinters, and without a selected paper
    // there is no key to look up.
    if (selection != CPrinterDlg::PrinterByPaper || !paper)
        return;

    Variant printer;
    const HRESULT read =
        mpInstance->mlGetValue(goBstr(goPaperSizeKey(static_cast<PaperCode>(*paper))), printer.mpPut());
    // A failed read leaves the box as it was.
    if (FAILED(read))
        return;
    std::wstring name;
    // A success other than S_OK, or a value that does not convert to text, gives an empty name,
    // which still replaces the previous printer.
    glGuard([&] { name = read == S_OK ? printer.moAsText() : L""; });
    const ComboBox printers = moItem(IDC_PROMPT_PRINTER);
    printers.mlSend(CB_RESETCONTENT);
    printers.mvAddWithImage(name, 0, 0);
    printers.mvSelect(0);
}

// In a fixed order; what was written before a refusal stays written.
void PrintUIDlg::mvStoreTaskValues()
{
    // Each value is written only under the condition that left its control to the user, so what
    // the task prescribes is not overwritten.
    if (mbAsksReferenceVersions)
        mvStore(Names::ReferenceVersions,
                mbIsChecked(IDC_AS_BUILT_REFERENCES) ? ReferenceVersions::AsBuilt : ReferenceVersions::Latest,
                IDC_AS_BUILT_REFERENCES);
    if (miInt(Names::MayChangeOrientation, 1) != 0)
        mvStore(Names::Orientation, mbIsChecked(IDC_PORTRAIT) ? 0 : 1, IDC_PORTRAIT);

    if (miInt(Names::PrinterSelection, CPrinterDlg::UserChoosesPrinter) == CPrinterDlg::UserChoosesPrinter)
    {
        const std::wstring printer = ComboBox(moItem(IDC_PROMPT_PRINTER)).moSelectedText();
        if (printer.empty())
            throw DataExchange::Refusal{IDC_PROMPT_PRINTER, goLocalText(168, L"No printer selected."),
                                        MB_OK | MB_ICONINFORMATION,
                                        goLocalText({0, L"Print"}, L"PrintUIDlg", L"QvTaskAddIn")};
        mvStore(Names::PrinterName, printer, IDC_PROMPT_PRINTER);
    }

    const auto paper = ComboBox(moItem(IDC_PROMPT_PAPER)).moSelectedData();
    // With no paper selected the task's own size stays, without a message.
    if (miInt(Names::MayChangePaperSize, 1) != 0 && paper)
        mvStore(Names::PaperSize, *paper, IDC_PROMPT_PAPER);

    const int copies = goReadInteger(moItem(IDC_COPIES).moGetText()).value_or(0);
    // An empty field, text that is no number, 0 and negative numbers all end here.
    if (copies < 1)
        throw DataExchange::Refusal{IDC_COPIES, goLocalText(125, L"Enter number of copies to print."), MB_OK};
    mvStore(Names::CopyCount, copies, IDC_COPIES);

    if (miInt(Names::MayChangeScale, 1) != 0 && miInt(Names::ScaleToFit, 1) == 0)
        mvStore(Names::Scale, goReadInteger(moItem(IDC_SCALE).moGetText()).value_or(0), IDC_SCALE);

    // The files come last, after every other value has been accepted. The refusal carries no text
    // because mbStoreSelection has shown its own message.
    if (!mbStoreSelection())
        throw DataExchange::Refusal{IDC_PROMPT_TABS, {}};
}

void PrintUIDlg::mvStore(const wchar_t* name, const Variant& value, int control) const
{
    // A refused value ends the storing by an exception that names the control it came from.
    if (const HRESULT result = mpInstance->mlSetValue(goBstr(name), value); FAILED(result))
        throw DataExchange::Refusal{control, goText(gvGetErrorText(result)), MB_OK};
}

// The checked files, in the order in which the listing first named them, take the place of the command's.
bool PrintUIDlg::mbStoreSelection() const
{
    const int count = moTree.miCountChecked();
    if (count == 0)
    {
        miMessageBox(goLocalText(166, L"Please select at least one file."), MB_OK);
        return false;
    }

    const HRESULT result = glGuard([&] {
        // The array has room for exactly the counted files and the loop writes without checking,
        // so miCountChecked must count the same files that the loop finds checked.
        SafeArr<SelectedFileRecord> records(count);
        SelectedFileRecord* record = records.begin();
        for (const auto& file : moTree.moFiles())
        {
            if (!file->mbChecked)
                continue;
            record->miID = file->miFileID;
            record->miFolderID = file->miFolderID;
            // Detaching hands the string over to the record; otherwise the temporary would free it
            // at the end of the line.
            record->moPath = goBstr(file->moFolderPath + L'\\' + file->moName).Detach();
            record->moConfiguration = goBstr(file->moConfiguration).Detach();
            record->miKind = SelectionKind::File;
            record->miVersion = file->miAttachedVersion;
            ++record;
        }
        // The command's array is replaced only when all records are filled, so a failure before
        // this leaves it as it was.
        records.mvReplace(*mpFiles);
    });
    if (FAILED(result))
        miMessageBox(goText(gvGetErrorText(result)), MB_OK);
    return SUCCEEDED(result);
}
