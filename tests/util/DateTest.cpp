/*
 * Checks how goFormatDate turns a DATE and a style number into text. gfDate builds the dates at
 * one fixed time of day, so a style that also tells the time shows 14:07:09. What counts is the
 * text left in the string passed in, which is reused from call to call, and the bool returned with
 * it.
 */
#include "util/Date.h"
#include "tests/support/Testing.h"

namespace
{
DATE gfDate(WORD year, WORD month, WORD day)
{
    // The third member is the day of the week, which the conversion to a DATE does not need.
    SYSTEMTIME time{year, month, 0, day, 14, 7, 9, 0};
    DATE date = 0;
    SystemTimeToVariantTime(&time, &date);
    return date;
}
} // namespace

// Day, month and two-digit year all differ, so that every field shows where it went.
TEST(Date, FollowsEveryStyleNumber)
{
    const std::pair<unsigned, const wchar_t*> cases[] = {
        {0, L"Mar 05 2007"},  {1, L"03/05/07"},      {2, L"07.03.05"},       {3, L"05/03/07"},
        {4, L"05.03.07"},     {5, L"05-03-07"},      {6, L"05 Mar 07"},      {7, L"Mar 05, 07"},
        {10, L"03-05-07"},    {11, L"07/03/05"},     {12, L"070305"},        {100, L"Mar 05 2007"},
        {101, L"03/05/2007"}, {102, L"2007.03.05"},  {103, L"05/03/2007"},   {104, L"05.03.2007"},
        {105, L"05-03-2007"}, {106, L"05 Mar 2007"}, {107, L"Mar 05, 2007"}, {109, L"Mar 05 2007"},
        {110, L"03-05-2007"}, {111, L"2007/03/05"},  {112, L"20070305"},     {113, L"05 March 2007"},
        {120, L"2007-03-05"}, {121, L"2007-03-05"},
    };
    const DATE date = gfDate(2007, 3, 5);
    std::wstring text;
    for (const auto& [style, expected] : cases)
    {
        EXPECT_TRUE(goFormatDate(text, date, style));
        EXPECT_EQ(text, expected) << style;
    }

    // Every number between and around those, negative ones included, also tells the time of day.
    for (const unsigned style : {8u, 9u, 13u, 99u, 108u, 114u, 119u, 122u, 0x7FFFFFFFu, 0xFFFFFFFFu})
    {
        EXPECT_TRUE(goFormatDate(text, date, style));
        EXPECT_EQ(text, L"05 March 2007 14:07:09:000") << style;
    }
}

TEST(Date, NamesEveryMonthInEnglish)
{
    const wchar_t* months[] = {L"January", L"February", L"March",     L"April",   L"May",      L"June",
                               L"July",    L"August",   L"September", L"October", L"November", L"December"};
    std::wstring text;
    for (WORD month = 1; month <= 12; ++month)
    {
        const std::wstring name = months[month - 1];
        // Day 28 exists in each month, so the loop can keep the day fixed.
        goFormatDate(text, gfDate(2024, month, 28), 113);
        EXPECT_EQ(text, L"28 " + name + L" 2024");
        goFormatDate(text, gfDate(2024, month, 28), 106);
        EXPECT_EQ(text, L"28 " + name.substr(0, 3) + L" 2024");
    }
}

TEST(Date, WritesNothingForTheDateZeroAndMinusOneForWhatCannotBeRead)
{
    std::wstring text;
    // 1e9 days lies far beyond the year 9999, where a DATE ends. Style 6 still writes its three
    // fields: -1 for the day, an empty month name between two spaces, and -1 for the year.
    EXPECT_TRUE(goFormatDate(text, 1e9, 6));
    EXPECT_EQ(text, L"-1  -1");
    // Zero returns false and leaves the string alone, so the text of the call before is still
    // there.
    EXPECT_FALSE(goFormatDate(text, 0, 6));
    EXPECT_EQ(text, L"-1  -1");
}
