#include "cad/ProcessJob.h"

#include "framework/ComError.h"

ProcessJob::ProcessJob() : mhJob(CreateJobObjectW(nullptr, nullptr))
{
    gvCheckWin32(mhJob != nullptr);
}

ProcessJob::~ProcessJob()
{
    if (miKept == 0)
    {
        TerminateJobObject(mhJob, CadProcess::miForcedExitCode);
        return;
    }
    glGuard([this] {
        for (const DWORD id : moListIDs())
        {
            if (id != miKept)
                CadProcess::mzOpen(id).mvTerminate();
        }
    });
}

CadProcess ProcessJob::moStartMinimised(std::wstring commandLine) const
{
    return CadProcess::mzStartMinimised(std::move(commandLine), mhJob);
}

std::vector<DWORD> ProcessJob::moListIDs() const
{
    // The list grows while it is read; a short one says how much room it needs.
    std::vector<ULONG_PTR> room(64);
    for (;;)
    {
        auto* list = reinterpret_cast<JOBOBJECT_BASIC_PROCESS_ID_LIST*>(room.data());
        const auto size = static_cast<DWORD>(room.size() * sizeof(ULONG_PTR));
        if (QueryInformationJobObject(mhJob, JobObjectBasicProcessIdList, list, size, nullptr))
            return {list->ProcessIdList, list->ProcessIdList + list->NumberOfProcessIdsInList};
        if (GetLastError() != ERROR_MORE_DATA)
            gvRaise(glLastError());
        room.resize(2 + 2 * std::max<size_t>(list->NumberOfAssignedProcesses, room.size()));
    }
}
