// The product's settings in the registry: its installation folder and the values kept per vault.
#pragma once

#include "util/Registry.h"

constexpr wchar_t goProductKey[] = LR"(Software\Qorvane\Applications\Ledrasuite Enterprise)";
constexpr wchar_t goAddInKey[] = LR"(Software\Qorvane\Applications\Ledrasuite Enterprise\QVTaskAddIn)";

// The add-in's own keys. The user's is made when it is missing.
[[nodiscard]] Registry goMachineSettings();
[[nodiscard]] Registry goUserSettings();

class SettingsLight
{
public:
    enum class Folder
    {
        Product = 5,
    };

    // One of the four orders, combined with the access wanted.
    enum VaultKeyFlags : unsigned
    {
        MachineOnly = 1,
        UserOnly = 2,
        MachineFirst = 4,
        UserFirst = 8,
        Read = 0x100,
        Write = 0x200,
        Machine32BitView = 0x400,
    };

    // Ends in a backslash; empty when the registry does not name the folder.
    [[nodiscard]] std::wstring moGetFolder(Folder kind);

    // Opens the first key of the vault that holds the value, or just the first key when no value is named.
    bool mbOpenVaultKey(const std::wstring& vault, Registry& key, const wchar_t* valueName, bool create,
                        unsigned flags) const;

private:
    std::wstring moProductFolder;
};
