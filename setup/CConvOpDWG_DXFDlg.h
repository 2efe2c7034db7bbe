// The DWG and DXF options, with a map file and a section for sheet metal that can be collapsed.
#pragma once

#include "framework/DialogShortcut.h"
#include "lists/IconLibrary.h"
#include "lists/IconStatic.h"
#include "setup/CConvOpDlg.h"
#include "setup/PathEdit.h"

#include <optional>

class CConvOpDWG_DXFDlg final : public CConvOpDlg
{
public:
    CConvOpDWG_DXFDlg(IUnknown* task, Window owner);
    ~CConvOpDWG_DXFDlg() override { mvDestroy(); }

    void OnOK() override;

private:
    void OnInitDialog() override;
    void mvBindOptions() override;
    void mvAfterLoad() override;
    void mvBeforeStore() override;

    void mvUseBoldFont();
    void mvCreateHeaders();
    void mvShowGroup(bool expanded, bool first);
    void mvOnMapShortcut() const;
    [[nodiscard]] bool mbHasEntity() const;
    [[nodiscard]] int miPackSheetMetalOptions();

    PathEdit moMapFile{{IDC_DXF_MAP, IDC_DXF_MAP_MENU, IDC_DXF_MAP_EXAMPLE}};
    UniqueFont mhBoldFont;
    IconsManager moIcons;
    IconStatic moCollapsedHeader;
    IconStatic moExpandedHeader;
    std::optional<DialogShortcut> moMapShortcut; // while there is a window
};
