#include "util/Date.h"
#include "tests/support/Testing.h"

TEST(Date, FollowsTheStyleNumber)
{
    SYSTEMTIME time{2007, 3, 0, 5, 14, 7, 9, 0};
    DATE date = 0;
    SystemTimeToVariantTime(&time, &date);

    const std::pair<unsigned, const wchar_t*> cases[] = {
        {0, L"Mar 05 2007"},  {2, L"07.03.05"},
        {7, L"Mar 05, 07"},   {12, L"070305"},
        {101, L"03/05/2007"}, {113, L"05 March 2007"},
        {121, L"2007-03-05"}, {108, L"05 March 2007 14:07:09:000"},
    };
    std::wstring text;
    for (const auto& [style, expected] : cases)
    {
        EXPECT_TRUE(goFormatDate(text, date, style));
        EXPECT_EQ(text, expected);
    }

    EXPECT_TRUE(goFormatDate(text, 1e9, 6));
    EXPECT_FALSE(goFormatDate(text, 0, 6));
    EXPECT_EQ(text, L"-1  -1");
}
