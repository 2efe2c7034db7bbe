// A process that the driver has started or attached to. Holding its handle keeps its id from being reused.
#pragma once

#include "framework/Handle.h"

#include <optional>
#include <string>
#include <vector>

class CadProcess
{
public:
    static constexpr UINT miForcedExitCode = 255;

    CadProcess() = default;

    // Both give an empty object on failure. A process to be started inside a job that cannot be put there is
    // ended before it has run.
    [[nodiscard]] static CadProcess mzStartMinimised(std::wstring commandLine, HANDLE job = nullptr);
    [[nodiscard]] static CadProcess mzOpen(DWORD id);

    [[nodiscard]] static std::vector<DWORD> mzListIDs();

    explicit operator bool() const noexcept { return mhProcess != nullptr; }
    [[nodiscard]] HANDLE mhGet() const noexcept { return mhProcess; }
    [[nodiscard]] DWORD miGetID() const noexcept { return mhProcess ? GetProcessId(mhProcess) : 0; }
    [[nodiscard]] bool mbIsIn(HANDLE job) const;
    [[nodiscard]] std::wstring moGetName() const;
    [[nodiscard]] std::optional<size_t> moGetWorkingSet() const;

    void mvTerminate() const noexcept { TerminateProcess(mhProcess, miForcedExitCode); }

private:
    explicit CadProcess(HANDLE process) : mhProcess(process) {}

    Handle mhProcess;
};
