/*
 * Lets the user choose the output format and what is converted, both when a task is set up and as
 * a prompt at launch. A change of format drives the page: it decides which panels are offered,
 * refills the tab control in use and shows the chosen panel. At launch the page also shrinks, as
 * groups with nothing to ask are collapsed and the tab area is fitted to its panels. Loading
 * brings in the panels' values before the format takes effect, because the offer depends on them;
 * saving reads the controls, hidden ones included.
 */
#include "setup/CConversionSettingsPageDlg.h"

#include "lists/IconLibrary.h"
#include "lists/SystemImages.h"
#include "setup/CAdvancedConvOpDlg.h"

namespace
{
constexpr int iPdf3DIcon = 822;
constexpr int iPanelInset = 7;

// In the order of the panels.
constexpr std::pair<TextId, const wchar_t*> oTabs[] = {
    {{55, L"Configurations"}, L"PNG_CONFIG_SELECTED"},
    {{56, L"Sheets"}, L"PNG_SHEET"},
    {{147, L"Assembly"}, L"PNG_ASSEMBLY"},
    {{146, L"Part"}, L"PNG_PART"},
};

// The first extension in a format's name, with its dot; empty when it names none.
std::wstring goExtensionIn(const std::wstring& formatName)
{
    // For "PDF (*.pdf)" the star is at 5 and the bracket at 10, which gives the 4 characters
    // ".pdf". A list such as "(*.jpg;*.jpeg)" gives its first, and without an end mark the rest of
    // the name is taken.
    const size_t star = formatName.find(L'*');
    if (star == formatName.npos)
        return {};
    return formatName.substr(star + 1, formatName.find_first_of(L";)", star) - star - 1);
}
} // namespace

CConversionSettingsPageDlg::CConversionSettingsPageDlg(KovVaultEx* vault, IUnknown* task, PageMode mode)
    : TaskPage(IDD_CONVERSION, L"ConversionSettingsPageDlg"), mpVault(vault), mpTask(task), meMode(mode),
      moConfigurations(mode), moSheets(mode), moAssembly(vault, mode), moPart(vault, mode)
{
    mvOnCommand(IDC_FORMAT, CBN_SELCHANGE, [this] { mvOnFormatChange(); });
    mvOnClick(IDC_FORMAT_OPTIONS, [this] { mvOnConversionOptions(); });
    mvOnClick(IDC_PATH_MENU, [this] { moOutputPath.mvShowMenu(); });
    // A nonzero answer to TCN_SELCHANGING keeps the present tab.
    mvOnNotify(IDC_3D_TABS, TCN_SELCHANGING, [this](auto&) { return !mbLeave3DPanel(); });
    for (const int id : {IDC_ITEM_TABS, IDC_3D_TABS})
        mvOnNotify(id, TCN_SELCHANGE, [this](auto&) { mvShowChosenPanel(); });
    // Answers 1 when the user wants to stay, so 0 means that the page may be accepted.
    mvOnMessage(WM_TASK_MAY_ACCEPT,
                [this](const Message&, const Rest&) -> LRESULT { return !mbLeave3DPanel(); });
    mvOnMessage(WM_TASK_GET_FORMAT_INDEX,
                [this](const Message&, const Rest&) -> LRESULT { return moFormats().miSelection(); });
    mvAfterOthers(WM_SHOWWINDOW, [this](const Message& message) {
        if (message.miFirst)
            mvShowChosenPanel();
    });
}

HRESULT CConversionSettingsPageDlg::mlLoadTaskValues(IUnknown* task, LaunchFileKinds kinds) noexcept
{
    // Set before the base loads, since the load leads to moPanelsToOffer, which tests them at
    // launch.
    moFileKinds = kinds;
    return TaskPage::mlLoadTaskValues(task);
}

// How the items are spread over files is not worth a prompt of its own.
bool CConversionSettingsPageDlg::mbHasUserSettings() const
{
    // Ask after the load, as mvLayOutPrompt sets mbPromptNeeded there. For Pdf3D a panel counts as
    // soon as it is offered; for other formats a free choice of file mode alone does not count.
    if (meFormat() == OutputFormat::Pdf3D)
        return mbPromptNeeded || !moPanelsToOffer().empty();
    return mbPromptNeeded || moConfigurations.mbUserMayChangeConfs() || moSheets.mbUserMayChangeSheets();
}

std::wstring CConversionSettingsPageDlg::moGetPathExample(Blob& edit) const
{
    const bool undecided = meFormat() == OutputFormat::Prompt;
    return goGetOutputPathExample(edit, mpVault,
                                  undecided ? L".pdf" : goExtensionIn(goGetFormatName(meFormat())));
}

