/*
 * Holds the user's choice of margins, header and footer, and writes it into the task instance.
 * mvLoadTaskValues has to come first: it keeps the instance and reads the three types that decide
 * what is shown and stored. From then on the choices live in the members; mvExchangeData moves
 * them to the controls and back, and ends a reading with mvStore. Where no window was made,
 * mbStoreTaskValues stores the members directly. A value that the instance refuses travels as a
 * DataExchange::Refusal, which names the control at fault.
 */
#include "print/PrintUIMarginsDlg.h"

#include "print/CMarginsDlg.h"
#include "print/PrintTaskValues.h"
#include "vault/ErrorText.h"

#include <algorithm>

namespace
{
namespace Names = TaskVariable;

// The layout's groups of controls, from the header down; the margins' two groups come last.
enum LayoutGroup
{
    // mvLayOut moves the groups from HeaderChoice to FooterEdits in one counting loop, so these
    // six must stay consecutive and free of margin groups.
    HeaderChoice = 1,
    HeaderLabels = 2,
    HeaderEdits = 3,
    FooterChoice = 4,
    FooterLabels = 5,
    FooterEdits = 6,
    MarginLabels = 7,
    MarginEdits = 8,
};

// What each of the three offers, in the order of the page's groups.
struct Offer
{
    const wchar_t* mpTypeName;
    int miBox;
    int miChoice; // the button that makes it custom
    LayoutGroup meLabels;
    LayoutGroup meEdits;
};

// Indexed by Group as well as by the places in moTypes and moCustom, so the rows must stay in the
// order margins, header, footer.
constexpr Offer oOffers[] = {
    {Names::MarginType, IDC_MARGINS_BOX, IDC_MARGINS_FIXED, MarginLabels, MarginEdits},
    {Names::HeaderType, IDC_HEADER_BOX, IDC_HEADER_USE, HeaderLabels, HeaderEdits},
    {Names::FooterType, IDC_FOOTER_BOX, IDC_FOOTER_USE, FooterLabels, FooterEdits},
};

// Names, edits and moMargins share one index: a new order here needs the same in oMarginEdits, or
// values end up under the wrong name.
constexpr const wchar_t* oMarginNames[] = {Names::MarginTop, Names::MarginBottom, Names::MarginLeft,
                                           Names::MarginRight};
constexpr int oMarginEdits[] = {IDC_MARGIN_TOP, IDC_MARGIN_BOTTOM, IDC_MARGIN_LEFT, IDC_MARGIN_RIGHT};
// The header's texts are at 0 to 2 and the footer's at 3 to 5, which mvStore relies on;
// oSectionEdits and moSections run in step.
constexpr const wchar_t* oSectionNames[] = {Names::HeaderLeft, Names::HeaderCenter, Names::HeaderRight,
                                            Names::FooterLeft, Names::FooterCenter, Names::FooterRight};
constexpr int oSectionEdits[] = {IDC_HEADER_LEFT, IDC_HEADER_CENTER, IDC_HEADER_RIGHT,
                                 IDC_FOOTER_LEFT, IDC_FOOTER_CENTER, IDC_FOOTER_RIGHT};

// Whole millimetres; what is not one, a minus sign or a number too large included, reads as 0.
int giReadMillimetres(const std::wstring& text)
{
    return std::max(goReadInteger(text).value_or(0), 0);
}
} // namespace

PrintUIMarginsDlg::PrintUIMarginsDlg() : CDllDlg(IDD_PRINT_MARGINS, L"PrintUIMarginsDlg", nullptr)
{
    // Each button that can change a choice also brings the enabled state of all groups up to date.
    mvOnClick(IDC_PRINTER_MARGINS, [this] { mvEnableGroups(); });
    mvOnClick(IDC_MARGINS_FIXED, [this] { mvEnableGroups(); });
    mvOnClick(IDC_HEADER_USE, [this] { mvEnableGroups(); });
    mvOnClick(IDC_FOOTER_USE, [this] { mvEnableGroups(); });
}

// The page always starts with the printer's margins and without header and footer; what the task holds is
// only filled in.
void PrintUIMarginsDlg::mvLoadTaskValues(IKovTaskInstance* instance)
{
    mpInstance = instance;
    // A type that the task does not hold counts as one that asks, so its controls are offered.
    for (size_t group = 0; group < moTypes.size(); ++group)
        moTypes[group] = giGetTaskInt(oOffers[group].mpTypeName, instance, MarginsType::Ask);
    for (size_t margin = 0; margin < moMargins.size(); ++margin)
    {
        // The default of -1 marks a missing margin. It and other negative values leave the edit
        // blank, while a 0 is kept and shown as 0.
        const int value = giGetTaskInt(oMarginNames[margin], instance, -1);
        moMargins[margin] = value < 0 ? std::nullopt : std::optional(value);
    }
    for (size_t section = 0; section < moSections.size(); ++section)
        moSections[section] = goGetTaskString(oSectionNames[section], instance).moGet();
}

