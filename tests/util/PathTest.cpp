/*
 * Checks the path helpers, from pure text work such as normalising, reserved names and the test
 * for lying under a root, to calls that create, write and delete on disk. The text tests are
 * tables of input and expected result. The disk tests work in a scratch folder and concentrate on
 * paths longer than MAX_PATH or longer than the system takes at all, where a call has to fail with
 * a reason and leave other files untouched.
 */
#include "tests/support/Fixtures.h"
#include "tests/support/PathNameCases.h"
#include "util/FileExtensions.h"

using PathTest = MachineTest;

TEST_F(PathTest, Normalises)
{
    // Two leading separators mark a server and stay, while a single one is dropped. A bare drive
    // gains its backslash, but other paths lose a trailing one.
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

// As Windows reserves them, whatever a file system under test would make of them.
TEST_F(PathTest, KnowsTheNamesThatWindowsKeepsForDevices)
{
    // A name is judged by what stands before its first dot, without the spaces in front of that
    // dot, so "NUL  .pdf" is reserved but " CON" is not. After COM and LPT exactly one digit
    // counts, and the superscripts 1, 2 and 3 are digits here while superscript 4 is not.
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"CON", true},           {L"prn.txt", true},   {L"Aux.tar.gz", true},
        {L"NUL  .pdf", true},     {L"COM0", true},      {L"com9", true},
        {L"LPT0.x", true},        {L"lpt9", true},      {L"COM\u00B9", true},
        {L"LPT\u00B2.pdf", true}, {L"com\u00B3", true}, {L"CONIN$", true},
        {L"conout$.log", true},   {L"COM10", false},    {L"COM\u2074", false},
        {L"LPT", false},          {L"CONOUT", false},   {L"CONIN$$", false},
        {L"CON - p.dxf", false},  {L"x.CON", false},    {L" CON", false},
        {L"CON_", false},         {L"", false},
    };
    for (const auto& [name, reserved] : cases)
        EXPECT_EQ(gbIsReservedName(name), reserved) << goEncode(name);
}

TEST_F(PathTest, EveryNameOfAJoinedPathIsMadeHarmless)
{
    for (const auto& [path, harmless] : oJoinedPathCases)
        EXPECT_EQ(goWithHarmlessNames(path), harmless) << goEncode(path);
}

TEST_F(PathTest, OnlyASeparatorOrTheEndMayFollowTheRoot)
{
    // The root itself counts as under the root, even without the trailing backslash it is given
    // with. Vault2 shares the prefix but goes on with a letter, and "Vault\..\a.pdf" leaves the
    // folder once the path is canonical.
    const std::pair<const wchar_t*, bool> cases[] = {
        {LR"(c:\VAULT\a.pdf)", true},      {LR"(C:\Vault)", true},
        {LR"(C:/x/../Vault/a.pdf)", true}, {LR"(C:\Vault2\a.pdf)", false},
        {LR"(C:\Vault\..\a.pdf)", false},  {LR"(C:\Vau)", false},
        {LR"(D:\Vault\a.pdf)", false},     {LR"(\\server\C$\Vault\a.pdf)", false},
    };
    for (const auto& [path, under] : cases)
        EXPECT_EQ(gbIsUnder(goCanonicalPath(path), LR"(C:\Vault\)"), under) << goEncode(path);
}

// A device is no file of the vault, whatever its name spells after the prefix.
TEST_F(PathTest, NoDevicePathLiesUnderARoot)
{
    for (const wchar_t* path : {LR"(\\.\C:\Vault\a.pdf)", LR"(\\?\C:\Vault\a.pdf)", LR"(\\.\NUL)",
                                L"//./C:/Vault/a", LR"(\??\C:\Vault\a.pdf)"})
    {
        EXPECT_TRUE(gbIsDevicePath(path)) << goEncode(path);
        EXPECT_FALSE(gbIsUnder(path, LR"(C:\Vault)")) << goEncode(path);
    }
    // Even a root that is itself a device path has nothing under it.
    EXPECT_FALSE(gbIsUnder(LR"(\\.\NUL)", LR"(\\.\)"));
    EXPECT_FALSE(gbIsUnder(LR"(\\?\C:\Vault\a.pdf)", LR"(\\?\C:\Vault)"));
    EXPECT_FALSE(gbIsDevicePath(LR"(\\server\share\a.pdf)"));
}

