/*
 * Checks that an StlExportOverride puts a task's STL settings into the registry while it lives,
 * and brings back the earlier state when it ends. The cases run on one key, so each of them also
 * relies on the one before having restored it. A second test covers a missing key and a failure
 * during construction.
 */
#include "addin/StlExportOverride.h"
#include "tests/support/Fixtures.h"

using namespace std::string_literals;

namespace
{
constexpr wchar_t oKey[] = LR"(SOFTWARE\Qorvane\Qorvane 2025\Export Settings)";
constexpr wchar_t oNumber[] = L"STL Tessellation Number";
constexpr wchar_t oAngle[] = L"STL Tessellation Angle Tolerance";
} // namespace

using StlExportOverrideTest = HostTest;

TEST_F(StlExportOverrideTest, SetsWhatTheTaskHasAndPutsEverythingBack)
{
    // The number keeps within 42 and 1008: a deviation of -50 gives 42 just as 0.1 does, and 1e12
    // gives 1008 just as 100 does. A result of 7 is the original, left alone because the quality
    // is not 3 or no deviation is given. Angles go from degrees to radians, so 30 becomes
    // 0.52359878.
    const std::tuple<host::Variables, DWORD, const wchar_t*> cases[] = {
        {{{L"StlQuality", 3}, {L"StlCustomDeviation", 0.1}, {L"StlCustomAngle", 0.5}}, 42, L"0.00872665"},
        {{{L"StlQuality", 3}, {L"StlCustomDeviation", 100}}, 1008, L""},
        {{{L"StlQuality", 3}, {L"StlCustomDeviation", -50}}, 42, L""}, // stored before the page checked it
        {{{L"StlQuality", 3}, {L"StlCustomDeviation", 1e12}}, 1008, L""},
        {{{L"StlQuality", L"3"}, {L"StlCustomAngle", L"30"}}, 7, L"0.52359878"},
        {{{L"StlQuality", 2}, {L"StlCustomDeviation", 1.5}}, 7, L""},
        {{{L"StlQuality", L"custom"}, {L"StlCustomDeviation", 1.5}}, 7, L""}, // no quality that reads as one
    };
    // The value reads as 7 but has an unusual type, so comparing it afterwards shows that type and
    // bytes are restored, and not merely the number.
    const Registry::Value original{REG_DWORD_BIG_ENDIAN, "\0\0\0\7"s};
    Registry settings = goKey(HKEY_CURRENT_USER, oKey);
    settings.mbWrite(oNumber, original);
    for (const auto& [variables, number, angle] : cases)
    {
        {
            // The override lives in a block of its own, so that its destructor has run before the
            // restored values are read.
            const StlExportOverride stl(goCreate<host::TaskInstance>(variables));
            EXPECT_EQ(settings.miDwordOr(oNumber, 0), number);
            EXPECT_EQ(settings.moStringOrEmpty(oAngle), angle);
        }
        EXPECT_EQ(settings.moRead(oNumber), original);
        // The angle was not there at first, so it must be gone again. An empty string left behind
        // would differ from nullopt here.
        EXPECT_EQ(settings.moRead(oAngle), std::nullopt);
    }
}

TEST_F(StlExportOverrideTest, LeavesNoTraceWithoutTheKeyOrAfterAFailure)
{
    mpInstance->moVariables = {{L"StlQuality", 3}, {L"StlCustomDeviation", 1.5}};
    const StlExportOverride withoutKey(mpInstance);
    // The override must not create the key when it is missing.
    EXPECT_FALSE(Registry(HKEY_CURRENT_USER, oKey));

    Registry settings = goKey(HKEY_CURRENT_USER, oKey);
    const auto failing = goFailCalls(L"Task.GetValue", E_FAIL, L"StlCustomAngle");
    // A constructor that raises gets no destructor call, so the constructor itself has to see to
    // it that no number stays behind.
    EXPECT_RAISES(StlExportOverride(mpInstance), E_FAIL);
    EXPECT_EQ(settings.moRead(oNumber), std::nullopt);
}
