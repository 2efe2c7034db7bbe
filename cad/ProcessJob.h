// The processes of one launch: the driver claims only what the launch started, and leaves nothing else behind.
#pragma once

#include "cad/CadProcess.h"

class ProcessJob
{
public:
    // Raises when the system gives no job.
    ProcessJob();
    ProcessJob(const ProcessJob&) = delete;
    ProcessJob& operator=(const ProcessJob&) = delete;

    // Ends every process of the job but the one kept.
    ~ProcessJob();

    [[nodiscard]] CadProcess moStartMinimised(std::wstring commandLine) const;
    [[nodiscard]] bool mbHolds(const CadProcess& process) const { return process.mbIsIn(mhJob); }
    void mvKeep(DWORD processId) { miKept = processId; }

private:
    [[nodiscard]] std::vector<DWORD> moListIDs() const;

    Handle mhJob;
    DWORD miKept = 0;
};
