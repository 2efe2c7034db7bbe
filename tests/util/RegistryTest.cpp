/*
 * Checks the Registry wrapper and the SettingsLight lookups built on it. Values are written as raw
 * bytes with a type, then read back through the typed readers, so that wrong sizes, wrong types
 * and missing terminators can be tried. The last two tests cover which of two vault keys is opened
 * and how long a folder that was read is remembered.
 */
#include "tests/support/Fixtures.h"

using RegistryTest = MachineTest;
using namespace std::string_literals;

TEST_F(RegistryTest, ReadsOnlyFourByteNumbers)
{
    // The s suffix keeps the zero bytes inside the literals. Type and size must both fit: the last
    // value has four bytes but is a string, so the fallback 99 comes back.
    const std::pair<Registry::Value, DWORD> cases[] = {
        {{REG_DWORD, "\5\0\0\0"s}, 5}, {{REG_DWORD_BIG_ENDIAN, "\0\0\0\5"s}, 5},
        {{REG_DWORD, "\5\0"s}, 99},    {{REG_QWORD, "\5\0\0\0\0\0\0\0"s}, 99},
        {{REG_SZ, "5\0\0\0"s}, 99},
    };
    Registry key = goUserSettings();
    for (const auto& [value, number] : cases)
    {
        key.mbWrite(L"v", value);
        EXPECT_EQ(key.miDwordOr(L"v", 99), number);
    }
}

TEST_F(RegistryTest, ReadsStringsExpandedAndTerminated)
{
    SetEnvironmentVariableW(L"X", L"a longer text");
    // The bytes are UTF-16, low byte first. The second value ends without a terminator and is
    // still read whole, and its %X% stays because REG_SZ is not expanded.
    const std::pair<Registry::Value, const wchar_t*> cases[] = {
        {{REG_EXPAND_SZ, "%\0X\0%\0\0\0"s}, L"a longer text"},
        {{REG_SZ, "%\0X\0%\0"s}, L"%X%"},
        {{REG_SZ, ""}, L""},
        {{REG_DWORD, "a\0\0\0"s}, L"untouched"},
    };
    Registry key = goUserSettings();
    for (const auto& [value, expected] : cases)
    {
        std::wstring text = L"untouched";
        key.mbWrite(L"v", value);
        EXPECT_EQ(key.ReadString(L"v", text), value.miType != REG_DWORD);
        EXPECT_EQ(text, expected);
    }
}

TEST_F(RegistryTest, StringListsKeepTheirBytes)
{
    Registry key = goUserSettings();
    // Twelve bytes: "a" and its terminator, "bc" and its terminator, then the one that ends the
    // list.
    const Registry::Value two{REG_MULTI_SZ, "a\0\0\0b\0c\0\0\0\0\0"s};
    key.mbWrite(L"v", two);

    Lst<Str> texts{Str(L"old")};
    ASSERT_TRUE(key.ReadStringList(L"v", texts));
    EXPECT_THAT(texts, ElementsAre(Str(L"a"), Str(L"bc")));
    key.WriteStringList(L"v", texts);
    EXPECT_EQ(key.moRead(L"v"), two);

    // One empty string gives two terminators, its own and that of the list.
    key.WriteStringList(L"v", {Str()});
    EXPECT_EQ(key.moRead(L"v")->moBytes, "\0\0\0\0"s);
}

TEST_F(RegistryTest, TheFirstVaultKeyWithTheValueWins)
{
    using enum SettingsLight::VaultKeyFlags;
    goKey(HKEY_LOCAL_MACHINE, goProductKey + LR"(\Databases\V)"s).mbWriteDword(L"Both", 1);
    goKey(HKEY_LOCAL_MACHINE, goProductKey + LR"(\Databases\V)"s).mbWriteDword(L"Machine", 1);
    goKey(HKEY_CURRENT_USER, goProductKey + LR"(\Vaults\V)"s).mbWriteDword(L"Both", 2);

    // Both is 1 for the machine and 2 for the user, so the number tells which key was opened. The
    // user's key exists but lacks Machine, so UserFirst goes on to the machine's key. An order of
    // 3, an empty vault name and an unknown vault open nothing.
    const std::tuple<const wchar_t*, const wchar_t*, unsigned, DWORD> cases[] = {
        {L"V", L"Both", MachineFirst, 1}, {L"V", L"Both", UserFirst, 2},   {L"V", L"Machine", UserFirst, 1},
        {L"V", L"Machine", UserOnly, 0},  {L"V", L"Both", MachineOnly, 1}, {L"V", L"Both", 3, 0},
        {L"", L"Both", UserFirst, 0},     {L"W", L"Both", UserFirst, 0},
    };
    for (const auto& [vault, name, order, expected] : cases)
    {
        Registry key;
        const bool found = SettingsLight().mbOpenVaultKey(vault, key, name, false, order | Read);
        EXPECT_EQ(found ? key.miDwordOr(name, 99) : 0, expected) << order;
    }
}

TEST_F(RegistryTest, TheProductFolderIsKeptOnceItWasFound)
{
    SettingsLight settings;
    Registry product = goKey(HKEY_LOCAL_MACHINE, goProductKey);
    // An empty Location is not kept, so the next call reads again. Once C:\A is found, the change
    // to C:\B no longer shows.
    for (const auto& [stored, folder] :
         {std::pair{L"", L""}, {LR"(C:\A)", LR"(C:\A\)"}, {LR"(C:\B)", LR"(C:\A\)"}})
    {
        product.mbWriteString(L"Location", stored);
        EXPECT_EQ(settings.moGetFolder(SettingsLight::Folder::Product), folder);
    }
}
