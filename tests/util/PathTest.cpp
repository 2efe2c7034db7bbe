#include "tests/support/Fixtures.h"
#include "tests/support/PathNameCases.h"
#include "util/FileExtensions.h"

using PathTest = MachineTest;

TEST_F(PathTest, Normalises)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {LR"(C:/a//b\\c\)", LR"(C:\a\b\c)"},
        {LR"(\\server\\share/)", LR"(\\server\share)"},
        {LR"(\a\b)", LR"(a\b)"},
        {L"D:", LR"(D:\)"},
        {LR"(D:\\)", LR"(D:\)"},
        {L"", L""},
    };
    for (const auto& [text, normal] : cases)
        EXPECT_EQ(Path(text).moGet(), normal);
}

TEST_F(PathTest, AValueBecomesANameOfItsOwn)
{
    for (const auto& [value, name] : oPathNameCases)
        EXPECT_EQ(goAsPathName(value), name) << goEncode(value);
}

TEST_F(PathTest, OnlyASeparatorOrTheEndMayFollowTheRoot)
{
    const std::pair<const wchar_t*, bool> cases[] = {
        {LR"(c:\VAULT\a.pdf)", true},   {LR"(C:\Vault)", true},           {LR"(C:/x/../Vault/a.pdf)", true},
        {LR"(C:\Vault2\a.pdf)", false}, {LR"(C:\Vault\..\a.pdf)", false}, {LR"(C:\Vau)", false},
    };
    for (const auto& [path, under] : cases)
        EXPECT_EQ(gbIsUnder(goCanonicalPath(path), LR"(C:\Vault\)"), under) << goEncode(path);
}

TEST_F(PathTest, WorksBeyondMaxPath)
{
    const std::wstring folder = moScratch(std::wstring(200, L'a') + L'\\' + std::wstring(200, L'b'));
    const std::wstring file = goJoinPath(folder, L"c.txt");
    EXPECT_EQ(goCanonicalPath(folder + LR"(\x\..\c.txt)"), file);
    ASSERT_TRUE(gbCreateFolders(folder));
    gvWriteFile(file, "x");
    SetFileAttributesW(goSystemPath(file).c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(gbFileExists(file));
    EXPECT_TRUE(gbDeleteFile(file));
    EXPECT_FALSE(gbFileExists(file));
}

TEST_F(PathTest, TheLastExtensionDecidesWhatIsASource)
{
    for (const wchar_t* path : {L"a.QVNPRT", L"a.b.x_t", L"a.3dm"})
        EXPECT_TRUE(gbIsSourceFileType(path));
    for (const wchar_t* path : {L"a.qvnprt.bak", L"a.prt", L"a.wrl", L"a.theme.xml", LR"(a.step\b)", L"step"})
        EXPECT_FALSE(gbIsSourceFileType(path));
}
