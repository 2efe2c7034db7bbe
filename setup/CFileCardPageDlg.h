// The page of a convert task that says which card variables of an output are filled, and from where.
#pragma once

#include "setup/TaskPage.h"
#include "util/ImageListXP.h"
#include "vault/FileCardData.h"

class CFileCardPageDlg final : public TaskPage
{
public:
    static constexpr TextId moTitle{20, L"File Card"};

    explicit CFileCardPageDlg(KovVaultEx* vault);
    ~CFileCardPageDlg() override;

private:
    void OnInitDialog() override;
    void mvLoad(IUnknown* task) override;
    void mvSave(IUnknown* task) override;
    void mvExchangeData(const DataExchange& exchange) override;

    // A row that its stored line cannot hold is refused even when the page could not be loaded.
    [[nodiscard]] bool mbReadsWithoutLoad() const override { return true; }

    void mvLoadImages();
    void mvLoadVariables();
    void mvFillCombos() const;
    void mvRegisterVariable(KovTaskProperties* task, const std::wstring& name) const;

    // -1 adds a row.
    void mvSetRow(int row, const FileCardLine& line);

    void mvOnAdd();
    void mvOnRemove();
    void mvOnSelectionChange();
    void mvOnRowEdited();

    [[nodiscard]] ListView moList() const { return moItem(IDC_CARD_ROWS); }
    [[nodiscard]] ComboBox moSources() const { return moItem(IDC_SOURCE); }
    [[nodiscard]] ComboBox moDestinations() const { return moItem(IDC_DESTINATION); }
    [[nodiscard]] int miImageOf(SourceKind kind) const;
    [[nodiscard]] static std::wstring moGetSourceKindText(SourceKind kind);

    ComPtr<KovVaultEx> mpVault;
    std::map<std::wstring, long> moVariableIDs;
    HRESULT mlListResult = S_OK;      // of listing them
    std::vector<FileCardLine> moRows; // as the list shows them
    bool mbFillingEditors = false;    // their changes are then not the user's
    ImageListXP moImages;
    std::map<SourceKind, int> moImageIndexes;
};
