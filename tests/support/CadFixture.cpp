/*
 * Speeds up the waits of the running executable and frames each CAD test with a temporary folder
 * that must be empty again at the end. Waits that time out are collected under a lock until a test
 * takes them.
 */
#include "tests/support/CadFixture.h"

#include "tests/support/Image.h"

#include <filesystem>
#include <mutex>

namespace
{
std::mutex oWaitsLock;
std::vector<int> oFullWaits;

DWORD WINAPI giWaitQuickly(HANDLE object, DWORD milliseconds, BOOL)
{
    const DWORD result = WaitForSingleObject(object, milliseconds / FastClock::miSpeed);
    // A zero wait only polls, so its timeout isn't noted. At speed 10, a wait of 30000 ms lasts
    // 3000 ms and is noted as 30.
    if (result == WAIT_TIMEOUT && milliseconds > 0)
    {
        const std::scoped_lock guard(oWaitsLock);
        oFullWaits.push_back(static_cast<int>(milliseconds / 1000));
    }
    return result;
}
} // namespace

void FastClock::mzAttach(HMODULE module)
{
    Image(module).mvRedirect("WaitForSingleObjectEx", reinterpret_cast<void*>(giWaitQuickly));
}

std::vector<int> FastClock::mzTakeFullWaits()
{
    const std::scoped_lock guard(oWaitsLock);
    return std::exchange(oFullWaits, {});
}

CadTest::CadTest()
try
{
    FastClock::mzAttach(GetModuleHandleW(nullptr));
    gbCreateFolders(moScratch(L"Temp"));
    SetEnvironmentVariableW(L"TMP", moScratch(L"Temp").c_str());
}
catch (...)
{
    gvRethrowForGoogleTest();
}

CadTest::~CadTest()
{
    mvExpectNothingLeft();
}

void CadTest::mvExpectNothingLeft() const
{
    EXPECT_THAT(cad::Workstation::mzRunningProcesses(), IsEmpty());
    EXPECT_TRUE(std::filesystem::is_empty(moScratch(L"Temp")));
}
