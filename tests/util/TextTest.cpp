#include "tests/support/Testing.h"
#include "util/Errors.h"
#include "util/Lst.h"
#include "util/RefObj.h"
#include "util/Str.h"

TEST(Text, FormatsWideStringsOfAnyLength)
{
    const std::wstring text(5000, L'\u0416');
    EXPECT_EQ(goFormat(L"%s|%s|%04d", text, L"b", 7), text + L"|b|0007");
    EXPECT_EQ(goFormatFixed(-0.008726646, 8), L"-0.00872665");
}

TEST(Text, EncodingNeverTurnsACharacterIntoAQuotationMark)
{
    EXPECT_EQ(goEncode(L"a\uFF02\u02BA\u00E9", 1252), "a??\xE9");
}

TEST(Str, FindsAndReplaces)
{
    Str text(L"abab");
    EXPECT_THAT((std::vector{text.Find(L"ba"), text.Find(L""), text.Find(L"ababa")}), ElementsAre(1, 0, -1));
    EXPECT_EQ(text.Replace(L"a", L"aa"), 2);
    EXPECT_EQ(text.moGet(), L"aabaab");
}

TEST(Str, ReplaceProtectedLeavesEscapesAlone)
{
    for (const auto& [before, after] :
         {std::pair{L"%1 of %1", L"5 of 5"}, {L"%%1 %1%%", L"%%1 5%%"}, {L"%%%1", L"%%5"}})
    {
        Str text(before);
        text.ReplaceProtected(L"%1", L"5", L"%%");
        EXPECT_EQ(text.moGet(), after);
    }
}

TEST(Lst, HoldsItsCountedElementsUntilItEnds)
{
    static int alive = 0;
    struct Counted : RefObj
    {
        Counted() { ++alive; }
        ~Counted() override { --alive; }
    };
    {
        Lst<RefPtr<Counted>> list;
        list.AddTail(new Counted);
        list.AddTail(list);
        list.pop_front();
        EXPECT_THAT(list, SizeIs(1));
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
}

TEST(Errors, CarryTheirDescription)
{
    try
    {
        gvThrowError(E_ABORT, L"100% %s");
    }
    catch (const _com_error& error)
    {
        EXPECT_EQ(error.Error(), E_ABORT);
        EXPECT_EQ(goText(error.Description()), L"100% %s");
    }
}
