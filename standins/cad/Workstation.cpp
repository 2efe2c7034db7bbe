#include "standins/cad/Workstation.h"

#include "framework/Handle.h"
#include "sdk/Qorvapp.h"
#include "standins/cad/Scenario.h"
#include "standins/common/Program.h"
#include "standins/common/RegisteredInterfaces.h"
#include "standins/host/Installation.h"
#include "util/Path.h"
#include "util/Registry.h"

#include <tlhelp32.h>

#include <filesystem>
#include <set>

namespace cad
{
Workstation::Workstation(std::wstring home) : moHome(std::move(home))
{
    gvCheckWin32(gbCreateFolders(goJoinPath(moHome, L"Printers")) &&
                 SetEnvironmentVariableW(goHomeVariable, moHome.c_str()));
    if (giRunProgram(L'"' + host::goBuiltPath(LR"(qorvane\qorvapp.exe)") + L"\" /Register") != 0)
        gvRaise(SELFREG_E_CLASS);

    // The add-in's sinks are objects of this process, which the application lets go of after its calls to them.
    static const IID sinks[] = {DIID_DQorvappEvents, DIID_DPartDocEvents, DIID_DAssemblyDocEvents,
                                DIID_DDrawingDocEvents, DIID_DModelViewEvents};
    static const RegisteredInterfaces registered(sinks);
}

Workstation::~Workstation()
{
    for (const DWORD id : mzRunningProcesses())
    {
        const Handle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id));
        TerminateProcess(process, 1);
        WaitForSingleObject(process, INFINITE);
    }
}

void Workstation::mvSetScenario(std::string_view lines) const
{
    gvWriteFile(goJoinPath(moHome, goScenarioFile), lines);
    gvWriteFile(goJoinPath(moHome, goJournalFile), {});
}

void Workstation::mvInstallConnectedPlatform() const
{
    const std::wstring folder = goJoinPath(moHome, L"Platform");
    gvCheckWin32(gbCreateFolders(folder));
    gvWriteFile(goJoinPath(folder, L"Omniplane.dat"), {});
    for (const wchar_t* name : {L"PELSTART.exe", L"QVXDesktopLauncher.exe"})
        gvWriteFile(goJoinPath(folder, name), goReadFile(host::goBuiltPath(LR"(qorvane\launcher.exe)")));

    Registry(HKEY_LOCAL_MACHINE, LR"(SOFTWARE\Brannvik Werke\QVXConnectors\QVXDesktopLauncher)", KEY_WRITE,
             true)
        .mbWriteString(L"Path", folder);
    Registry server(HKEY_CURRENT_USER, LR"(Software\Brannvik Werke\QORVANELEDRA\Servers\OMNIPLANE)", KEY_WRITE,
                    true);
    for (const auto& [name, value] : {std::pair{L"SpaceURL", L"space"},
                                      {L"MyAppsURL", L"apps"},
                                      {L"RegistryURL", L"registry"},
                                      {L"Tenant", L"tenant"}})
        server.mbWriteString(name, value);
}

void Workstation::mvAddPrinter(const std::wstring& name) const
{
    gvCheckWin32(gbCreateFolders(goJoinPath(moHome, LR"(Printers\)" + name)));
}

std::vector<Workstation::Event> Workstation::moReadJournal() const
{
    std::vector<Event> events;
    const std::wstring path = goJoinPath(moHome, goJournalFile);
    for (const std::wstring& line :
         goSplit(goDecode(gbFileExists(path) ? goReadFile(path) : "", CP_UTF8), L'\n'))
    {
        const auto fields = KeyedText::mzFields(line, 3);
        events.push_back({std::stoll(fields[0]), fields[1], fields[2]});
    }
    return events;
}

// Each process strikes out its faults as they happen.
bool Workstation::mbAllFaultsHappened() const
{
    return KeyedText(goReadFile(goJoinPath(moHome, goScenarioFile))).moAll(L"fault").empty();
}

std::vector<std::wstring> Workstation::moDetailsOf(std::wstring_view event) const
{
    std::vector<std::wstring> details;
    for (const Event& entry : moReadJournal())
    {
        if (entry.moName == event)
            details.push_back(entry.moDetail);
    }
    return details;
}

std::vector<KeyedText> Workstation::moTakePrintJobs() const
{
    using namespace std::filesystem;
    std::vector<KeyedText> jobs;
    for (const auto& entry :
         std::set<directory_entry>(recursive_directory_iterator(goJoinPath(moHome, L"Printers")), {}))
    {
        if (entry.is_directory())
            continue;
        jobs.emplace_back(goReadFile(entry.path())).mvAdd(L"printer", entry.path().parent_path().filename());
        gbDeleteFile(entry.path());
    }
    return jobs;
}

std::vector<unsigned long> Workstation::mzRunningProcesses()
{
    std::vector<DWORD> ids;
    const Handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32W process{};
    process.dwSize = sizeof process;
    for (BOOL more = Process32FirstW(snapshot, &process); more; more = Process32NextW(snapshot, &process))
    {
        if (gbEqualNoCase(process.szExeFile, L"qorvapp.exe"))
            ids.push_back(process.th32ProcessID);
    }
    return ids;
}
} // namespace cad
