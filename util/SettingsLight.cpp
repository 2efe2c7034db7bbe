#include "util/SettingsLight.h"

namespace
{
std::vector<HKEY> goSidesInOrder(unsigned flags)
{
    switch (flags & 0xFF)
    {
    case SettingsLight::MachineOnly:
        return {HKEY_LOCAL_MACHINE};
    case SettingsLight::UserOnly:
        return {HKEY_CURRENT_USER};
    case SettingsLight::MachineFirst:
        return {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER};
    case SettingsLight::UserFirst:
        return {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE};
    default:
        return {};
    }
}
} // namespace

Registry goMachineSettings()
{
    return {HKEY_LOCAL_MACHINE, goAddInKey};
}

Registry goUserSettings()
{
    return {HKEY_CURRENT_USER, goAddInKey, KEY_READ | KEY_WRITE, true};
}

std::wstring SettingsLight::moGetFolder(Folder kind)
{
    if (kind != Folder::Product)
        return {};

    if (moProductFolder.empty())
        moProductFolder = Registry(HKEY_LOCAL_MACHINE, goProductKey).moStringOrEmpty(L"Location");
    if (!moProductFolder.empty() && !moProductFolder.ends_with(L'\\'))
        moProductFolder += L'\\';
    return moProductFolder;
}

bool SettingsLight::mbOpenVaultKey(const std::wstring& vault, Registry& key, const wchar_t* valueName,
                                   bool create, unsigned flags) const
{
    if (vault.empty())
        return false;

    const REGSAM access = (flags & Read ? KEY_READ : 0) | (flags & Write ? KEY_WRITE : 0);
    for (const HKEY side : goSidesInOrder(flags))
    {
        const bool user = side == HKEY_CURRENT_USER;
        const REGSAM view = !user && (flags & Machine32BitView) ? KEY_WOW64_32KEY : 0;
        const Registry product(side, goProductKey, user ? KEY_READ | KEY_WRITE : KEY_READ | view, user);
        const Registry vaults(product, user ? L"Vaults" : L"Databases", access | view, create);
        if (key.Open(vaults, vault, access | view, create) && (!valueName || key.moRead(valueName)))
            return true;
    }
    return false;
}
