// The page of a convert task that says where its outputs and its error logs go.
#pragma once

#include "setup/CConversionSettingsPageDlg.h"

class COutputFileDetailsPageDlg final : public TaskPage
{
public:
    // The conversion page gives the examples their extension, and must outlive this one.
    COutputFileDetailsPageDlg(KovVaultEx* vault, KovTaskProperties* task,
                              const CConversionSettingsPageDlg& conversion);

private:
    void OnInitDialog() override;
    void mvExchangeData(const DataExchange& exchange) override;
    void mvLoad(IUnknown* task) override;
    void mvSave(IUnknown* task) override;
    void mvOnBrowse() const;

    ComPtr<KovVaultEx> mpVault;
    ComPtr<KovTaskProperties> mpTask;
    const CConversionSettingsPageDlg& moConversion;
    VariableNames moCardVariables;
    UsedVariables moUsedVariables;
    PathEdit moPrimary{{IDC_PATH, IDC_PATH_MENU, IDC_PATH_EXAMPLE}};
    PathEdit moSecondary{{IDC_PATH2, IDC_PATH2_MENU, IDC_PATH2_EXAMPLE}};
};
