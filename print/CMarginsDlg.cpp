#include "print/CMarginsDlg.h"

namespace
{
namespace Names = TaskVariable;

// Margins, header and footer: the variable of the type, its buttons by value, and the edits it governs.
struct Group
{
    const wchar_t* mpTypeName;
    std::vector<std::pair<int, int>> moButtons;
    std::vector<int> moEdits;
};

const Group oGroups[] = {
    {Names::MarginType,
     {{IDC_PRINTER_MARGINS, MarginsType::Printers},
      {IDC_MARGINS_ASK, MarginsType::Ask},
      {IDC_MARGINS_FIXED, MarginsType::Fixed}},
     {IDC_MARGIN_TOP, IDC_MARGIN_BOTTOM, IDC_MARGIN_LEFT, IDC_MARGIN_RIGHT}},
    {Names::HeaderType,
     {{IDC_HEADER_NONE, MarginsType::Printers},
      {IDC_HEADER_ASK, MarginsType::Ask},
      {IDC_HEADER_FIXED, MarginsType::Fixed}},
     {IDC_HEADER_LEFT, IDC_HEADER_CENTER, IDC_HEADER_RIGHT}},
    {Names::FooterType,
     {{IDC_FOOTER_NONE, MarginsType::Printers},
      {IDC_FOOTER_ASK, MarginsType::Ask},
      {IDC_FOOTER_FIXED, MarginsType::Fixed}},
     {IDC_FOOTER_LEFT, IDC_FOOTER_CENTER, IDC_FOOTER_RIGHT}},
};

// In the order of the members, and the order in which a load reads them.
constexpr const wchar_t* oMarginNames[] = {Names::MarginTop, Names::MarginBottom, Names::MarginLeft,
                                           Names::MarginRight};
constexpr size_t oMarginLoadOrder[] = {0, 1, 3, 2};
constexpr const wchar_t* oSectionNames[] = {Names::HeaderLeft, Names::HeaderCenter, Names::HeaderRight,
                                            Names::FooterLeft, Names::FooterCenter, Names::FooterRight};
constexpr int oSectionEdits[] = {IDC_HEADER_LEFT, IDC_HEADER_CENTER, IDC_HEADER_RIGHT,
                                 IDC_FOOTER_LEFT, IDC_FOOTER_CENTER, IDC_FOOTER_RIGHT};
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
    for (size_t group = 0; group < std::size(oGroups); ++group)
        moTypes[group] = goFindTaskValue(task, oGroups[group].mpTypeName).value_or(MarginsType::Ask).miAsInt();
    for (const size_t margin : oMarginLoadOrder)
    {
        if (const auto value = goFindTaskValue(task, oMarginNames[margin]))
            moMargins[margin] = static_cast<float>(value->moAs(VT_R4).fltVal);
    }
    for (size_t section = 0; section < moSections.size(); ++section)
    {
        if (const auto value = goFindTaskValue(task, oSectionNames[section]))
            moSections[section] = value->moAsText();
    }
    mvWriteControls();
    mvEnableControls();
}

// What a group that is not fixed holds stays stored for later.
void CMarginsDlg::mvSave(IUnknown* task)
{
    for (size_t group = 0; group < std::size(oGroups); ++group)
        gvSetTaskValue(task, oGroups[group].mpTypeName, moTypes[group]);
    for (size_t margin = 0; margin < moMargins.size(); ++margin)
        gvSetTaskValue(task, oMarginNames[margin], moMargins[margin]);
    for (size_t section = 0; section < moSections.size(); ++section)
        gvSetTaskValue(task, oSectionNames[section], moSections[section]);
}

void CMarginsDlg::mvEnableControls() const
{
    for (size_t group = 0; group < std::size(oGroups); ++group)
    {
        for (const int id : oGroups[group].moEdits)
            moItem(id).mvEnable(moTypes[group] == MarginsType::Fixed);
    }
}