bool PrintUIMarginsDlg::mbStoreTaskValues(Window owner)
{
    // An existing window may hold newer input than the members, so its controls are read.
    if (mhWindow)
        return mbReadControls();
    // No dialog handles a refusal on this path, so it is caught here and shown over the owner.
    try
    {
        mvStore();
        return true;
    }
    catch (const DataExchange::Refusal& refusal)
    {
        owner.miMessageBox(refusal.moMessage, refusal.miStyle);
        return false;
    }
}

void PrintUIMarginsDlg::OnInitDialog()
{
    CDllDlg::OnInitDialog();
    // The groups come before everything that addresses controls by them: mvEnableGroups, mvLayOut
    // and the anchoring at the end.
    mvDefineGroup(HeaderChoice, {IDC_HEADER_BOX, IDC_HEADER_USE});
    mvDefineGroup(HeaderLabels, {IDC_HEADER_LEFT_LABEL, IDC_HEADER_CENTER_LABEL, IDC_HEADER_RIGHT_LABEL});
    mvDefineGroup(HeaderEdits, {IDC_HEADER_LEFT, IDC_HEADER_CENTER, IDC_HEADER_RIGHT});
    mvDefineGroup(FooterChoice, {IDC_FOOTER_BOX, IDC_FOOTER_USE});
    mvDefineGroup(FooterLabels, {IDC_FOOTER_LEFT_LABEL, IDC_FOOTER_CENTER_LABEL, IDC_FOOTER_RIGHT_LABEL});
    mvDefineGroup(FooterEdits, {IDC_FOOTER_LEFT, IDC_FOOTER_CENTER, IDC_FOOTER_RIGHT});
    mvDefineGroup(MarginLabels, {IDC_MARGIN_TOP_LABEL, IDC_MARGIN_BOTTOM_LABEL, IDC_MARGIN_LEFT_LABEL,
                                 IDC_MARGIN_RIGHT_LABEL});
    // The unit texts belong to the edits' group, and so are enabled, hidden and moved with them.
    mvDefineGroup(MarginEdits,
                  {IDC_MARGIN_TOP, IDC_MARGIN_BOTTOM, IDC_MARGIN_LEFT, IDC_MARGIN_RIGHT, IDC_MARGIN_TOP_UNIT,
                   IDC_MARGIN_BOTTOM_UNIT, IDC_MARGIN_LEFT_UNIT, IDC_MARGIN_RIGHT_UNIT});
    mvWriteControls();
    // The moves come before the anchoring, which is thus set up for the controls in their final
    // places.
    mvLayOut();

    gvUseTabBackground(mhWindow);

    mvAnchor({IDC_MARGINS_BOX, IDC_PRINTER_MARGINS, IDC_MARGINS_FIXED, IDC_HEADER_BOX, IDC_HEADER_USE,
              IDC_FOOTER_USE},
             StrWnd::Left | StrWnd::Top | StrWnd::Right);
    mvAnchor({IDC_FOOTER_BOX}, StrWnd::AllSides);

    // Labels and edits spread with their boxes; the footer's edits also take what its box gains in height.
    for (const int group : {MarginLabels, MarginEdits, HeaderLabels, HeaderEdits, FooterLabels})
        moLayout().mvFixCtrl(group, StrWnd::Group | StrWnd::Proportional | StrWnd::Top);
    moLayout().mvFixCtrl(FooterEdits, StrWnd::Group | StrWnd::Proportional | StrWnd::Top | StrWnd::Bottom);
}

void PrintUIMarginsDlg::mvExchangeData(const DataExchange& exchange)
{
    if (!exchange.mbIsReading())
    {
        // The two margin buttons show one flag: the printer's button is checked exactly when the
        // custom one is not.
        mvSetChecked(IDC_PRINTER_MARGINS, !moCustom[Margins]);
        for (size_t group = 0; group < moCustom.size(); ++group)
            mvSetChecked(oOffers[group].miChoice, moCustom[group]);
        for (size_t margin = 0; margin < moMargins.size(); ++margin)
            moItem(oMarginEdits[margin])
                .mvSetText(moMargins[margin] ? std::to_wstring(*moMargins[margin]) : std::wstring());
        for (size_t section = 0; section < moSections.size(); ++section)
            moItem(oSectionEdits[section]).mvSetText(moSections[section]);
        // This comes last because it goes by the check marks set above.
        return mvEnableGroups();
    }

    for (size_t group = 0; group < moCustom.size(); ++group)
        moCustom[group] = mbIsChecked(oOffers[group].miChoice);
    // After a reading each margin has a value: a blank edit becomes 0, and would show as 0 if the
    // members were written back.
    for (size_t margin = 0; margin < moMargins.size(); ++margin)
        moMargins[margin] = giReadMillimetres(moItem(oMarginEdits[margin]).moGetText());
    for (size_t section = 0; section < moSections.size(); ++section)
        moSections[section] = moItem(oSectionEdits[section]).moGetText();
    // The members are complete before storing starts, so a refusal does not lose the user's input.
    mvStore();
}

