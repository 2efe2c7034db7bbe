// The last page of a print task: whether the print dialog shows at launch, which references it checks by
// itself and in which version, and where the error logs go.
#pragma once

#include "setup/TaskField.h"
#include "setup/TaskPage.h"

// The values of __printer_autoselectrefstype.
namespace AutoSelect
{
constexpr int Nothing = 0;
constexpr int Drawings = 1;
constexpr int Models = 2; // parts and sub-assemblies
constexpr int Everything = 3;
} // namespace AutoSelect

class CFilesDlg final : public TaskPage
{
public:
    static constexpr TextId moTitle{16, L"Files"};

    CFilesDlg(KovVaultEx* vault, KovTaskProperties* task);

    // The folder as the page shows it: relative to the vault's root, between backslashes.
    [[nodiscard]] static std::wstring mzRelativeFolder(const std::wstring& root, const std::wstring& folder);

private:
    void OnInitDialog() override;
    void mvExchangeData(const DataExchange& exchange) override;
    void mvLoad(IUnknown* task) override;
    void mvSave(IUnknown* task) override;
    [[nodiscard]] std::vector<TaskField> moFields();
    void mvOnBrowse();

    bool mbShowPrintDialog = false;
    int miAutoSelect = AutoSelect::Nothing;
    int miReferenceVersions = ReferenceVersions::AsBuilt;
    std::wstring moErrorLogFolder;
    ComPtr<KovVaultEx> mpVault;
    ComPtr<KovTaskProperties> mpTask;
};
