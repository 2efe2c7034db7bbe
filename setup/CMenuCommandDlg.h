// The first page of every task: whether the explorer offers it as a command, and with which texts.
#pragma once

#include "setup/TaskPage.h"

class CMenuCommandDlg final : public TaskPage
{
public:
    explicit CMenuCommandDlg(TaskType type);

    // As of the last store.
    [[nodiscard]] bool mbIsDisplayed() const { return mbDisplay; }
    [[nodiscard]] std::wstring moGetMenuText() const;
    [[nodiscard]] const std::wstring& moGetStatusText() const { return moStatusText; }

private:
    void mvExchangeData(const DataExchange& exchange) override;
    void mvLoad(IUnknown* task) override;
    void mvSave(IUnknown* task) override;
    void mvUpdateControls() const;

    TaskType meTaskType;
    bool mbDisplay = false;
    std::wstring moMenuText;
    std::wstring moStatusText;
};
