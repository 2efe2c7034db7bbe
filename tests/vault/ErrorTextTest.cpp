/*
 * Checks the text that gvGetErrorText finds for an HRESULT. Codes have a text of their own, or
 * fall into a numbered range, or end as an unknown error with the code in hexadecimal. Where the
 * host's string service has a translation it is preferred to the English text, and the last test
 * shows the way back when the service does not deliver. All codes run through gvExpectTexts, which
 * compares them one by one.
 */
#include "vault/ErrorText.h"
#include "standins/host/StringService.h"
#include "tests/support/Fixtures.h"

namespace
{
// The codes are taken as ULONG because those with the top bit set do not fit the signed HRESULT
// within braces.
void gvExpectTexts(std::initializer_list<std::pair<ULONG, const wchar_t*>> cases)
{
    for (const auto& [code, text] : cases)
        EXPECT_EQ(goText(gvGetErrorText(static_cast<HRESULT>(code))), text);
}
} // namespace

TEST(ErrorText, EveryKindOfCodeHasAnEnglishText)
{
    // The numbers in the texts are derived from the code. 0x2EE2 is 12002, 0x0440 less 0x0432 is
    // 14, and 0x1234 less 0x0200 is 4148. The %d of 0x80040305 comes back unfilled.
    gvExpectTexts({
        {0x00000001, L"The method was successfully executed but returned 'false'."},
        {0x80070057, L"An invalid argument was given to the method."},
        {0x80040305, L"%d blocking warnings found"},
        {0x80040222, L"The ODBC data source was not found."},
        {0x800402D3,
         L"The operating system version is not supported\nThe following is the minimum requirement:\n"
         L"Windows XP Service Pack 2\nWindows Server 2003 Service Pack 1"},
        {0x80072EE7, L"The server name could not be resolved."},
        {0x80072EE2, L"A WinINet error occured (code=12002)."},
        {0x80040440, L"Archive server revision control error 14 (0x080040440)"},
        {0x80041234, L"IDispatch error #4148"},
        {0xA0001234, L"Unknown error 0xA0001234"},
    });
    // The pattern takes "Access is denied." as well as "Access denied.".
    EXPECT_THAT(goEncode(goText(gvGetErrorText(E_ACCESSDENIED))), testing::MatchesRegex("Access.* denied\\."));
}

// Each range at its first and its last code, and the codes just outside it.
TEST(ErrorText, TheNetworkAndArchiveRangesEndWhereTheyShould)
{
    // The network range runs from 0x2EE0 to 0x2FA0, that is 12000 to 12192. The archive range
    // counts from 0x0432, so 0x04C4 is number 146, and its two neighbours have texts of their own.
    gvExpectTexts({
        {0x80072EDF, L"Unknown error 0x80072EDF"},
        {0x80072EE0, L"A WinINet error occured (code=12000)."},
        {0x80072FA0, L"A WinINet error occured (code=12192)."},
        {0x80072FA1, L"Unknown error 0x80072FA1"},
        {0x80040431, L"The tool does not permit modification of root folders on the Archive Server."},
        {0x80040432, L"Archive server revision control error 0 (0x080040432)"},
        {0x800404C4, L"Archive server revision control error 146 (0x0800404C4)"},
        {0x800404C5, L"The Archive Server client machine is not member of the required network domain."},
    });
}

TEST(ErrorText, TheHostsTranslationComesFirst)
{
    // File, section and number together name a string. Number 8 serves two codes, and number 196
    // is just one line inside a longer text whose other lines stay English.
    const host::StringService service({
        {{L"KovInterface", L"ErrorCodes", 8}, L"Keine Datenbank"},
        {{L"KovInterface", L"ErrorCodes", 196}, L"Geht:"},
        {{L"Database", L"Error Messages", 207}, L"Kein Server"},
    });
    gvExpectTexts({
        {0x80040206, L"Keine Datenbank"},
        {0x80040221, L"Keine Datenbank"},
        {0x80040220, L"Kein Server"},
        {0x80040291, L"The column view is invalid."}, // the same id in the other file
        {0x8004027C,
         L"The SQL Server version is not supported by Tavrin.\n\nGeht:\n  SQL Server 2019 or later.\n"
         L"  For SQL Server 2019 Cumulative Update 22 or later."},
        {0x8004027D, L"E_KOV_GET_KOVFORMATROUTER"},
    });

    // S_FALSE passes as success with SUCCEEDED, yet it has to lead to the English text although a
    // translation is still there.
    const auto failing = goFailCalls(L"Strings.OpenFile", S_FALSE);
    gvExpectTexts({{0x80040220, L"The Qorvane Ledra Database Server cannot be found.\n"
                                L"Make Sure the service is installed and started."}});
}
