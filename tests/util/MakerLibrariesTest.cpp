/*
 * Checks that names of output formats and the DPI helper depend on libraries found through the
 * product's Location value, and that a failed lookup is not remembered.
 */
#include "sdk/Smudgepad.h"
#include "tests/support/Fixtures.h"
#include "util/OutputFormat.h"

using MakerLibrariesTest = MachineTest;

TEST_F(MakerLibrariesTest, AMissingLibraryIsAFailureThatALaterCallGetsOver)
{
    goKey(HKEY_LOCAL_MACHINE, goProductKey).mbDelete(L"Location");
    EXPECT_RAISES(goGetFormatNames(), HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND));
    EXPECT_RAISES(CDPIHelper::getInstance(), HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND));

    host::gvInstall();
    EXPECT_EQ(CDPIHelper::getInstance().getSystemDPI(), 96);
    EXPECT_EQ(goGetFormatName(OutputFormat::Pdf3D), L"3D PDF - MBD (*.pdf)");
    // The 23 formats are numbered from 0, so 23 is one past the last and gives an empty name.
    EXPECT_EQ(goGetFormatName(OutputFormat{23}), L"");
    EXPECT_THAT(goGetFormatNames(), SizeIs(23));
}

TEST_F(MakerLibrariesTest, TextsComeFromTheProductFolder)
{
    mvTranslate("[TS]\r\n142=SCHRITT (*.step)\r\n");

    // The translation holds entry 142 alone; a format without an entry keeps its English text.
    EXPECT_EQ(goGetFormatName(OutputFormat::Step), L"SCHRITT (*.step)");
    EXPECT_EQ(goGetFormatName(OutputFormat::Stl), L"STL (*.stl)");
}
