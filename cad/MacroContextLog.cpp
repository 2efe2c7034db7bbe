// The error log of a task instance.
#include "cad/MacroContext.h"

#include "cad/Trace.h"
#include "util/Errors.h"
#include "util/Path.h"
#include "vault/ErrorText.h"
#include "vault/TaskValues.h"

#include <shlwapi.h>

#include <algorithm>

namespace
{
// Why Windows cannot make a folder of this name, if it cannot. "." and ".." name folders that are there.
std::optional<std::wstring> goWhyNoFolder(std::wstring_view name)
{
    if (name.empty() || name == L"." || name == L"..")
        return std::nullopt;
    if (name.find_first_not_of(L' ') == name.npos)
        return L"is blank";
    if (std::ranges::any_of(name, [](wchar_t character) {
            return character < L' ' ||
                   std::wstring_view(LR"(:<>*?|")").find(character) != std::wstring_view::npos;
        }))
        return L"holds a character that no name may hold";
    if (name.ends_with(L' ') || name.ends_with(L'.'))
        return L"ends with a blank or a dot";
    if (gbIsReservedName(name))
        return L"is the name of a device";
    return std::nullopt;
}

// The names of the folders below the path's drive or share.
std::vector<std::wstring_view> goNamesBelowRoot(const std::wstring& path)
{
    const wchar_t* below = PathSkipRootW(path.c_str());
    std::vector<std::wstring_view> names;
    for (std::wstring_view rest = below ? below : path.c_str(); !rest.empty();)
    {
        const size_t end = std::min(rest.find_first_of(LR"(\/)"), rest.size());
        names.push_back(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return names;
}

// A folder that cannot be made would lose every report of the run, the macro's as well, so the run refuses it.
// The administrator is shown the folder as the pattern names it, whose names stand where the checked ones do.
void gvCheckLogFolder(const std::wstring& folder, const std::wstring& shown)
{
    const std::vector<std::wstring_view> names = goNamesBelowRoot(folder);
    const std::vector<std::wstring_view> shownNames = goNamesBelowRoot(shown);
    for (size_t index = 0; index < names.size(); ++index)
    {
        if (const auto reason = goWhyNoFolder(names[index]))
            gvThrowError(E_ERROR_LOG_FOLDER,
                         goFormat(L"ErrorLogPath names a folder that Windows cannot make: '%s' %s.",
                                  std::wstring(index < shownNames.size() ? shownNames[index] : names[index]),
                                  *reason)
                             .c_str());
    }
}

// Relative, or with one leading backslash, it lies under the vault's root.
std::wstring goUnderVault(std::wstring folder, const std::wstring& vaultPath)
{
    if (folder.starts_with(L'\\') && !folder.starts_with(LR"(\\)"))
        folder.erase(0, 1);
    return PathIsRelativeW(folder.c_str()) ? goJoinPath(vaultPath, folder) : folder;
}
} // namespace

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

    // The administrator's own text is checked with a plain name for each of the file's values, whose own names
    // were made harmless one by one; joined, they may still spell a device, which the path's names are then
    // made harmless against, as the macro's Log does. A refusal shows the file's tags as the pattern writes
    // them. Before the first file, a folder named after the file is no folder yet.
    const std::wstring pattern = setting.value_or(Variant()).moAsText();
    bool waitsForFile = false;
    enum class FileValues
    {
        Real,
        Plain,
        AsWritten
    };
    const auto fill = [&](FileValues fileValues) {
        const std::wstring filled = MacroTemplate::mzFillPattern(pattern, [&](MacroTag tag) {
            std::optional<std::wstring> value = moTagValue(tag);
            waitsForFile = waitsForFile || !value;
            if (moTaskValues.contains(tag) || fileValues == FileValues::Real)
                return value;
            return fileValues == FileValues::Plain ? std::optional<std::wstring>(L"x") : std::nullopt;
        });
        return goUnderVault(filled, moTaskValues.at(MacroTag::VaultPath));
    };
    const std::wstring folder = fill(FileValues::Real);
    gvCheckLogFolder(fill(FileValues::Plain), fill(FileValues::AsWritten));
    if (waitsForFile)
        return {};
    return goJoinPath(goWithHarmlessNames(folder), moTaskValues.at(MacroTag::InstanceGuid) + L".log");
}

void MacroContext::mvAppendToErrorLog(std::wstring text) const
{
    const std::wstring path = moGetErrorLogPath();
    if (path.empty())
        return;

    // Each report is lines of its own, whichever line breaks its writer used.
    giReplaceAll(text, L"\r\n", L"\n");
    giReplaceAll(text, L"\r", L"\n");
    text.erase(text.find_last_not_of(L'\n') + 1);
    giReplaceAll(text, L"\n", L"\r\n");
    text += L"\r\n";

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
