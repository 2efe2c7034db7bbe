/*
 * Runs one panel for two pages, one choosing configurations and the other sheets; a description
 * for each page supplies the control ids, the task variables and the formats whose files can hold
 * several items. Loading turns stored bits into checked buttons, and saving turns the buttons back
 * into bits. Between the two, mvUpdateControls works out afresh what is shown and enabled after a
 * click or a change of format. The format also counts in what is saved, so mvSetFormat has to come
 * before mvSaveTaskValues. At launch, loading also hides the groups that the task keeps fixed.
 */
#include "setup/ItemsPanel.h"

#include <algorithm>

namespace
{
using enum OutputFormat;

constexpr int iChoiceGroup = 1;
constexpr int iFileModeGroup = 2;
constexpr int iSpareMargin = 5;
} // namespace

// clang-format off
const ItemsPanel::Description CConfsTemplateDlg::moDescription{
    IDD_CONFS, L"ConfsTemplateDlg",
    TaskVariable::OutputConfs, TaskVariable::NamedConf, TaskVariable::FileConfs,
    IDC_CONFS_BOX, IDC_CONFS_ALL, IDC_CONFS_LAST, IDC_CONFS_NAMED, IDC_CONF_NAME, IDC_CONFS_ALLOW,
    IDC_CONF_FILES_BOX, IDC_CONFS_ONE_EACH, IDC_CONFS_ALL_IN_ONE, IDC_CONF_FILES_ALLOW,
    {Prompt, Vistrel}};

// Prompt is in both lists and is the initial meFormat, so at set-up a panel that has not been
// given a format yet still offers the file mode.
const ItemsPanel::Description CSheetsTemplateDlg::moDescription{
    IDD_SHEETS, L"SheetsTemplateDlg",
    TaskVariable::OutputSheets, TaskVariable::NamedSheet, TaskVariable::FileSheets,
    IDC_SHEETS_BOX, IDC_SHEETS_ALL, IDC_SHEETS_LAST, IDC_SHEETS_NAMED, IDC_SHEET_NAME, IDC_SHEETS_ALLOW,
    IDC_SHEET_FILES_BOX, IDC_SHEETS_ONE_EACH, IDC_SHEETS_ALL_IN_ONE, IDC_SHEET_FILES_ALLOW,
    {Prompt, Pdf, Dxf, Dwg, Vistrel}};
// clang-format on

ItemsPanel::ItemsPanel(const Description& description, PageMode mode)
    : LayoutDialog(description.miTemplate, description.mpLayoutName), moTwin(description), meMode(mode)
{
    for (const int id : {moTwin.miAll, moTwin.miLastActive, moTwin.miNamed})
        mvOnClick(id, [this] { mvUpdateControls(); });
}

void ItemsPanel::mvSetFormat(OutputFormat format)
{
    meFormat = format;
    mvUpdateControls();
}

void ItemsPanel::mvLoadTaskValues(IUnknown* task)
{
    // A task without the variable counts as MayChange alone, which has neither the Named nor the
    // LastActive bit and therefore checks miAll. When both bits are set, Named wins.
    const int choice = goFindTaskValue(task, moTwin.mpChoiceVariable).value_or(WhichItems::MayChange).miAsInt();
    const bool named = choice & WhichItems::Named;
    const bool lastActive = !named && (choice & WhichItems::LastActive);
    mvSetChecked(moTwin.miAll, !named && !lastActive);
    mvSetChecked(moTwin.miLastActive, lastActive);
    mvSetChecked(moTwin.miNamed, named);
    mvSetChecked(moTwin.miChoiceAllow, choice & WhichItems::MayChange);
    if (const auto name = named ? goFindTaskValue(task, moTwin.mpNameVariable) : std::nullopt)
        moItem(moTwin.miName).mvSetText(name->moAsText());

    const int fileMode =
        goFindTaskValue(task, moTwin.mpFileModeVariable).value_or(ItemFiles::MayChange).miAsInt();
    mvShowFileMode(fileMode);

    if (meMode == PageMode::Launch)
    {
        // Both flags have to be set before mvHideFixedGroups and mvUpdateControls read them.
        mbChoiceOpen = choice & WhichItems::MayChange;
        mbFileModeOpen = fileMode & ItemFiles::MayChange;
        mvHideFixedGroups();
    }
    mvUpdateControls();
}

void ItemsPanel::mvSaveTaskValues(IUnknown* task) const
{
    const int choice = mbIsChecked(moTwin.miNamed) ? WhichItems::Named
                       : mbIsChecked(moTwin.miAll) ? WhichItems::All
                                                   : WhichItems::LastActive;
    // At launch the allow box is hidden but keeps the check it was loaded with, so the bit is
    // stored again.
    gvSetTaskValue(task, moTwin.mpChoiceVariable,
                   choice | miBitIfChecked(moTwin.miChoiceAllow, WhichItems::MayChange));
    // For the other choices the name variable is left as it was in the task.
    if (choice == WhichItems::Named)
        gvSetTaskValue(task, moTwin.mpNameVariable, moItem(moTwin.miName).moGetText());
    gvSetTaskValue(task, moTwin.mpFileModeVariable, miReadFileMode());
}

