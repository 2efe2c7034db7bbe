// What the host's installer leaves in the registry.
#pragma once

#include "framework/ComPtr.h"
#include "sdk/Kov.h"
#include "util/Constants.h"

#include <string>

namespace host
{
constexpr wchar_t goAddInFile[] = L"QVTaskAddIn.dll";

// A file or folder that the build put beside the running executable.
[[nodiscard]] std::wstring goBuiltPath(std::wstring_view name);

// Registers the host's type library and names its folder, which holds the maker's libraries.
void gvInstall();

// Registers the built add-in and creates it through COM, as the host does when an administrator adds it.
[[nodiscard]] ComPtr<IKovAddIn5> goLoadAddIn();

// The built-in macro of a task type, from the loaded add-in.
[[nodiscard]] std::wstring goGetBuiltInMacro(TaskType type);
} // namespace host
