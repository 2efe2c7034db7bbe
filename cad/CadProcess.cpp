#include "cad/CadProcess.h"

#include "framework/ComError.h"

#include <psapi.h>

CadProcess CadProcess::mzStartMinimised(std::wstring commandLine)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_MINIMIZE;

    PROCESS_INFORMATION started{};
    if (commandLine.empty() || !CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                               nullptr, &startup, &started))
        return {};
    CloseHandle(started.hThread);
    return CadProcess(started.hProcess);
}

CadProcess CadProcess::mzOpen(DWORD id)
{
    return CadProcess(
        OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id));
}

std::vector<DWORD> CadProcess::mzListIDs()
{
    std::vector<DWORD> ids(1024);
    DWORD size = 0;
    gvCheckWin32(EnumProcesses(ids.data(), static_cast<DWORD>(ids.size() * sizeof(DWORD)), &size));
    ids.resize(size / sizeof(DWORD));
    return ids;
}

std::wstring CadProcess::moGetName() const
{
    wchar_t name[MAX_PATH];
    HMODULE first = nullptr;
    DWORD size = 0;
    if (!EnumProcessModules(mhProcess, &first, sizeof(HMODULE), &size))
        return {};
    return {name, GetModuleBaseNameW(mhProcess, first, name, MAX_PATH)};
}

std::optional<size_t> CadProcess::moGetWorkingSet() const
{
    PROCESS_MEMORY_COUNTERS counters{};
    if (!mhProcess || !GetProcessMemoryInfo(mhProcess, &counters, sizeof counters))
        return std::nullopt;
    return counters.WorkingSetSize;
}
