/*
 * Checks the text helpers: formatting, comparing the conversions of two formats, encoding, the Str
 * and Lst classes, and the text an error carries. The thread through the format tests is that a
 * translated format is used only if gbSameConversions finds it equal to its English model, because
 * the arguments are passed for the English text. The Lst test counts live objects to show when
 * elements are released.
 */
#include "tests/support/Fixtures.h"
#include "util/Errors.h"
#include "util/LocalText.h"
#include "util/Lst.h"
#include "util/RefObj.h"
#include "util/Str.h"

TEST(Text, FormatsWideStringsOfAnyLength)
{
    const std::wstring text(5000, L'\u0416');
    EXPECT_EQ(goFormat(L"%s|%s|%04d", text, L"b", 7), text + L"|b|0007");
    // The ninth decimal, a 6, rounds the eighth up from 4 to 5.
    EXPECT_EQ(goFormatFixed(-0.008726646, 8), L"-0.00872665");
}

TEST(Text, AFormatTakesTheArgumentsOfItsModelOnlyWithTheSameConversionsInTheSameOrder)
{
    struct Case
    {
        const wchar_t* mpFormat;
        const wchar_t* mpModel;
        bool mbSame;
    };
    // Flags, width, precision and length all count, so %5d and %ld differ from %d. A %% counts as
    // well, though it takes no argument. A conversion that is not known, like %y, is refused even
    // when both texts agree.
    const Case cases[] = {
        {L"%d Dateien in %s", L"%d files in %s", true},
        {L"In %s: %d Dateien", L"%d files in %s", false},
        {L"%s Dateien in %s", L"%d files in %s", false},
        {L"%d Dateien in %s%n", L"%d files in %s", false},
        {L"%d Dateien in %s, %s", L"%d files in %s", false},
        {L"%d Dateien", L"%d files in %s", false},
        {L"%ld Dateien in %s", L"%d files in %s", false},
        {L"%5d Dateien in %s", L"%d files in %s", false},
        {L"%1$d Dateien in %2$s", L"%d files in %s", false},
        {L"100%% von %d", L"100%% of %d", true},
        {L"100% von %d", L"100%% of %d", false},
        {L"%d%% von %%", L"%d%% of", false},
        {L"%d von 100", L"%d%% of 100", false},
        {L"Code 0x%08lX (%ls)", L"code 0x%08lX (%ls)", true},
        {L"%-*.*I64d|%hhu|%p", L"%-*.*I64d|%hhu|%p", true},
        {L"Ohne Prozent", L"No percent", true},
        {L"Ohne Prozent", L"%d", false},
        {L"Am Ende %", L"At the end", false},
        {L"Am Ende %l", L"At the end", false},
        {L"%y", L"%y", false},
    };
    for (const auto& [format, model, same] : cases)
        EXPECT_EQ(gbSameConversions(format, model), same) << goEncode(format) << " / " << goEncode(model);
}

using LocalFormatTest = MachineTest;

TEST_F(LocalFormatTest, ATranslationWithOtherConversionsGivesWayToItsEnglishText)
{
    struct Case
    {
        const char* mpTranslation;
        const wchar_t* mpEnglish;
        const wchar_t* mpFormatted;
    };
    // In "%d% in %s" the characters "% i" form a conversion of their own, a space flag with i,
    // which would take the string for a number. Such a text has to give way to the English one.
    const Case cases[] = {
        {"%d Dateien in %s", L"%d files in %s", L"7 Dateien in \u00C4%s%n"},
        {"In %s: %d Dateien", L"%d files in %s", L"7 files in \u00C4%s%n"},
        {"%s Dateien in %s", L"%d files in %s", L"7 files in \u00C4%s%n"},
        {"%d Dateien in %s%n", L"%d files in %s", L"7 files in \u00C4%s%n"},
        {"%d Dateien in %s und %s", L"%d files in %s", L"7 files in \u00C4%s%n"},
        {"%d%% in %s", L"%d%% in %s", L"7% in \u00C4%s%n"},
        {"%d% in %s", L"%d%% in %s", L"7% in \u00C4%s%n"},
        {"%d in %s %%", L"%d in %s", L"7 in \u00C4%s%n"},
    };
    std::string texts = "[TS]\r\n";
    // Text 900 + index in the translation belongs to the case at that index; the loop below asks
    // for the same numbers.
    for (size_t index = 0; index < std::size(cases); ++index)
        texts += std::to_string(900 + index) + '=' + cases[index].mpTranslation + "\r\n";
    mvTranslate(texts);

    // The value is hostile: its own conversions stay text.
    const std::wstring value = L"\u00C4%s%n";
    for (size_t index = 0; index < std::size(cases); ++index)
    {
        const TextId text{static_cast<int>(900 + index), cases[index].mpEnglish};
        EXPECT_EQ(goLocalFormat(text, 7, value), cases[index].mpFormatted) << cases[index].mpTranslation;
    }
}

TEST(Text, EncodingNeverTurnsACharacterIntoAQuotationMark)
{
    // Windows' best-fit mapping to code page 1252 would turn the first two characters into a plain
    // quotation mark, which could end a quoted argument. They have to become question marks, while
    // the accented e has a byte of its own.
    EXPECT_EQ(goEncode(L"a\uFF02\u02BA\u00E9", 1252), "a??\xE9");
}

TEST(Str, FindsAndReplaces)
{
    Str text(L"abab");
    // An empty text is found at 0, and -1 means not found.
    EXPECT_THAT((std::vector{text.Find(L"ba"), text.Find(L""), text.Find(L"ababa")}), ElementsAre(1, 0, -1));
    // The replacement contains the text searched for, so the search has to go on behind it. The
    // result is the number of replacements.
    EXPECT_EQ(text.Replace(L"a", L"aa"), 2);
    EXPECT_EQ(text.moGet(), L"aabaab");
}

TEST(Str, ReplaceProtectedLeavesEscapesAlone)
{
    // The text is read from left to right and each %% is passed over as a pair. In "%%%1" the
    // first two signs form the pair, which leaves %1 to be replaced.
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
    // A local class cannot use the automatic variables of its function, so the counter has to be
    // static.
    static int alive = 0;
    struct Counted : RefObj
    {
        Counted() { ++alive; }
        ~Counted() override { --alive; }
    };
    {
        Lst<RefPtr<Counted>> list;
        list.AddTail(new Counted);
        // The list is appended to itself, so it is read while it grows. Both entries then hold the
        // same object, and removing one must not end it.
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
        // The percent signs show that the description is taken as it is and not used as a format.
        gvThrowError(E_ABORT, L"100% %s");
    }
    catch (const _com_error& error)
    {
        EXPECT_EQ(error.Error(), E_ABORT);
        EXPECT_EQ(goText(error.Description()), L"100% %s");
    }
}