// Decided by the types read at loading, so that an OK after a refused one stores the choices anew. Custom
// margins say so by their type as well, in case a refused OK wrote the printer's.
void PrintUIMarginsDlg::mvStore() const
{
    if (moTypes[Margins] == MarginsType::Ask)
    {
        // The flag in the loop's condition keeps the margins unwritten when the printer's are
        // chosen. A refused margin throws before the type below is reached.
        for (size_t margin = 0; moCustom[Margins] && margin < moMargins.size(); ++margin)
            mvStoreValue(oMarginNames[margin], moMargins[margin].value_or(0), oMarginEdits[margin]);
        mvStoreValue(Names::MarginType, moCustom[Margins] ? MarginsType::Fixed : MarginsType::Printers,
                     IDC_MARGINS_FIXED);
    }
    for (const Group group : {Header, Footer})
    {
        // What the task decides itself is left untouched in the instance.
        if (moTypes[group] != MarginsType::Ask)
            continue;
        mvStoreValue(oOffers[group].mpTypeName, moCustom[group] ? MarginsType::Fixed : MarginsType::Printers,
                     oOffers[group].miChoice);
        // For the footer this gives sections 3, 4 and 5. Without the header or footer in use, the
        // type is written and its texts are not.
        const size_t first = group == Header ? 0 : 3;
        for (size_t section = first; moCustom[group] && section < first + 3; ++section)
            mvStoreValue(oSectionNames[section], moSections[section], oSectionEdits[section]);
    }
}

void PrintUIMarginsDlg::mvStoreValue(const wchar_t* name, const Variant& value, int control) const
{
    // Before mvLoadTaskValues there is no instance; that is reported like a refused value.
    const HRESULT result = mpInstance ? mpInstance->mlSetValue(goBstr(name), value) : E_POINTER;
    if (FAILED(result))
        throw DataExchange::Refusal{control, goText(gvGetErrorText(result)), MB_OK};
}

void PrintUIMarginsDlg::mvEnableGroups() const
{
    // Labels follow the same button as their edits. Disabled edits keep their text, which is still
    // read by mvExchangeData.
    moLayout().mvEnableGroup(MarginEdits, mbIsChecked(IDC_MARGINS_FIXED));
    moLayout().mvEnableGroup(MarginLabels, mbIsChecked(IDC_MARGINS_FIXED));
    moLayout().mvEnableGroup(HeaderEdits, mbIsChecked(IDC_HEADER_USE));
    moLayout().mvEnableGroup(HeaderLabels, mbIsChecked(IDC_HEADER_USE));
    moLayout().mvEnableGroup(FooterEdits, mbIsChecked(IDC_FOOTER_USE));
    moLayout().mvEnableGroup(FooterLabels, mbIsChecked(IDC_FOOTER_USE));
}

// What the task does not leave to the user is hidden, and what follows moves up into its place.
void PrintUIMarginsDlg::mvLayOut() const
{
    // Positions are measured at each step, as the step before may have moved the boxes.
    const auto top = [this](int id) { return moItem(id).moGetBounds().top; };
    if (moTypes[Margins] != MarginsType::Ask)
    {
        mvShowItems({IDC_MARGINS_BOX, IDC_PRINTER_MARGINS, IDC_MARGINS_FIXED}, false);
        moLayout().mvShowGroup(MarginLabels, false);
        moLayout().mvShowGroup(MarginEdits, false);
        // With the margins box at 10, the header at 90 and the footer at 170, the shift is 80: the
        // header goes to 10 and the footer to 90.
        const int shift = top(IDC_HEADER_BOX) - top(IDC_MARGINS_BOX);
        // The header moves even if it is hidden next, because its new top is where the footer then
        // has to go.
        for (int group = HeaderChoice; group <= FooterEdits; ++group)
            moLayout().mvMoveGroup(group, 0, -shift);
    }
    if (moTypes[Header] != MarginsType::Ask)
    {
        for (const int group : {HeaderChoice, HeaderLabels, HeaderEdits})
            moLayout().mvShowGroup(group, false);
        // Continuing with those numbers, 90 less 10 moves the footer up by another 80, to 10,
        // where the margins began.
        const int shift = top(IDC_FOOTER_BOX) - top(IDC_HEADER_BOX);
        for (const int group : {FooterChoice, FooterLabels, FooterEdits})
            moLayout().mvMoveGroup(group, 0, -shift);
    }
    // Nothing follows the footer, so hiding it needs no move.
    if (moTypes[Footer] != MarginsType::Ask)
    {
        for (const int group : {FooterChoice, FooterLabels, FooterEdits})
            moLayout().mvShowGroup(group, false);
    }
}