void ItemsPanel::OnInitDialog()
{
    LayoutDialog::OnInitDialog();
    mvDefineGroup(iChoiceGroup,
                  {moTwin.miChoiceBox, moTwin.miAll, moTwin.miLastActive, moTwin.miNamed, moTwin.miName});
    mvDefineGroup(iFileModeGroup,
                  {moTwin.miFileModeBox, moTwin.miOneEach, moTwin.miAllInOne, moTwin.miFileModeAllow});
    // These defaults hold until a load; the name's default also outlasts a load whose choice is
    // not Named.
    mvSetChecked(moTwin.miAll);
    mvSetChecked(moTwin.miOneEach);
    moItem(moTwin.miName).mvSetText(goLocalText(54, L"Default"));
    mvUpdateControls();
}

void ItemsPanel::mvUpdateControls()
{
    moItem(moTwin.miName).mvEnable(mbIsChecked(moTwin.miNamed));
    moLayout().mvShowGroup(iFileModeGroup, mbShowsFileMode());
    moLayout().mvEnableGroup(iFileModeGroup, mbOffersFileMode());
    // This must follow mvShowGroup, which would show miFileModeAllow again along with its group.
    if (meMode == PageMode::Launch)
        mvShowItems({moTwin.miChoiceAllow, moTwin.miFileModeAllow}, false);
}

void ItemsPanel::mvShowFileMode(int bits) const
{
    mvSetChecked(moTwin.miOneEach, !(bits & ItemFiles::AllInOne));
    mvSetChecked(moTwin.miAllInOne, bits & ItemFiles::AllInOne);
    mvSetChecked(moTwin.miFileModeAllow, bits & ItemFiles::MayChange);
}

int ItemsPanel::miReadFileMode() const
{
    // A hidden or disabled miAllInOne can still be checked, so the format and miLastActive are
    // tested again here; if either rules it out, OneEach is stored.
    const bool allInOne =
        mbFormatHoldsSeveral() && !mbIsChecked(moTwin.miLastActive) && mbIsChecked(moTwin.miAllInOne);
    return (allInOne ? ItemFiles::AllInOne : ItemFiles::OneEach) |
           miBitIfChecked(moTwin.miFileModeAllow, ItemFiles::MayChange);
}

bool ItemsPanel::mbOffersFileMode() const
{
    return mbShowsFileMode() && !mbIsChecked(moTwin.miLastActive);
}

bool ItemsPanel::mbFormatHoldsSeveral() const
{
    return std::ranges::count(moTwin.moFormatsHoldingSeveral, meFormat) > 0;
}

bool ItemsPanel::mbShowsFileMode() const
{
    return mbFormatHoldsSeveral() && (meMode == PageMode::SetUp || mbFileModeOpen);
}

// The second group is hidden by the update, since it also depends on the format.
void ItemsPanel::mvHideFixedGroups() const
{
    // Both bounds are read before anything moves, since the new height is worked out from the
    // original places.
    const RECT first = moItem(moTwin.miChoiceBox).moGetBounds();
    const RECT second = moItem(moTwin.miFileModeBox).moGetBounds();
    if (!mbChoiceOpen)
    {
        moLayout().mvShowGroup(iChoiceGroup, false);
        moLayout().mvMoveGroup(iFileModeGroup, 0, first.top - second.top);
    }
    // With the first box from 10 to 110 and the second from 120 to 200, a fixed choice gives 10 -
    // 120 - 5 = -115, and a fixed file mode gives 110 - 200 - 5 = -95.
    if (!mbChoiceOpen || !mbFileModeOpen)
        mvGrowBy(0, (mbFileModeOpen ? first.top - second.top : first.bottom - second.bottom) - iSpareMargin);
}

CConfsTemplateDlg::CConfsTemplateDlg(PageMode mode) : ItemsPanel(moDescription, mode) {}

CSheetsTemplateDlg::CSheetsTemplateDlg(PageMode mode) : ItemsPanel(moDescription, mode) {}

void CSheetsTemplateDlg::OnInitDialog()
{
    // Measured before the base class runs, as its OnInitDialog already calls the mvUpdateControls
    // below, which moves the allow box.
    miPaperSpaceHeight =
        moItem(IDC_SHEET_FILES_ALLOW).moGetBounds().top - moItem(IDC_PAPER_SPACE).moGetBounds().top;
    ItemsPanel::OnInitDialog();
    mvDefineGroup(iFileModeGroup, {IDC_PAPER_SPACE});
}

void CSheetsTemplateDlg::mvUpdateControls()
{
    // The base class comes first: it shows the whole group, paper space included, and the lines
    // below then correct that.
    ItemsPanel::mvUpdateControls();
    const bool shown = mbOffersFileMode() && mbHasPaperSpace();
    const RECT place = moItem(IDC_PAPER_SPACE).moGetBounds();
    moItem(IDC_PAPER_SPACE).mvShow(shown);
    // Placed from the paper space box and not from its own position, so repeated updates do not
    // add up: with that box at 300 and a height of 20, it goes to 320 or back to 300.
    moItem(IDC_SHEET_FILES_ALLOW).mvMoveTo(place.left, place.top + (shown ? miPaperSpaceHeight : 0));
}

void CSheetsTemplateDlg::mvShowFileMode(int bits) const
{
    ItemsPanel::mvShowFileMode(bits);
    mvSetChecked(IDC_PAPER_SPACE, bits & ItemFiles::PaperSpace);
}

int CSheetsTemplateDlg::miReadFileMode() const
{
    // A check left over from Dxf or Dwg is not stored once the format is another one.
    return ItemsPanel::miReadFileMode() |
           (mbHasPaperSpace() ? miBitIfChecked(IDC_PAPER_SPACE, ItemFiles::PaperSpace) : 0);
}

bool CSheetsTemplateDlg::mbHasPaperSpace() const
{
    return meFormat == Dxf || meFormat == Dwg;
}
