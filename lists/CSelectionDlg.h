// Lets the user choose vault files and folders for a task that was launched without any.
#pragma once

#include "framework/ComPtr.h"
#include "lists/LayoutDialog.h"
#include "sdk/Kov.h"

class CSelectionDlg final : public LayoutDialog
{
public:
    CSelectionDlg(KovVaultEx* vault, std::wstring taskName);

    // Replaces the host's array by the choice, in the order of the paths.
    [[nodiscard]] HRESULT mlStoreSelection(SAFEARRAY** files) const noexcept;

private:
    struct Entry
    {
        std::wstring moPath;
        long miKind;
        long miID;
        long miFolderID;
        long miVersion;
    };

    void OnInitDialog() override;
    void OnOK() override;

    void mvOnAddFiles();
    void mvOnAddFolder();
    void mvOnRemove();
    void mvOnItemChanged() const;
    void mvOnListKeyDown(WORD key);

    void mvAddItem(const Entry& entry);
    void mvRemoveItem(int item);
    [[nodiscard]] ListView moList() const { return moItem(IDC_SELECTION_LIST); }

    ComPtr<KovVaultEx> mpVault;
    std::wstring moTaskName;
    std::wstring moVaultRoot;
    std::map<std::wstring, Entry> moEntries; // by the text shown: the path below the root
};
