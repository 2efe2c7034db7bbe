#include "cad/StartupEntries.h"
#include "cad/QVManager.h"
#include "tests/support/Fixtures.h"

using namespace std::string_literals;
using StartupEntriesTest = MachineTest;

TEST_F(StartupEntriesTest, PutsBackOnceWhetherToldOrDestroyed)
{
    const Registry::Value on{REG_DWORD, "\1\0\0\0"s};
    const Registry::Value off{REG_DWORD, "\0\0\0\0"s};
    Registry entry = goKey(HKEY_CURRENT_USER, LR"(Software\Qorvane\AddInsStartup\On)");
    entry.mbWrite(nullptr, on);
    {
        const StartupEntries suppressed;
        EXPECT_EQ(entry.moRead(nullptr), off);
    }
    EXPECT_EQ(entry.moRead(nullptr), on);

    // What the user switches off after the restore stays off.
    {
        StartupEntries suppressed;
        suppressed.mvRestoreStartupEntries();
        EXPECT_EQ(entry.moRead(nullptr), on);
        entry.mbWrite(nullptr, off);
    }
    EXPECT_EQ(entry.moRead(nullptr), off);

    // A second suppression does not take the first one's "off" for the user's.
    entry.mbWrite(nullptr, on);
    QVManager manager;
    manager.mvSuppressAddInStartup(false);
    manager.mvSuppressAddInStartup(false);
    EXPECT_EQ(entry.moRead(nullptr), off);
    manager.mvSuppressAddInStartup(true);
    EXPECT_EQ(entry.moRead(nullptr), on);
}