void CConversionSettingsPageDlg::OnInitDialog()
{
    TaskPage::OnInitDialog();
    mvFillFormatCombo();
    gvGetCardVariableNames(mpVault, moCardVariables);
    moOutputPath.mvAttach(*this, mpVault, moCardVariables,
                          [this](Blob& edit) { return moGetPathExample(edit); });
    mvSetChecked(IDC_LATEST);

    mvDefineGroup(FormatGroup, {IDC_FORMAT_LABEL, IDC_FORMAT, IDC_FORMAT_OPTIONS});
    mvDefineGroup(PathGroup, {IDC_PATH_LABEL, IDC_PATH, IDC_PATH_MENU, IDC_PATH_EXAMPLE});
    mvDefineGroup(ItemTabsGroup, {IDC_ITEM_TABS});
    mvDefineGroup(Pdf3DTabsGroup, {IDC_3D_TABS});
    mvDefineGroup(ReferencesGroup, {IDC_REFERENCES_BOX, IDC_AS_BUILT, IDC_LATEST, IDC_REFERENCES_ALLOW});
    mvCreatePanels();

    // At set-up the output path has a page of its own.
    mvLayoutGroups(PathGroup, meMode == PageMode::SetUp);
}

void CConversionSettingsPageDlg::mvLoad(IUnknown* task)
{
    const bool formatKnown = mbSelectFormat(goFindTaskValue(task, TaskVariable::FileFormat));
    moSheets.mvLoadTaskValues(task);
    moConfigurations.mvLoadTaskValues(task);
    moAssembly.mvLoadTaskValues(task);
    moPart.mvLoadTaskValues(task);
    // Comes after the panels have loaded: which tabs are offered depends on what they let the user
    // change.
    mvOnFormatChange();

    const int references =
        goFindTaskValue(task, TaskVariable::SourceRefs).value_or(SourceRefs::MayChange).miAsInt();
    mvSetChecked(IDC_AS_BUILT, references & SourceRefs::AsBuilt);
    mvSetChecked(IDC_LATEST, !(references & SourceRefs::AsBuilt));
    mvSetChecked(IDC_REFERENCES_ALLOW, references & SourceRefs::MayChange);

    // Needs the check boxes set above, as the allowance decides whether the references are asked
    // for.
    if (meMode == PageMode::Launch)
        mvLayOutPrompt(task, formatKnown);
}

// Only checks the output path of a prompt; the store reads the controls itself.
void CConversionSettingsPageDlg::mvExchangeData(const DataExchange& exchange)
{
    if (exchange.mbIsReading() && meMode == PageMode::Launch)
        DataExchange::mzRefuseControlCharacters(IDC_PATH, moOutputPath.moGetText(), L"output file path");
}

void CConversionSettingsPageDlg::mvSave(IUnknown* task)
{
    mvRequireWindow();

    // The macro reads the options of every format, whichever is chosen.
    UnreadableOptions unreadable;
    for (const OutputFormat format : CAdvancedConvOpDlg::moFormatsWithOptions)
        CAdvancedConvOpDlg(mpTask, format, mpVault, *this).mvStoreOptions(unreadable);
    unreadable.mvTell(*this);

    // At launch the box for the allowance is hidden but keeps its check, so the MayChange bit is
    // stored again as it was loaded.
    const int references = mbIsChecked(IDC_AS_BUILT) ? SourceRefs::AsBuilt : SourceRefs::Latest;
    gvSetTaskValue(task, TaskVariable::FileFormat, static_cast<int>(meFormat()));
    gvSetTaskValue(task, TaskVariable::SourceRefs,
                   references | miBitIfChecked(IDC_REFERENCES_ALLOW, SourceRefs::MayChange));
    if (meMode == PageMode::Launch)
    {
        const std::wstring primary = moOutputPath.moGetText();
        gvSetTaskValue(task, TaskVariable::OutputPath, primary);
        // The page has no control for the second path, yet its variables count as well, so it is
        // taken from the task.
        const std::wstring secondary = goGetTaskValue(task, TaskVariable::OutputPath2).moAsText();
        gvSetTaskValue(task, TaskVariable::UsedVariables,
                       moUsedVariables.moUpdate(moCardVariables, primary, secondary));
    }

    moSheets.mvSaveTaskValues(task);
    moConfigurations.mvSaveTaskValues(task);
    moAssembly.mvSaveTaskValues(task);
    moPart.mvSaveTaskValues(task);
}

OutputFormat CConversionSettingsPageDlg::meFormat() const
{
    return static_cast<OutputFormat>(moFormats().moSelectedData().value_or(0));
}

