// The error log of a task instance.
#include "cad/MacroContext.h"

#include "cad/Trace.h"
#include "util/Path.h"
#include "vault/ErrorText.h"
#include "vault/TaskValues.h"

#include <shlwapi.h>

// The Log procedure of the built-in macros follows the same rule, with the same values for the tags, and the
// two must agree: that this file exists is how a run learns of the macro's errors.
std::wstring MacroContext::moGetErrorLogPath() const
{
    if (moTaskValues.empty())
        return {};

    const auto setting = goFindTaskValue(mpInstance, TaskVariable::ErrorLogPath);
    if (!setting)
    {
        const TaskType type = geGetTaskType(mpInstance);
        if (type != TaskType::Convert && type != TaskType::Print)
            return {};
    }

    std::wstring folder = MacroTemplate::mzFillPattern(setting.value_or(Variant()).moAsText(),
                                                       [this](MacroTag tag) { return moTagValue(tag); });
    if (folder.starts_with(L'\\') && !folder.starts_with(LR"(\\)"))
        folder.erase(0, 1);
    if (PathIsRelativeW(folder.c_str()))
        folder = goJoinPath(moTaskValues.at(MacroTag::VaultPath), folder);
    return goJoinPath(goWithHarmlessNames(folder), moTaskValues.at(MacroTag::InstanceGuid) + L".log");
}

void MacroContext::mvAppendToErrorLog(std::wstring text) const
{
    const std::wstring path = moGetErrorLogPath();
    if (path.empty())
        return;

    giReplaceAll(text, L"\n", L"\r\n");
    const bool madeFolder = gbCreateFolders(goFolderOf(path));
    const DWORD folderError = GetLastError();
    if (gbAppendToFile(path, goEncode(text)))
        return;

    // The log cannot tell of itself; the administrator's trace can.
    const DWORD error = madeFolder ? GetLastError() : folderError;
    gvTrace(L"The error log %s cannot be written: %s", path, goText(gvGetErrorText(HRESULT_FROM_WIN32(error))));
}

void MacroContext::mvLogVaultError(HRESULT code, const std::wstring& text)
{
    _bstr_t name;
    _bstr_t description;
    if (!mpVault || mpVault->mlGetErrorText(code, name.GetAddress(), description.GetAddress()) != S_OK)
    {
        name = goBstr(goFormat(L"0x%08lX", code));
        description = gvGetErrorText(code);
    }
    mvAppendToErrorLog(L"An error occured: " + text + L"\r\n\t" + goText(name) + L"\r\n\t" +
                       goText(description));
}

void MacroContext::mvTraceVault(const std::wstring& line) noexcept
{
    gvTrace(L"%s", line);
}
