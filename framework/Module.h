// What all code of one binary shares: its module handle, its resources and its lock count.
#pragma once

#include "framework/Platform.h"

#include <string>
#include <string_view>

// Null until a library sets it, which Windows takes to mean the executable.
[[nodiscard]] HINSTANCE ghGetModuleInstance() noexcept;
void gvSetModuleInstance(HINSTANCE module) noexcept;

[[nodiscard]] std::wstring goGetModulePath(HINSTANCE module = ghGetModuleInstance());

// The bytes of a resource, valid while the module is loaded.
[[nodiscard]] std::string_view goLoadResource(const wchar_t* type, int id,
                                              HINSTANCE module = ghGetModuleInstance());

// Keeps the module from being unloaded for as long as it exists.
class ModuleLock
{
public:
    ModuleLock() noexcept { mzLock(); }
    ModuleLock(const ModuleLock&) = delete;
    ModuleLock& operator=(const ModuleLock&) = delete;
    ~ModuleLock() { mzUnlock(); }

    static void mzLock() noexcept;
    static void mzUnlock() noexcept;
    [[nodiscard]] static long mzCount() noexcept;
};
