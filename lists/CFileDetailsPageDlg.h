// The details page of a task instance: the files that it was launched on, or what it made of them.
#pragma once

#include "lists/FileDetailsRow.h"
#include "lists/LayoutDialog.h"
#include "lists/VListCtrl.h"

class CFileDetailsPageDlg final : public LayoutDialog
{
public:
    CFileDetailsPageDlg(KovVaultEx* vault, IKovTaskInstance* instance, TaskType type, bool finished);
    ~CFileDetailsPageDlg() override { mvDestroy(); }

private:
    void OnInitDialog() override;
    void OnDestroy() const;

    [[nodiscard]] std::span<const DetailsColumn> moColumns() const;
    void mvInsertColumns() const;
    void mvFindImages();
    void mvFillList();
    void mvAddRow(KovManager::File file);
    void mvColumnWidths(bool save) const;

    ComPtr<IKovTaskInstance> mpInstance;
    ComPtr<KovVaultEx> mpVault;
    TaskType meTaskType;
    bool mbFinished;
    DetailsImages moImages;
    VListCtrl moList;
};
