// The connected platform's launcher: starts the installed application with the arguments in its environment.
#include "standins/cad/Scenario.h"
#include "standins/common/Program.h"
#include "util/Path.h"
#include "util/Registry.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    cad::Scenario::mzGet().mvNote(L"Launcher", GetCommandLineW());

    wchar_t arguments[MAX_PATH] = {};
    GetEnvironmentVariableW(L"QVXDesktopLauncherExtraCommandLineArguments", arguments, MAX_PATH);
    Registry setup(HKEY_LOCAL_MACHINE, LR"(SOFTWARE\Qorvane\Qorvane 2025\Setup)");
    const std::wstring program = goJoinPath(setup.moStringOrEmpty(L"Qorvane Folder"), L"qorvapp.exe");
    return FAILED(glGuard([&] { goStartProgram(goFormat(L"\"%s\" %s", program, arguments)); }));
}
