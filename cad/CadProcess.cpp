#include "cad/CadProcess.h"

#include "framework/ComError.h"

#include <psapi.h>

CadProcess CadProcess::mzStartMinimised(std::wstring commandLine, HANDLE job)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_MINIMIZE;

    // Inside a job from its first instruction, so that nothing it starts can escape the job.
    PROCESS_INFORMATION started{};
    if (commandLine.empty() ||
        !CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, job ? CREATE_SUSPENDED : 0,
                        nullptr, nullptr, &startup, &started))
        return {};
    const Handle thread(started.hThread);
    CadProcess process(started.hProcess);
    if (job && (!AssignProcessToJobObject(job, process.mhGet()) || ResumeThread(thread) == DWORD(-1)))
    {
        process.mvTerminate();
        return {};
    }
    return process;
}

CadProcess CadProcess::mzOpen(DWORD id)
{
    return CadProcess(
        OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id));
}

std::vector<DWORD> CadProcess::mzListIDs()
{
    // A full list may have been cut short.
    std::vector<DWORD> ids(1024);
    for (DWORD size = 0;; ids.resize(2 * ids.size()))
    {
        const auto capacity = static_cast<DWORD>(ids.size() * sizeof(DWORD));
        gvCheckWin32(EnumProcesses(ids.data(), capacity, &size));
        if (size < capacity)
        {
            ids.resize(size / sizeof(DWORD));
            return ids;
        }
    }
}

bool CadProcess::mbIsIn(HANDLE job) const
{
    BOOL inside = FALSE;
    return mhProcess && IsProcessInJob(mhProcess, job, &inside) && inside;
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
