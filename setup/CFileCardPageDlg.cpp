#include "setup/CFileCardPageDlg.h"

#include "framework/ScopeExit.h"
#include "lists/IconLibrary.h"
#include "setup/PathPatterns.h"
#include "util/Text.h"
#include "vault/VaultAccess.h"

namespace
{
using enum SourceKind;

constexpr int iEditorsGroup = 0;
constexpr int iFolderIcon = 122;
constexpr int iSourceColumn = 0;
constexpr int iDestinationColumn = 1;

struct Source
{
    SourceKind meKind;
    TextId moText;
    const wchar_t* mpImage; // null: the folder icon
};

// In the order of the list, which the vault's variables then continue.
constexpr Source oSources[] = {
    {FileName, Placeholders::FileName.moMenuText, L"PNG_FILE"},
    {FolderPath, {81, L"Source File Path"}, nullptr},
    {Configuration, {82, L"Source Configuration"}, L"PNG_CONFIG_SELECTED"},
    {Revision, {83, L"Source Revision Number"}, L"PNG_CHECK_MARK"},
    {LatestRevision, {194, L"Source Latest Revision Number"}, L"PNG_LATEST_REVISION"},
    {Version, {84, L"Source Version Number"}, L"PNG_VERSION_NUMBER"},
    {WorkflowState, {85, L"Source Workflow State"}, L"PNG_WORKFLOW"},
    {DateAndTime, {86, L"Conversion Date and Time"}, L"PNG_DATE_TIME"},
    {FreeText, {87, L"Free Text"}, L"PNG_FILE_MODIFIED"},
};

constexpr std::wstring_view oSystemVariables[] = {L"_QV_Last_Saved_With_", L"_QV_Detailing_Mode_",
                                                  L"_QV_Last_Open_Time_", L"_QV_LDR_Mode_"};

bool gbHasText(SourceKind kind)
{
    return kind == FreeText || kind == SourceVariable;
}

// A variable may be named like a kind of source, or like another variable in other letters.
void gvSelectItem(ComboBox combo, SourceKind kind, const std::wstring& variable)
{
    int index = combo.miCount() - 1;
    while (index >= 0 && (combo.miDataAt(index) != static_cast<int>(kind) ||
                          (kind == SourceVariable && combo.moTextAt(index) != variable)))
        --index;
    combo.mvSelect(index);
}
} // namespace

CFileCardPageDlg::CFileCardPageDlg(KovVaultEx* vault)
    : TaskPage(IDD_FILE_CARD, L"FileCardPageDlg"), mpVault(vault)
{
    mvOnClick(IDC_ADD_VARIABLE, [this] { mvOnAdd(); });
    mvOnClick(IDC_REMOVE_VARIABLE, [this] { mvOnRemove(); });
    mvOnCommand(IDC_SOURCE, CBN_SELCHANGE, [this] { mvOnRowEdited(); });
    mvOnCommand(IDC_DESTINATION, CBN_SELCHANGE, [this] { mvOnRowEdited(); });
    mvOnCommand(IDC_FREE_TEXT, EN_CHANGE, [this] { mvOnRowEdited(); });
    mvOnNotify<NMLISTVIEW>(IDC_CARD_ROWS, LVN_ITEMCHANGED, [this](auto& change) {
        if ((change.uOldState ^ change.uNewState) & LVIS_SELECTED)
            mvOnSelectionChange();
    });
}

CFileCardPageDlg::~CFileCardPageDlg()
{
    mvDestroy();
    glGuard([] { CDPIHelper::deleteInstance(); });
}

