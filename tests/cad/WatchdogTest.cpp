#include "cad/Watchdog.h"
#include "cad/CadProcess.h"
#include "standins/common/Program.h"
#include "tests/support/CadFixture.h"

using namespace std::chrono_literals;

namespace
{
// Longer than three passes take at the clock's usual speed.
constexpr DWORD iLongerThanThreePasses = 1000;

class WatchdogTest : public CadTest
{
protected:
    // The application, idle after its start; only a watch or the test ends it.
    [[nodiscard]] static Handle mhStartApplication()
    {
        return goStartProgram(L'"' + host::goBuiltPath(LR"(qorvane\qorvapp.exe)") + L"\" /B");
    }

    static void mvEnd(HANDLE process)
    {
        TerminateProcess(process, 0);
        WaitForSingleObject(process, 10000);
    }
};
} // namespace

TEST_F(WatchdogTest, OnlyAWatchThatOutlastsItsPatienceEndsTheProcess)
{
    using Ending = std::function<void(Watchdog&, DWORD)>;
    const std::pair<const char*, Ending> endings[] = {
        {"stopped",
         [](Watchdog& watchdog, DWORD id) {
             watchdog.mpStartWatchdog(id, 3s);
             watchdog.mvStop();
         }},
        {"started again",
         [](Watchdog& watchdog, DWORD id) {
             watchdog.mpStartWatchdog(id, 3s);
             watchdog.mpStartWatchdog(id, 1h);
         }},
        {"scoped", [](Watchdog& watchdog, DWORD id) { const Watchdog::Watch watch(watchdog, id, 3s); }},
        {"destroyed", [](Watchdog&, DWORD id) { Watchdog().mpStartWatchdog(id, 3s); }},
    };
    for (const auto& [ending, end] : endings)
    {
        SCOPED_TRACE(ending);
        const Handle process = mhStartApplication();
        Watchdog watchdog;
        end(watchdog, GetProcessId(process));
        EXPECT_EQ(WaitForSingleObject(process, iLongerThanThreePasses), WAIT_TIMEOUT);
        watchdog.mvStop();
        mvEnd(process);
    }

    static_cast<void>(FastClock::mzTakeFullWaits());
    const Handle process = mhStartApplication();
    Watchdog watchdog;
    watchdog.mpStartWatchdog(GetProcessId(process), 3s);
    ASSERT_EQ(WaitForSingleObject(process, 10 * iLongerThanThreePasses), WAIT_OBJECT_0);
    watchdog.mvStop();
    DWORD exitCode = 0;
    EXPECT_TRUE(GetExitCodeProcess(process, &exitCode));
    EXPECT_EQ(exitCode, CadProcess::miForcedExitCode);
    EXPECT_THAT(FastClock::mzTakeFullWaits(), ElementsAre(1, 1, 1));
}

TEST_F(WatchdogTest, AWatchTellsOfTheWrongProductUntilTheNextOneBegins)
{
    moWorkstation.mvSetScenario("fault = Start; 0; pop-up; Error - Qorvane Task Scheduler");
    const Handle process = mhStartApplication();
    const DWORD id = GetProcessId(process);
    Watchdog watchdog;
    watchdog.mpStartWatchdog(id, 1h);
    // However long a busy machine takes to start the application and show its box.
    for (int look = 0; look < 6000 && moWorkstation.moDetailsOf(L"Answered").empty(); ++look)
        Sleep(10);
    watchdog.mvStop();
    EXPECT_THAT(moWorkstation.moDetailsOf(L"Answered"), ElementsAre(L"OK"));
    EXPECT_TRUE(watchdog.mbSawProductTypeError());

    watchdog.mpStartWatchdog(id, 1h);
    watchdog.mvStop();
    EXPECT_FALSE(watchdog.mbSawProductTypeError());
    mvEnd(process);
}
