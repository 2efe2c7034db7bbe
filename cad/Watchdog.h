// Answers the CAD application's known pop-ups while nobody sits in front of it, on a thread of its own, and
// ends the process when a watch outlasts its patience.
#pragma once

#include "framework/Handle.h"

#include <atomic>
#include <chrono>

class Watchdog
{
public:
    // Starts a watch for as long as it exists.
    class [[nodiscard]] Watch
    {
    public:
        Watch(Watchdog& watchdog, DWORD processId, std::chrono::seconds patience) : moWatchdog(watchdog)
        {
            watchdog.mpStartWatchdog(processId, patience);
        }
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;
        ~Watch() { moWatchdog.mvStop(); }

    private:
        Watchdog& moWatchdog;
    };

    Watchdog() = default;
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
    ~Watchdog() { mvStop(); }

    // Stops the earlier watch first, and forgets what it saw. Raises when the system gives no thread; answers
    // the thread that watches.
    HANDLE mpStartWatchdog(DWORD processId, std::chrono::seconds patience);

    // Returns once the thread is gone, so that nothing the watch did can overlap what the caller does next.
    void mvStop() noexcept;

    // A start may create the process after the watch has begun, or find another.
    void mvFollow(DWORD processId) noexcept { miProcessID = processId; }

    // Whether the last watch answered the box that says the application runs as the wrong product. Read it
    // after a stop. It is the process's, as the application's product is.
    [[nodiscard]] static bool mbSawProductTypeError() noexcept { return zmbProductTypeErrorDetected; }

private:
    static DWORD WINAPI mlWatchdog(void* watchdog) noexcept;
    static BOOL CALLBACK mzAnswerPopUp(HWND window, LPARAM watchdog) noexcept;

    Handle mhThread;
    Handle mhStop;

    // What the thread reads.
    std::chrono::seconds moPatience{};
    std::atomic<DWORD> miProcessID = 0;
    static inline std::atomic<bool> zmbProductTypeErrorDetected = false;
};