void CConversionSettingsPageDlg::mvFillFormatCombo() const
{
    moFormats().mlSend(CBEM_SETIMAGELIST, 0, ghGetSystemImages());
    for (const auto& [format, name] : goGetFormatNames())
    {
        // At launch Prompt is left out, as the user is to pick a real format. A task that stores
        // Prompt is then not found in the list, mbSelectFormat returns false, and mvLayOutPrompt
        // leaves the format group open.
        if (format != OutputFormat::Prompt || meMode == PageMode::SetUp)
            mvAddFormatItem(format);
    }
    moFormats().mvSelect(0);
}

void CConversionSettingsPageDlg::mvAddFormatItem(OutputFormat format) const
{
    const std::wstring name = goGetFormatName(format);
    const std::wstring extension = goExtensionIn(name);
    const int image = format == OutputFormat::Pdf3D ? giSystemImageOfIcon(iPdf3DIcon)
                      : extension.empty()           ? -1
                                                    : giSystemImageOfFile(extension);
    moFormats().mvAddWithImage(name, static_cast<int>(format), image);
}

// By its name or by its number. False, with the first format selected, when the list lacks it.
bool CConversionSettingsPageDlg::mbSelectFormat(const std::optional<Variant>& stored) const
{
    // Stays -1 when nothing is stored, the name is not listed or the number cannot be read, a
    // failure that glGuard holds back. The first format is then selected, and the caller learns of
    // it by the false result.
    int index = -1;
    if (stored && stored->vt == VT_BSTR)
        index = moFormats().miFindText(stored->moAsText());
    else if (stored)
        glGuard([&] { index = moFormats().miFindData(stored->miAsInt()); });
    moFormats().mvSelect(std::max(index, 0));
    return index >= 0;
}

void CConversionSettingsPageDlg::mvOnFormatChange()
{
    const OutputFormat format = meFormat();
    moSheets.mvSetFormat(format);
    moConfigurations.mvSetFormat(format);
    moItem(IDC_FORMAT_OPTIONS).mvEnable(CAdvancedConvOpDlg::mzHasOptions(format));

    const std::vector<Panel> panels = moPanelsToOffer();
    // Expanding the area shows nothing by itself, so the two calls below show the tab control that
    // fits the format. Both stay hidden when no panel is offered.
    mvLayoutGroups(TabArea, panels.empty());
    moItem(IDC_ITEM_TABS).mvShow(!panels.empty() && format != OutputFormat::Pdf3D);
    moItem(IDC_3D_TABS).mvShow(!panels.empty() && format == OutputFormat::Pdf3D);
    if (!panels.empty())
        mvFillTabs(panels);
    mvShowChosenPanel();

    if (meMode == PageMode::Launch)
    {
        mvFitTabArea();
        moOutputPath.mvRefresh();
        moParent().mlSend(WM_TASK_PAGE_CHANGED);
    }
}

void CConversionSettingsPageDlg::mvOnConversionOptions() const
{
    if (CAdvancedConvOpDlg::mzHasOptions(meFormat()))
        CAdvancedConvOpDlg(mpTask, meFormat(), mpVault, *this).miDoModal(GetAncestor(mhWindow, GA_ROOT));
}

Dialog& CConversionSettingsPageDlg::moPanel(Panel panel)
{
    // In the order of the Panel values, which index it.
    Dialog* const panels[] = {&moConfigurations, &moSheets, &moAssembly, &moPart};
    return *panels[panel];
}

TabControl CConversionSettingsPageDlg::moTabsOf(Panel panel) const
{
    // The comparison relies on Configurations and Sheets standing before Assembly in the
    // enumeration.
    return moItem(panel < Assembly ? IDC_ITEM_TABS : IDC_3D_TABS);
}

// At launch, only those that leave the user a choice for this format and these files.
std::vector<CConversionSettingsPageDlg::Panel> CConversionSettingsPageDlg::moPanelsToOffer() const
{
    std::vector<Panel> panels;
    const auto offer = [&](Panel panel, bool hasChoice) {
        if (hasChoice || meMode == PageMode::SetUp)
            panels.push_back(panel);
    };

    const OutputFormat format = meFormat();
    if (format == OutputFormat::Pdf3D)
    {
        // Launched on parts alone, miBits is 8: the Assembly bit, 4, is missing, so the Assembly
        // tab is left out whatever its panel allows.
        offer(Assembly, moAssembly.mbHasUserSettings() && (moFileKinds.miBits & LaunchFileKinds::Assembly));
        offer(Part, moPart.mbHasUserSettings() && (moFileKinds.miBits & LaunchFileKinds::Part));
    }
    else
    {
        // A free choice of file mode counts only where the format is marked as holding such items.
        // For Pdf that is so for sheets, so the file mode alone can bring up Sheets but not
        // Configurations.
        const bool holdsConfigurations = format == OutputFormat::Vistrel;
        const bool holdsSheets = holdsConfigurations || format == OutputFormat::Pdf;
        offer(Configurations, moConfigurations.mbUserMayChangeConfs() ||
                                  (holdsConfigurations && moConfigurations.mbUserMayChangeFileMode()));
        offer(Sheets, moSheets.mbUserMayChangeSheets() || (holdsSheets && moSheets.mbUserMayChangeFileMode()));
    }
    return panels;
}

