#include "cad/Watchdog.h"

#include "cad/CadProcess.h"
#include "framework/ComError.h"
#include "util/Wait.h"

#include <string_view>

using namespace std::chrono_literals;

namespace
{
enum class Answer
{
    None,
    Enter,
    Escape,
    Close,
    ProductTypeError,
};

struct Title
{
    explicit Title(HWND window) : moText(moBuffer, GetWindowTextW(window, moBuffer, MAX_PATH)) {}

    wchar_t moBuffer[MAX_PATH];
    std::wstring_view moText;
};

// The first rule that applies decides.
Answer geChooseAnswer(HWND window)
{
    const Title own(window);
    const std::wstring_view title = own.moText;
    if (title.starts_with(L"Qorvane") || title.find(L"Qorvapp.exe") != title.npos)
        return Answer::Enter;
    if (title == L"Trellane")
        return Title(GetParent(window)).moText.starts_with(L"Qorvane") ? Answer::Escape : Answer::None;
    if (title == L"Microsoft Visual Basic")
        return Answer::Enter;
    if (title.starts_with(L"Microsoft Visual Basic [break]"))
        return Answer::Close;
    return title.ends_with(L"Qorvane Task Scheduler") ? Answer::ProductTypeError : Answer::None;
}

void gvPostKey(HWND window, WPARAM key)
{
    PostMessageW(window, WM_KEYDOWN, key, 0);
    PostMessageW(window, WM_KEYUP, key, 0);
}
} // namespace

HANDLE Watchdog::mpStartWatchdog(DWORD processId, std::chrono::seconds patience)
{
    mvStop();
    zmbProductTypeErrorDetected = false;
    miProcessID = processId;
    moPatience = patience;

    mhStop = Handle(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    gvCheckWin32(mhStop != nullptr);
    mhThread = Handle(CreateThread(nullptr, 0, mlWatchdog, this, 0, nullptr));
    gvCheckWin32(mhThread != nullptr);
    return mhThread;
}

void Watchdog::mvStop() noexcept
{
    if (mhThread)
    {
        SetEvent(mhStop);
        WaitForSingleObject(mhThread, INFINITE);
    }
    mhThread.reset();
    mhStop.reset();
}

DWORD WINAPI Watchdog::mlWatchdog(void* watchdog) noexcept
{
    Watchdog& self = *static_cast<Watchdog*>(watchdog);
    if (gbWait(0s, self.mhStop))
        return 0;

    // A pass takes a second.
    for (auto pass = self.moPatience.count(); pass > 0; --pass)
    {
        EnumWindows(mzAnswerPopUp, reinterpret_cast<LPARAM>(&self));
        if (gbWait(1s, self.mhStop))
            return 0;
    }

    // Ending the process ends the call in which the run is blocked, and the run cleans up. Only the right to
    // end it is asked for, which a process on its way out still grants.
    const Handle process(OpenProcess(PROCESS_TERMINATE, FALSE, self.miProcessID));
    TerminateProcess(process, CadProcess::miForcedExitCode);
    return 0;
}

BOOL CALLBACK Watchdog::mzAnswerPopUp(HWND window, LPARAM watchdog) noexcept
{
    Watchdog& self = *reinterpret_cast<Watchdog*>(watchdog);
    DWORD owner = 0;
    if (!GetWindowThreadProcessId(window, &owner) || owner != self.miProcessID)
        return TRUE;

    const Answer answer = geChooseAnswer(window);
    if (answer == Answer::ProductTypeError)
        zmbProductTypeErrorDetected = true;

    if (answer == Answer::Close)
        PostMessageW(window, WM_CLOSE, 0, 0);
    else if (answer != Answer::None)
        gvPostKey(window, answer == Answer::Escape ? VK_ESCAPE : VK_RETURN);
    return TRUE;
}
