// Numbers and texts that several folders share.
#pragma once

#include "framework/Platform.h"

// Stored in tasks. A number outside the list is kept, and each reader treats it as its "other" case.
enum class TaskType : int
{
    Unknown = 0,
    Convert = 1,
    Print = 2,
    Script = 3,
};

// Stands for the vault's root folder in paths that a task stores.
constexpr wchar_t goVaultPathTag[] = L"<VaultPath>";

// The message by which a window is asked for its class name.
[[nodiscard]] inline UINT giGetClassNameMessage() noexcept
{
    static const UINT message = RegisterWindowMessageW(L"WM_GET_HWNDCLASSNAME");
    return message;
}
