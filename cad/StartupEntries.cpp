#include "cad/StartupEntries.h"

#include "util/Text.h"

#include <utility>

namespace
{
constexpr const wchar_t* oParentKeys[] = {LR"(Software\Qorvane\AddInsStartup)",
                                          LR"(Software\Qorvane\Startup\Applications)"};
constexpr REGSAM iAccess = KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY;

// An entry is on when its default value is the number 1 or any text.
bool gbSwitchOff(Registry& entry, const Registry::Value& value)
{
    if (value.miType == REG_DWORD)
        return entry.miDwordOr(nullptr, 0) == 1 && entry.mbWriteDword(nullptr, 0);
    return !entry.moStringOrEmpty(nullptr).empty() && entry.mbWriteString(nullptr, {});
}
} // namespace

StartupEntries::StartupEntries()
{
    for (const wchar_t* parent : oParentKeys)
        mvDisableStartupEntries(parent);
}

void StartupEntries::mvRestoreStartupEntries() noexcept
{
    for (const auto& [path, value] : std::exchange(moSwitchedOff, {}))
        Registry(HKEY_CURRENT_USER, path, iAccess).mbWrite(nullptr, value);
}

void StartupEntries::mvDisableStartupEntries(const std::wstring& parentPath)
{
    for (const std::wstring& name : Registry(HKEY_CURRENT_USER, parentPath).moListSubKeys())
    {
        const std::wstring path = goFormat(LR"(%s\%s)", parentPath, name);
        Registry entry(HKEY_CURRENT_USER, path, iAccess);
        if (const auto value = entry.moRead(nullptr); value && gbSwitchOff(entry, *value))
            moSwitchedOff.emplace(path, *value);
    }
}
