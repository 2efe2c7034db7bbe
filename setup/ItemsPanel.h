// The twin panels that choose a document's configurations or sheets, and how they are spread over files.
#pragma once

#include "setup/TaskPage.h"
#include "util/OutputFormat.h"

class ItemsPanel : public LayoutDialog
{
public:
    void mvSetFormat(OutputFormat format);
    void mvLoadTaskValues(IUnknown* task);
    void mvSaveTaskValues(IUnknown* task) const;

    // False at set-up.
    [[nodiscard]] bool mbUserMayChangeFileMode() const { return mbFileModeOpen; }

    // At launch: as tall as what it shows.
    void mvFitToShown() const { mvFitHeightToBoxes({moTwin.miChoiceBox, moTwin.miFileModeBox}); }

protected:
    struct Description
    {
        int miTemplate;
        const wchar_t* mpLayoutName;
        const wchar_t *mpChoiceVariable, *mpNameVariable, *mpFileModeVariable;
        int miChoiceBox, miAll, miLastActive, miNamed, miName, miChoiceAllow;
        int miFileModeBox, miOneEach, miAllInOne, miFileModeAllow;
        std::initializer_list<OutputFormat> moFormatsHoldingSeveral;
    };

    ItemsPanel(const Description& description, PageMode mode);

    void OnInitDialog() override;
    virtual void mvUpdateControls();

    // The stored form of the second group.
    virtual void mvShowFileMode(int bits) const;
    [[nodiscard]] virtual int miReadFileMode() const;

    // Whether the second group is shown and enabled.
    [[nodiscard]] bool mbOffersFileMode() const;

    OutputFormat meFormat = OutputFormat::Prompt;
    bool mbChoiceOpen = false;

private:
    [[nodiscard]] bool mbFormatHoldsSeveral() const;
    [[nodiscard]] bool mbShowsFileMode() const;
    void mvHideFixedGroups() const;

    const Description& moTwin;
    PageMode meMode;
    bool mbFileModeOpen = false;
};

class CConfsTemplateDlg final : public ItemsPanel
{
public:
    explicit CConfsTemplateDlg(PageMode mode);

    [[nodiscard]] bool mbUserMayChangeConfs() const { return mbChoiceOpen; }

private:
    static const Description moDescription;
};

// Adds the export to paper space.
class CSheetsTemplateDlg final : public ItemsPanel
{
public:
    explicit CSheetsTemplateDlg(PageMode mode);

    [[nodiscard]] bool mbUserMayChangeSheets() const { return mbChoiceOpen; }

private:
    void OnInitDialog() override;
    void mvUpdateControls() override;
    void mvShowFileMode(int bits) const override;
    [[nodiscard]] int miReadFileMode() const override;
    [[nodiscard]] bool mbHasPaperSpace() const;

    static const Description moDescription;
    int miPaperSpaceHeight = 0; // how far it pushes down the check box below it
};
