#include "print/CMarginsDlg.h"

namespace
{
namespace Names = TaskVariable;

// Margins, header and footer: the buttons of the type by value, and the edits it governs.
struct Group
{
    std::vector<std::pair<int, int>> moButtons;
    std::vector<int> moEdits;
};

const Group oGroups[] = {
    {{{IDC_PRINTER_MARGINS, MarginsType::Printers},
      {IDC_MARGINS_ASK, MarginsType::Ask},
      {IDC_MARGINS_FIXED, MarginsType::Fixed}},
     {IDC_MARGIN_TOP, IDC_MARGIN_BOTTOM, IDC_MARGIN_LEFT, IDC_MARGIN_RIGHT}},
    {{{IDC_HEADER_NONE, MarginsType::Printers},
      {IDC_HEADER_ASK, MarginsType::Ask},
      {IDC_HEADER_FIXED, MarginsType::Fixed}},
     {IDC_HEADER_LEFT, IDC_HEADER_CENTER, IDC_HEADER_RIGHT}},
    {{{IDC_FOOTER_NONE, MarginsType::Printers},
      {IDC_FOOTER_ASK, MarginsType::Ask},
      {IDC_FOOTER_FIXED, MarginsType::Fixed}},
     {IDC_FOOTER_LEFT, IDC_FOOTER_CENTER, IDC_FOOTER_RIGHT}},
};

constexpr int oSectionEdits[] = {IDC_HEADER_LEFT, IDC_HEADER_CENTER, IDC_HEADER_RIGHT,
                                 IDC_FOOTER_LEFT, IDC_FOOTER_CENTER, IDC_FOOTER_RIGHT};

// The row of the left margin, before the right one's; a load reads the two the other way round.
constexpr size_t iLeftMarginRow = 5;
} // namespace

CMarginsDlg::CMarginsDlg() : TaskPage(IDD_MARGINS, L"MarginsDlg")
{
    for (size_t group = 0; group < std::size(oGroups); ++group)
    {
        for (const auto& [id, type] : oGroups[group].moButtons)
            mvOnClick(id, [this, group, type = type] {
                moTypes[group] = type;
                mvEnableControls();
            });
    }
}

void CMarginsDlg::OnInitDialog()
{
    TaskPage::OnInitDialog();
    mvEnableControls();
}

void CMarginsDlg::mvExchangeData(const DataExchange& exchange)
{
    for (size_t group = 0; group < std::size(oGroups); ++group)
        exchange.mvRadio(oGroups[group].moButtons, moTypes[group]);
    for (size_t margin = 0; margin < moMargins.size(); ++margin)
        exchange.mvNumber(oGroups[0].moEdits[margin], moMargins[margin]);
    for (size_t section = 0; section < moSections.size(); ++section)
        exchange.mvText(oSectionEdits[section], moSections[section]);
}

void CMarginsDlg::mvLoad(IUnknown* task)
{
    mvRequireWindow();
    std::vector<TaskField> fields = moFields();
    std::swap(fields[iLeftMarginRow], fields[iLeftMarginRow + 1]);
    gvLoadFields(task, fields);
    mvWriteControls();
    mvEnableControls();
}

// What a group that is not fixed holds stays stored for later.
void CMarginsDlg::mvSave(IUnknown* task)
{
    gvStoreFields(task, moFields());
}

std::vector<TaskField> CMarginsDlg::moFields()
{
    return {{Names::MarginType, &moTypes[0], MarginsType::Ask},
            {Names::HeaderType, &moTypes[1], MarginsType::Ask},
            {Names::FooterType, &moTypes[2], MarginsType::Ask},
            {Names::MarginTop, &moMargins[0]},
            {Names::MarginBottom, &moMargins[1]},
            {Names::MarginLeft, &moMargins[2]},
            {Names::MarginRight, &moMargins[3]},
            {Names::HeaderLeft, &moSections[0]},
            {Names::HeaderCenter, &moSections[1]},
            {Names::HeaderRight, &moSections[2]},
            {Names::FooterLeft, &moSections[3]},
            {Names::FooterCenter, &moSections[4]},
            {Names::FooterRight, &moSections[5]}};
}

void CMarginsDlg::mvEnableControls() const
{
    for (size_t group = 0; group < std::size(oGroups); ++group)
    {
        for (const int id : oGroups[group].moEdits)
            moItem(id).mvEnable(moTypes[group] == MarginsType::Fixed);
    }
}
