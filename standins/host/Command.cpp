#include "standins/host/Command.h"

#include "standins/host/CallGate.h"
#include "vault/SafeArr.h"

namespace host
{
STDMETHODIMP CmdManager::mlAddHook(long commandType, long flags) noexcept
{
    return glCall(L"CmdManager.AddHook", {}, [&] { moHooks.emplace_back(commandType, flags); });
}

Command::Command(long type, IUnknown* vault, IUnknown* object, std::wstring_view comment, HWND parent)
{
    moRecord.miType = type;
    moRecord.miParentWindow = HandleToLong(parent);
    moRecord.moComment = goBstr(comment).Detach();
    moRecord.mpVault = ComPtr(vault).mpDetach();
    moRecord.mpObject = ComPtr(object).mpDetach();
}

Command::~Command()
{
    SysFreeString(moRecord.moComment);
    for (IUnknown* object : {moRecord.mpVault, moRecord.mpObject})
    {
        if (object)
            object->Release();
    }
    SafeArrayDestroy(mpFiles);
}

void Command::mvSelect(const std::vector<Selection>& files)
{
    SafeArr<SelectedFileRecord> array(files.size());
    SelectedFileRecord* record = array.begin();
    for (const Selection& file : files)
    {
        record->miKind = file.miKind;
        record->miID = file.miID;
        record->miFolderID = file.miFolderID;
        record->miVersion = file.miVersion;
        record->moPath = goBstr(file.moPath).Detach();
        record->moConfiguration =
            file.moConfiguration.empty() ? nullptr : goBstr(file.moConfiguration).Detach();
        ++record;
    }
    array.mvReplace(mpFiles);
}

std::vector<Selection> Command::moGetSelection() const
{
    std::vector<Selection> files;
    for (const auto& record : SafeArr<SelectedFileRecord>(mpFiles, ArrayUse::Borrow))
        files.push_back({record.miKind, record.miID, record.miFolderID, goText(record.moPath), record.miVersion,
                         goText(record.moConfiguration)});
    return files;
}
} // namespace host