// The panels are the page's children, and lie on top of their tab control.
void CConversionSettingsPageDlg::mvCreatePanels()
{
    moTabImages.mbCreate(goSmallImageSize());
    for (const Panel panel : {Configurations, Sheets, Assembly, Part})
        moTabImageIndexes[panel] = moTabImages.miAdd(ghGlyphbankPNGIcon(oTabs[panel].second).get());
    for (const Panel first : {Configurations, Assembly})
        moTabsOf(first).mlSend(TCM_SETIMAGELIST, 0, static_cast<HIMAGELIST>(moTabImages));
    // Both controls are filled before the measuring below, since TCM_GETITEMRECT needs a tab to
    // measure.
    mvFillTabs({Configurations, Sheets});
    mvFillTabs({Assembly, Part});

    const RECT area = moItem(IDC_ITEM_TABS).moGetBounds();
    RECT tab{};
    moItem(IDC_ITEM_TABS).mlSend(TCM_GETITEMRECT, 0, &tab);
    for (const Panel panel : {Configurations, Sheets, Assembly, Part})
    {
        Dialog& window = moPanel(panel);
        window.mvCreate(*this);
        // With the control's top at 100 and tabs 20 high, the panels start at 127.
        window.mvMoveTo(area.left + iPanelInset, area.top + giHeight(tab) + iPanelInset);
        window.mvPlaceBefore(moTabsOf(panel));
        gvUseTabBackground(window);
        moLayout().mvAddToGroup(panel < Assembly ? ItemTabsGroup : Pdf3DTabsGroup, window);
    }
    moItem(IDC_3D_TABS).mvShow(false);
    mvShowChosenPanel();
}

// The panels are of one tab control. The one that was chosen stays chosen if it is among them.
void CConversionSettingsPageDlg::mvFillTabs(const std::vector<Panel>& panels) const
{
    const TabControl tabs = moTabsOf(panels.front());
    const int chosen = tabs.miDataAt(tabs.miSelection());
    tabs.mvClear();
    for (const Panel panel : panels)
    {
        tabs.mvAdd(goLocalText(oTabs[panel].first), moTabImageIndexes[panel], panel);
        // The first panel is selected as a fallback and gives way if the chosen one comes later:
        // with Sheets chosen before and both offered, Configurations is selected and then Sheets.
        if (panel == chosen || panel == panels.front())
            tabs.mvSelect(tabs.miCount() - 1);
    }
}

void CConversionSettingsPageDlg::mvShowChosenPanel()
{
    for (const Panel panel : {Configurations, Sheets, Assembly, Part})
    {
        const TabControl tabs = moTabsOf(panel);
        // Hiding a tab control does not hide its panels, which are its siblings, so both
        // conditions are needed.
        moPanel(panel).mvShow(tabs.mbIsShown() && tabs.miDataAt(tabs.miSelection()) == panel);
    }
}

// False when the user would rather stay and choose views.
bool CConversionSettingsPageDlg::mbLeave3DPanel()
{
    const TabControl tabs = moItem(IDC_3D_TABS);
    // During TCN_SELCHANGING the selection is still the tab that is being left.
    const auto& panel =
        static_cast<Pdf3DPanel&>(moPanel(tabs.miDataAt(tabs.miSelection()) == Part ? Part : Assembly));
    const std::wstring question =
        goLocalText(186, L"Are you sure you don't want to specify view(s) to publish at this time?");
    if (panel.mbNoViewSelected() &&
        miMessageBox(question, MB_YESNO | MB_ICONQUESTION, goLocalText(goAdministrationCaption)) == IDNO)
        return false;

    // On a change of tab, the panel being entered is shown later, when TCN_SELCHANGE reaches
    // mvShowChosenPanel.
    panel.mvShow(false);
    return true;
}

