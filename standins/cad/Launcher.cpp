// The connected platform's launcher: starts the installed application with the arguments in its environment.
#include "standins/cad/Scenario.h"
#include "standins/common/Program.h"
#include "util/Path.h"
#include "util/Registry.h"

namespace
{
constexpr wchar_t oStaying[] = L" --stay";
constexpr DWORD iStayMilliseconds = 60000;
} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // A process of the platform's own, which a launcher may leave running.
    if (std::wstring_view(GetCommandLineW()).ends_with(oStaying))
    {
        Sleep(iStayMilliseconds);
        return 0;
    }

    const cad::Scenario& scenario = cad::Scenario::mzGet();
    scenario.mvNote(L"Launcher", GetCommandLineW());
    if (scenario.moSetting(L"launcher", {}) == L"leaves a process")
    {
        wchar_t self[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        glGuard([&] {
            const Handle left = goStartProgram(L'"' + std::wstring(self) + L'"' + oStaying);
            scenario.mvNote(L"LauncherLeft", std::to_wstring(GetProcessId(left)));
        });
    }

    wchar_t arguments[MAX_PATH] = {};
    GetEnvironmentVariableW(L"QVXDesktopLauncherExtraCommandLineArguments", arguments, MAX_PATH);
    Registry setup(HKEY_LOCAL_MACHINE, LR"(SOFTWARE\Qorvane\Qorvane 2025\Setup)");
    const std::wstring program = goJoinPath(setup.moStringOrEmpty(L"Qorvane Folder"), L"qorvapp.exe");
    return FAILED(glGuard([&] { goStartProgram(goFormat(L"\"%s\" %s", program, arguments)); }));
}
