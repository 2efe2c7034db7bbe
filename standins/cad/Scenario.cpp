#include "standins/cad/Scenario.h"

#include "util/Path.h"
#include "util/Text.h"

#include <algorithm>
#include <cstring>

namespace cad
{
Scenario& Scenario::mzGet()
{
    static Scenario scenario;
    return scenario;
}

Scenario::Scenario()
{
    wchar_t home[MAX_PATH];
    moHome.assign(home, GetEnvironmentVariableW(goHomeVariable, home, MAX_PATH));
    if (const std::wstring path = goJoinPath(moHome, goScenarioFile); !moHome.empty() && gbFileExists(path))
        moText = KeyedText(goReadFile(path));

    for (const std::wstring& line : moText.moAll(L"fault"))
    {
        const auto fields = KeyedText::mzFields(line, 3);
        moFaults.push_back({fields[0], giLeadingNumber(fields[1]), line});
    }
}

std::wstring Scenario::moSetting(std::wstring_view name, std::wstring_view absent) const
{
    return moText.moFirst(name, absent);
}

void Scenario::mvNote(std::wstring_view event, std::wstring detail) const
{
    if (moHome.empty())
        return;

    static const HANDLE journal =
        CreateFileW(goJoinPath(moHome, goJournalFile).c_str(), FILE_APPEND_DATA,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0, nullptr);
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    std::ranges::replace(detail, L'\n', L'|');
    const std::string line =
        goEncode(std::to_wstring(now.QuadPart) + L';' + std::wstring(event) + L';' + detail + L'\n', CP_UTF8);
    DWORD written = 0;
    WriteFile(journal, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

HRESULT Scenario::mlPass(std::wstring_view call, std::wstring detail)
{
    mvNote(call, std::move(detail));
    const auto due = std::ranges::find_if(moFaults, [&](Fault& fault) {
        return (fault.moCall == call || fault.moCall == L"*") && fault.miToPass-- == 0;
    });
    if (due == moFaults.end())
        return S_OK;

    const auto fields = KeyedText::mzFields(due->moLine, 4);
    moText.mvRemove(L"fault", due->moLine);
    moFaults.erase(due);
    gvWriteFile(goJoinPath(moHome, goScenarioFile), moText.moBytes());
    return mlMisbehave(fields[2], fields[3]);
}

HRESULT Scenario::mlMisbehave(const std::wstring& action, const std::wstring& argument)
{
    if (action == L"crash")
        TerminateProcess(GetCurrentProcess(), EXCEPTION_ACCESS_VIOLATION);
    else if (action == L"hang")
        Sleep(INFINITE);
    else if (action == L"ignore")
        return S_FALSE;
    else if (action == L"mute")
        mbMuted = true;
    else if (action == L"grow")
    {
        const size_t size = static_cast<size_t>(giLeadingNumber(argument)) << 20;
        std::memset(VirtualAlloc(nullptr, size, MEM_COMMIT, PAGE_READWRITE), 1, size);
    }
    else if (action.ends_with(L"pop-up"))
    {
        const HWND owner = action == L"pop-up" ? mhMainWindow : nullptr;
        const int answer = MessageBoxW(owner, L"Somebody must answer this.", argument.c_str(), MB_OKCANCEL);
        mvNote(L"Answered", answer == IDOK ? L"OK" : L"Cancel");
    }
    else if (const auto code = static_cast<HRESULT>(std::wcstoul(argument.c_str(), nullptr, 0));
             action == L"fail" && FAILED(code))
        return code;
    else
        return E_FAIL;
    return S_OK;
}
} // namespace cad
