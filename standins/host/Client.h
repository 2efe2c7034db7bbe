// The host's three windows that show an add-in's pages. Each sends its first command as it opens.
#pragma once

#include "standins/host/Frame.h"
#include "standins/host/Task.h"
#include "standins/host/TreeListControl.h"
#include "standins/host/Vault.h"

namespace host
{
class ClientFrame : public Frame
{
public:
    HRESULT mlResult = S_OK; // of the last command

protected:
    ClientFrame(const std::wstring& title, IKovAddIn5* addIn, Vault& vault, IUnknown* task);
    ~ClientFrame() override { mvDestroy(); }

    [[nodiscard]] Command moCommand(long type, std::wstring_view comment = {}) const;
    bool mbSend(Command& command) { return SUCCEEDED(mlResult = command.mlSendTo(mpAddIn)); }

    // Shows the page that a hook put into the record, or closes when there is none.
    void mvShowPageOf(const Command& command);

private:
    ComPtr<IKovAddIn5> mpAddIn;
    ComPtr<Vault> mpVault;
    ComPtr<IUnknown> mpTask;
};

// Stays open, at the page that the add-in names, when the add-in refuses the confirmation.
class PropertiesDialog final : public ClientFrame
{
public:
    PropertiesDialog(IKovAddIn5* addIn, Vault& vault, TaskProperties& task);

    bool mbAccepted = false;

private:
    bool mbClose(bool accepted) override;
};

// Is open after its construction only when the add-in has something to ask, and stays open when the add-in
// refuses the confirmation.
class LaunchPrompt final : public ClientFrame
{
public:
    LaunchPrompt(IKovAddIn5* addIn, Vault& vault, TaskInstance& instance, const std::vector<Selection>& files);
    ~LaunchPrompt() override { mvDestroy(); }

    std::vector<Selection> moFiles; // as the add-in left them
    bool mbCancelled = false;

private:
    TreeListService moTreeList; // for a prompt that shows the files' references
    bool mbClose(bool accepted) override;
};

class DetailsPane final : public ClientFrame
{
public:
    DetailsPane(IKovAddIn5* addIn, Vault& vault, TaskInstance& instance);
};
} // namespace host
