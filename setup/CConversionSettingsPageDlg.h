// The page of a convert task that chooses the format and what is converted. It is also the launch prompt.
#pragma once

#include "setup/ItemsPanel.h"
#include "setup/Pdf3DPanel.h"
#include "util/ImageListXP.h"

#include <array>
#include <set>

// Which kinds of files a task is launched on.
struct LaunchFileKinds
{
    static constexpr int Assembly = 4;
    static constexpr int Part = 8;
    static constexpr int Other = 16;

    int miBits = 0;
};

class CConversionSettingsPageDlg final : public TaskPage
{
public:
    static constexpr TextId moTitle{19, L"Conversion Settings"};

    CConversionSettingsPageDlg(KovVaultEx* vault, IUnknown* task, PageMode mode);

    HRESULT mlLoadTaskValues(IUnknown* task, LaunchFileKinds kinds = {}) noexcept;

    // At launch: whether there is anything to ask.
    [[nodiscard]] bool mbHasUserSettings() const;

    // With the extension of the format that is chosen here.
    [[nodiscard]] std::wstring moGetPathExample(Blob& edit) const;

private:
    // From top to bottom. The two tab controls lie on one place, the tab area.
    enum Group
    {
        FormatGroup = 1,
        PathGroup = 2,
        ItemTabsGroup = 3,
        Pdf3DTabsGroup = 4,
        ReferencesGroup = 5,
        TabArea = Pdf3DTabsGroup,
    };

    // Also the data of its tab.
    enum Panel
    {
        Configurations,
        Sheets,
        Assembly,
        Part,
    };

    void OnInitDialog() override;
    void mvExchangeData(const DataExchange& exchange) override;
    void mvLoad(IUnknown* task) override;
    void mvSave(IUnknown* task) override;

    // The format
    [[nodiscard]] ComboBox moFormats() const { return moItem(IDC_FORMAT); }
    [[nodiscard]] OutputFormat meFormat() const;
    void mvFillFormatCombo() const;
    void mvAddFormatItem(OutputFormat format) const;
    bool mbSelectFormat(const std::optional<Variant>& stored) const;
    void mvOnFormatChange();
    void mvOnConversionOptions() const;

    // The tab area
    [[nodiscard]] Dialog& moPanel(Panel panel);
    [[nodiscard]] TabControl moTabsOf(Panel panel) const;
    [[nodiscard]] std::vector<Panel> moPanelsToOffer() const;
    void mvCreatePanels();
    void mvFillTabs(const std::vector<Panel>& panels) const;
    void mvShowChosenPanel();
    [[nodiscard]] bool mbLeave3DPanel();

    // The prompt
    void mvLayOutPrompt(IUnknown* task, bool formatKnown);
    void mvFitTabArea();
    void mvLayoutGroups(Group group, bool collapse);
    [[nodiscard]] int miHeightOf(Group group) const;

    ComPtr<KovVaultEx> mpVault;
    ComPtr<IUnknown> mpTask;
    PageMode meMode;
    LaunchFileKinds moFileKinds;
    bool mbPromptNeeded = false; // for the page's own groups
    std::set<Group> moCollapsed;

    VariableNames moCardVariables;
    UsedVariables moUsedVariables;
    PathEdit moOutputPath{{IDC_PATH, IDC_PATH_MENU, IDC_PATH_EXAMPLE}};

    ImageListXP moTabImages;
    std::array<int, 4> moTabImageIndexes{-1, -1, -1, -1}; // by panel; -1: its image could not be loaded
    CConfsTemplateDlg moConfigurations;
    CSheetsTemplateDlg moSheets;
    CAsmTemplateDlg moAssembly;
    CPartTemplateDlg moPart;
};
