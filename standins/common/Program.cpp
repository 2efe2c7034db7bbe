#include "standins/common/Program.h"

#include "framework/ComError.h"

Handle goStartProgram(std::wstring commandLine)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    gvCheckWin32(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                &startup, &started));
    CloseHandle(started.hThread);
    return Handle(started.hProcess);
}

DWORD giRunProgram(std::wstring commandLine)
{
    const Handle process = goStartProgram(std::move(commandLine));
    DWORD exitCode = 0;
    WaitForSingleObject(process, INFINITE);
    GetExitCodeProcess(process, &exitCode);
    return exitCode;
}
