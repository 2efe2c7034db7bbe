// The stand-in CAD application installed beside the host, and a clock that runs fast.
#pragma once

#include "standins/cad/Workstation.h"
#include "tests/support/Fixtures.h"

#include <atomic>

// Shortens the waits of a module, all of which go through one import.
class FastClock
{
public:
    static void mzAttach(HMODULE module);

    // The application needs real time to start and to quit, so the usual speed is a modest one.
    static inline std::atomic<int> miSpeed = 10;

    // The waits so far that nothing cut short, in seconds as the module asked for them.
    [[nodiscard]] static std::vector<int> mzTakeFullWaits();
};

// No test may leave a CAD process or a macro file behind.
class CadTest : public HostTest
{
protected:
    CadTest();
    ~CadTest() override;

    void mvExpectNothingLeft() const;

    cad::Workstation moWorkstation{moScratch(L"Workstation")};
};
