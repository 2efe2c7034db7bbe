#include "framework/Module.h"

#include "framework/ComError.h"

#include <atomic>

namespace
{
HINSTANCE hModule = nullptr;
std::atomic<long> lLocks = 0;
} // namespace

HINSTANCE ghGetModuleInstance() noexcept
{
    return hModule;
}

void gvSetModuleInstance(HINSTANCE module) noexcept
{
    hModule = module;
}

std::wstring goGetModulePath(HINSTANCE module)
{
    for (std::wstring path(MAX_PATH, L'\0');; path.resize(2 * path.size()))
    {
        const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        gvCheckWin32(length != 0);
        if (length < path.size())
            return path.substr(0, length);
    }
}

std::string_view goLoadResource(const wchar_t* type, int id, HINSTANCE module)
{
    const HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(id), type);
    gvCheckWin32(resource != nullptr);
    const void* bytes = LockResource(LoadResource(module, resource));
    gvCheckWin32(bytes != nullptr);
    return {static_cast<const char*>(bytes), SizeofResource(module, resource)};
}

void ModuleLock::mzLock() noexcept
{
    ++lLocks;
}

void ModuleLock::mzUnlock() noexcept
{
    --lLocks;
}

long ModuleLock::mzCount() noexcept
{
    return lLocks;
}