void CConversionSettingsPageDlg::mvLayOutPrompt(IUnknown* task, bool formatKnown)
{
    const bool asksForPath = goFindTaskValue(task, TaskVariable::PromptOutput).value_or(true).mbAsBool();
    moOutputPath.mvSetText(goGetTaskValue(task, TaskVariable::OutputPath).moAsText());

    const bool asksForReferences = mbIsChecked(IDC_REFERENCES_ALLOW);
    moItem(IDC_REFERENCES_ALLOW).mvShow(false);
    // The bottom is noted before the box is restacked. If it moves up from 200 to 180, the page
    // grows by -20.
    const int referencesEnd = moItem(IDC_REFERENCES_BOX).moGetBounds().bottom;
    mvGrowBy(0, miStackBoxes({IDC_REFERENCES_BOX}) - referencesEnd);

    // Comes after the box has been restacked, because miHeightOf measures the groups as they are
    // now. Collapsed controls keep their values, and mvSave still reads them.
    mvLayoutGroups(FormatGroup, formatKnown);
    mvLayoutGroups(PathGroup, !asksForPath);
    mvLayoutGroups(ReferencesGroup, !asksForReferences);
    mbPromptNeeded = !formatKnown || asksForPath || asksForReferences;
}

// The prompt hides what the user may not change, and leaves no room for it.
void CConversionSettingsPageDlg::mvFitTabArea()
{
    const TabControl tabs = moItem(moItem(IDC_3D_TABS).mbIsShown() ? IDC_3D_TABS : IDC_ITEM_TABS);
    if (!tabs.mbIsShown())
        return;

    int tallest = 0;
    for (int index = 0; index < tabs.miCount(); ++index)
    {
        const auto panel = static_cast<Panel>(tabs.miDataAt(index));
        if (panel < Assembly)
            static_cast<ItemsPanel&>(moPanel(panel)).mvFitToShown();
        else
            static_cast<Pdf3DPanel&>(moPanel(panel)).mvFitToShown();
        tallest = std::max(tallest, giHeight(moPanel(panel).moGetBounds()));
    }

    RECT header{};
    tabs.mlSend(TCM_GETITEMRECT, 0, &header);
    const RECT area = tabs.moGetBounds();
    // With tabs 20 high, a tallest panel of 150 and an area of 250, the shift is 20 + 14 + 150 -
    // 250 = -66. Once the area fits, it is 0.
    const int shift = giHeight(header) + 2 * iPanelInset + tallest - giHeight(area);
    // Both controls change, shown or not, so that they keep one size: miHeightOf measures the 3D
    // tabs for either.
    for (const int id : {IDC_ITEM_TABS, IDC_3D_TABS})
        moItem(id).mvGrowBy(0, shift);
    moLayout().mvMoveGroup(ReferencesGroup, 0, shift);
    mvGrowBy(0, shift);
}

// A collapsed group is hidden and takes no space. Only the tab area is ever expanded again, and which of
// its controls then show is a matter of the format.
void CConversionSettingsPageDlg::mvLayoutGroups(Group group, bool collapse)
{
    // A group already in the wanted state ends here; otherwise a second collapse would take its
    // height off the page again.
    if (!(collapse ? moCollapsed.insert(group).second : moCollapsed.erase(group) > 0))
        return;

    if (collapse)
        moLayout().mvShowGroup(group, false);
    // Collapsing a PathGroup 40 high moves groups 3 to 5 up by 40 and shortens the page by 40.
    // TabArea is the later of the two tab groups, so its shift moves the references and not the 3D
    // tabs, which lie in the same place as the item tabs.
    const int shift = collapse ? -miHeightOf(group) : miHeightOf(group);
    for (int below = group + 1; below <= ReferencesGroup; ++below)
        moLayout().mvMoveGroup(below, 0, shift);
    mvGrowBy(0, shift);
}

int CConversionSettingsPageDlg::miHeightOf(Group group) const
{
    // Hidden windows keep their bounds. As mvFitTabArea leaves a collapsed area alone, expanding
    // gives back the height that collapsing took.
    const auto span = [this](int first, int last) {
        return moItem(last).moGetBounds().bottom - moItem(first).moGetBounds().top;
    };
    switch (group)
    {
    case FormatGroup:
        return span(IDC_FORMAT_LABEL, IDC_FORMAT_OPTIONS);
    case PathGroup:
        return span(IDC_PATH_LABEL, IDC_PATH_EXAMPLE);
    case ReferencesGroup:
        return span(IDC_REFERENCES_BOX, IDC_REFERENCES_BOX);
    default:
        return span(IDC_3D_TABS, IDC_3D_TABS);
    }
}