TEST_F(PathTest, WorksBeyondMaxPath)
{
    // Each name of 200 characters is within the limit for one name, but the two together exceed
    // the 260 characters of MAX_PATH.
    const std::wstring folder = moScratch(std::wstring(200, L'a') + L'\\' + std::wstring(200, L'b'));
    const std::wstring file = goJoinPath(folder, L"c.txt");
    // Nothing of this path exists yet, so "x\.." has to be resolved from the text alone.
    EXPECT_EQ(goCanonicalPath(folder + LR"(\x\..\c.txt)"), file);
    ASSERT_TRUE(gbCreateFolders(folder));
    gvWriteFile(file, "x");
    // Windows refuses to delete a read-only file, so gbDeleteFile has to deal with the attribute
    // first.
    SetFileAttributesW(goSystemPath(file).c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(gbFileExists(file));
    EXPECT_TRUE(gbDeleteFile(file));
    EXPECT_FALSE(gbFileExists(file));
}

TEST_F(PathTest, TheLastExtensionDecidesWhatIsASource)
{
    for (const wchar_t* path : {L"a.QVNPRT", L"a.b.x_t", L"a.3dm"})
        EXPECT_TRUE(gbIsSourceFileType(path));
    // In the fifth path the dot belongs to the folder, and the last one has no dot at all, so
    // neither has an extension.
    for (const wchar_t* path : {L"a.qvnprt.bak", L"a.prt", L"a.wrl", L"a.theme.xml", LR"(a.step\b)", L"step"})
        EXPECT_FALSE(gbIsSourceFileType(path));
}

namespace
{
bool gbIsFolder(const std::wstring& path)
{
    // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit included, so it must be ruled
    // out before that bit means anything.
    const DWORD attributes = GetFileAttributesW(goSystemPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
} // namespace

TEST_F(PathTest, MakesFoldersOfAnyDepthOrSaysWhyNot)
{
    const std::wstring file = moScratch(L"file.txt");
    gvWriteFile(file, "x");
    const auto below = [](std::wstring folder, int levels) {
        for (int level = 0; level < levels; ++level)
            folder += L"\\d";
        return folder;
    };
    std::wstring tooLong = moScratch(L"Long");
    // Each round adds 201 characters, so the loop ends at the limit or at most 200 characters past
    // it.
    while (tooLong.size() < giLongestSystemPath)
        tooLong += L'\\' + std::wstring(200, L'x');

    struct Case
    {
        std::wstring moFolder;
        bool mbMade;
        std::optional<DWORD> miError = {}; // when not made; the network's own answers differ
    };
    // The order matters for the second case: the first has already made One, and a folder that
    // exists counts as success. Where a file stands in the way, at one level or 8000, the answer
    // is ERROR_ALREADY_EXISTS.
    const Case cases[] = {
        {moScratch(LR"(One\Two/Three\)"), true},
        {moScratch(L"One"), true},
        {below(moScratch(L"Deep"), 400), true}, // as deep as the system here makes them in good time
        {below(file, 8000), false, ERROR_ALREADY_EXISTS},
        {tooLong, false, ERROR_FILENAME_EXCED_RANGE},
        {below(file, 1), false, ERROR_ALREADY_EXISTS},
        {LR"(C:\)", true},
        {L"C:", true},
        {LR"(\\server\share)", false},
        {LR"(\\server\share\Logs)", false},
    };
    for (const auto& [folder, made, error] : cases)
    {
        // With 400 and 8000 levels, code that called itself once per level would run out of stack
        // here. The last error belongs to the thread, so it is cleared and read within the same
        // function.
        gvOnSmallStack([&] {
            SCOPED_TRACE(goEncode(folder.substr(0, 100)));
            SetLastError(0);
            EXPECT_EQ(gbCreateFolders(folder), made);
            const DWORD reason = GetLastError();
            if (folder.size() < giLongestSystemPath) // the system would look at another folder
            {
                EXPECT_EQ(gbIsFolder(folder), made);
            }
            if (!made)
            {
                // Without an expected error the reason is compared with itself and passes; the
                // next check still demands that there is one.
                EXPECT_EQ(reason, error.value_or(reason));
                EXPECT_NE(reason, 0u);
            }
        });
    }
    EXPECT_FALSE(gbCreateFolders({}));
    // The path that was too long must be refused as a whole, before even its first folder is made.
    EXPECT_FALSE(gbIsFolder(moScratch(L"Long")));
    EXPECT_TRUE(gbFileExists(file));
}

TEST_F(PathTest, APathTooLongForTheSystemNeverReachesAnotherFile)
{
    // A length kept in 16 bits would wrap round to just the file's own path.
    const std::wstring file = moScratch(L"file.txt");
    gvWriteFile(file, "x");
    const std::wstring longer = goJoinPath(file, std::wstring(giLongestSystemPath, L'x'));

    EXPECT_FALSE(gbFileExists(longer));
    EXPECT_FALSE(gbAppendToFile(longer, "y"));
    EXPECT_FALSE(gbDeleteFile(longer));
    // This is the reason left by gbDeleteFile, the last of the three calls.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
    EXPECT_EQ(goReadFile(file), "x");
}
