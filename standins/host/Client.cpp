#include "standins/host/Client.h"

#include <algorithm>

namespace host
{
ClientFrame::ClientFrame(const std::wstring& title, IKovAddIn5* addIn, Vault& vault, IUnknown* task)
    : Frame(title), mpAddIn(addIn), mpVault(&vault), mpTask(task)
{
}

Command ClientFrame::moCommand(long type, std::wstring_view comment) const
{
    return {type, mpVault->mpUnknown(), mpTask, comment, mhWindow};
}

void ClientFrame::mvShowPageOf(const Command& command)
{
    const HWND page = ghWindowFromLong(command.moRecord.miParentWindow);
    if (FAILED(mlResult) || command.moRecord.mbCancel || page == mhWindow ||
        !goTryQuery<IDispatch>(command.moRecord.mpObject))
        return mvDestroy();

    const std::wstring title = goText(command.moRecord.moComment);
    mvSetText(moGetText() + L" - " + title);
    mvShowPages({{title, page}});
}

PropertiesDialog::PropertiesDialog(IKovAddIn5* addIn, Vault& vault, TaskProperties& task)
    : ClientFrame(task.moName + L" Properties", addIn, vault, &task)
{
    Command setUp = moCommand(HookSetupPages);
    mbSend(setUp);

    // The task would otherwise hold the add-in, whose pages hold the task.
    std::vector<Page> pages;
    for (const TaskProperties::Page& page : std::exchange(task.moPages, {}))
        pages.push_back({page.moName, page.mhWindow});
    if (FAILED(mlResult) || pages.empty())
        mvDestroy();
    else
        mvShowPages(pages);
}

bool PropertiesDialog::mbClose(bool accepted)
{
    Command confirm = moCommand(HookSetupConfirm, accepted ? L"OK" : L"Cancel");
    mbAccepted = mbSend(confirm) && accepted && !confirm.moRecord.mbCancel;
    if (!confirm.moRecord.mbCancel)
        return true;

    // The page is found by the whole name that it was given; any other name leaves the shown page shown.
    const std::wstring name = goText(confirm.moRecord.moComment);
    if (std::ranges::find(moGetPages(), name, &Page::moName) != moGetPages().end())
        moShowPage(name);
    return false;
}

LaunchPrompt::LaunchPrompt(IKovAddIn5* addIn, Vault& vault, TaskInstance& instance,
                           const std::vector<Selection>& files)
    : ClientFrame(instance.moName, addIn, vault, &instance)
{
    Command launch = moCommand(HookPrepareLaunch);
    launch.mvSelect(files);
    mbCancelled = !mbSend(launch) || launch.moRecord.mbCancel;
    moFiles = launch.moGetSelection();
    mvShowPageOf(launch);
}

bool LaunchPrompt::mbClose(bool accepted)
{
    Command confirm = moCommand(HookConfirmLaunch, accepted ? L"OK" : L"Cancel");
    mbCancelled = !mbSend(confirm) || !accepted;

    // As the properties dialog, the prompt stays open for the user to mend what the add-in refused.
    return !accepted || !confirm.moRecord.mbCancel;
}

DetailsPane::DetailsPane(IKovAddIn5* addIn, Vault& vault, TaskInstance& instance)
    : ClientFrame(instance.moName, addIn, vault, &instance)
{
    Command details = moCommand(HookShowDetails);
    mbSend(details);
    mvShowPageOf(details);
    mvGrowBy(480, 0);
}
} // namespace host