void CFileCardPageDlg::OnInitDialog()
{
    TaskPage::OnInitDialog();
    mvDefineGroup(iEditorsGroup, {IDC_SOURCE, IDC_FREE_TEXT, IDC_DESTINATION, IDC_REMOVE_VARIABLE});
    moLayout().mvEnableGroup(iEditorsGroup, false);
    mvLoadImages();

    const int width = (giWidth(moList().moGetBounds()) - 10) / 2;
    moList().mvAddColumn(goLocalText(80, L"Source"), width);
    moList().mvAddColumn(goLocalText(79, L"Destination Variable"), width);
    moList().mvAddStyles(LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
    moList().mvSetSmallImages(moImages);

    mvLoadVariables();
    mvFillCombos();
}

// Lines with a variable that the vault no longer has are dropped.
void CFileCardPageDlg::mvLoad(IUnknown* task)
{
    glCheck(mlListResult);
    for (FileCardLine& line : goSplitFileCardData(goGetTaskValue(task, TaskVariable::FileCardData).moAsText()))
    {
        if (!gbHasText(line.meKind))
            line.moText.clear();
        if (moVariableIDs.contains(line.moDestination) &&
            (line.meKind != SourceVariable || moVariableIDs.contains(line.moText)))
            mvSetRow(-1, line);
    }
}

void CFileCardPageDlg::mvSave(IUnknown* task)
{
    const auto properties = goRequire<KovTaskProperties>(task);
    for (const FileCardLine& line : moRows)
    {
        mvRegisterVariable(properties, line.moDestination);
        if (line.meKind == SourceVariable)
            mvRegisterVariable(properties, line.moText);
    }
    gvSetTaskValue(task, TaskVariable::FileCardData, goJoinFileCardData(moRows));
}

// A row that the stored lines cannot hold would come back as another row. The vault's names are not ours
// to choose, so the row is refused rather than changed.
void CFileCardPageDlg::mvExchangeData(const DataExchange& exchange)
{
    const auto row = std::ranges::find_if_not(moRows, gbReadsBackAsItself);
    if (!exchange.mbIsReading() || row == moRows.end())
        return;

    const int index = static_cast<int>(row - moRows.begin());
    moList().mvSelect(-1, false);
    moList().mvSelect(index);
    throw DataExchange::Refusal{
        IDC_CARD_ROWS,
        goFormat(L"Row %d (%s) cannot be stored: a destination variable cannot hold \";\" or a line break, and "
                 L"a source cannot hold a line break. Please choose other variables or another text for it.",
                 index + 1, row->moDestination)};
}

void CFileCardPageDlg::mvLoadImages()
{
    moImages.mbCreate(goSmallImageSize());
    for (const Source& source : oSources)
    {
        const UniqueIcon icon =
            source.mpImage ? ghGlyphbankPNGIcon(source.mpImage) : ghGlyphbankIcon(iFolderIcon);
        moImageIndexes[source.meKind] = moImages.miAdd(icon.get());
    }
    moImageIndexes[SourceVariable] = moImages.miAdd(ghGlyphbankPNGIcon(L"PNG_ALL_CARD").get());
}

// A vault that does not list card variables has none to offer. One that fails while listing them would
// have every stored line dropped, so the load fails instead.
void CFileCardPageDlg::mvLoadVariables()
{
    mlListResult = glGuard([&] {
        if (const auto list = goTryQuery<KovVariableList>(mpVault))
        {
            for (const auto& [id, name] : goListCardVariables(list))
                moVariableIDs[name] = id;
        }
    });
}

void CFileCardPageDlg::mvFillCombos() const
{
    for (const Source& source : oSources)
        moSources().mvAddWithImage(goLocalText(source.moText), static_cast<int>(source.meKind),
                                   miImageOf(source.meKind));

    for (const ComboBox combo : {moSources(), moDestinations()})
    {
        combo.mlSend(CBEM_SETIMAGELIST, 0, static_cast<HIMAGELIST>(moImages));
        for (const auto& variable : moVariableIDs)
        {
            if (std::ranges::none_of(oSystemVariables,
                                     [&](auto name) { return gbEqualNoCase(name, variable.first); }))
                combo.mvAddWithImage(variable.first, static_cast<int>(SourceVariable),
                                     miImageOf(SourceVariable));
        }
    }
}

// A task reaches only the card variables that it lists.
void CFileCardPageDlg::mvRegisterVariable(KovTaskProperties* task, const std::wstring& name) const
{
    const long id = moVariableIDs.contains(name) ? moVariableIDs.at(name) : 0;
    if (Variant value; glCheck(task->mlGetTaskCardVariable(id, value.mpPut())) == S_FALSE)
        glCheck(task->mlSetTaskCardVariable(id, Variant(L"")));
}

void CFileCardPageDlg::mvSetRow(int row, const FileCardLine& line)
{
    if (row < 0)
    {
        moRows.emplace_back();
        row = moList().miInsert(moList().miCount(), {}, -1);
    }
    moRows.at(row) = line;
    moList().mvSetCell(row, iSourceColumn,
                       gbHasText(line.meKind) ? line.moText : moGetSourceKindText(line.meKind),
                       miImageOf(line.meKind));
    moList().mvSetCell(row, iDestinationColumn, line.moDestination, miImageOf(SourceVariable));
}

void CFileCardPageDlg::mvOnAdd()
{
    mvSetRow(-1, {moDestinations().moTextAt(0), FreeText, {}});
    moList().mvSelect(-1, false);
    moList().mvSelect(moList().miCount() - 1);
    moList().mlSend(LVM_ENSUREVISIBLE, moList().miCount() - 1);
    mvFocus(IDC_DESTINATION);
}

void CFileCardPageDlg::mvOnRemove()
{
    const int row = moList().miFirstSelected();
    if (row < 0)
        return;

    // The button is about to be disabled, and would take the focus with it.
    mvFocus(IDC_CARD_ROWS);
    moList().mvSelect(row, false);
    moList().mvDelete(row);
    moRows.erase(moRows.begin() + row);
}

void CFileCardPageDlg::mvOnSelectionChange()
{
    mbFillingEditors = true;
    const ScopeExit done([this] { mbFillingEditors = false; });

    // Without a row, a line that matches no item clears the editors.
    const int row = moList().miFirstSelected();
    const FileCardLine line = row < 0 ? FileCardLine{} : moRows.at(row);
    gvSelectItem(moSources(), line.meKind, line.moText);
    gvSelectItem(moDestinations(), SourceVariable, line.moDestination);
    moItem(IDC_FREE_TEXT).mvSetText(line.meKind == FreeText ? line.moText : L"");

    moLayout().mvEnableGroup(iEditorsGroup, row >= 0);
    moItem(IDC_FREE_TEXT).mvEnable(line.meKind == FreeText);
}

// What a list cannot show, such as a system variable, stays until something else is chosen.
void CFileCardPageDlg::mvOnRowEdited()
{
    const int row = moList().miFirstSelected();
    if (row < 0 || mbFillingEditors)
        return;

    FileCardLine line = moRows.at(row);
    if (moDestinations().miSelection() >= 0)
        line.moDestination = moDestinations().moSelectedText();
    if (const auto kind = moSources().moSelectedData())
    {
        line.meKind = static_cast<SourceKind>(*kind);
        line.moText = line.meKind == FreeText         ? moItem(IDC_FREE_TEXT).moGetText()
                      : line.meKind == SourceVariable ? moSources().moSelectedText()
                                                      : L"";
    }
    mvSetRow(row, line);

    moItem(IDC_FREE_TEXT).mvEnable(line.meKind == FreeText);
    if (line.meKind != FreeText && !moItem(IDC_FREE_TEXT).moGetText().empty())
        moItem(IDC_FREE_TEXT).mvSetText({});
}

int CFileCardPageDlg::miImageOf(SourceKind kind) const
{
    return moImageIndexes.contains(kind) ? moImageIndexes.at(kind) : -1;
}

std::wstring CFileCardPageDlg::moGetSourceKindText(SourceKind kind)
{
    const auto* source = std::ranges::find(oSources, kind, &Source::meKind);
    return source == std::end(oSources) ? std::wstring() : goLocalText(source->moText);
}
