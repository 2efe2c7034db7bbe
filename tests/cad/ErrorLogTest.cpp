/*
 * Checks where a task's error log lies and what is written to it. moLogPathFor starts a task on
 * the one MacroContext of the test and asks it for the path, so a second call in a test also shows
 * whether anything of the task before it is left. A path that depends on the file in hand needs
 * mlSetFile after that. The later tests append reports and read back the log, or the trace that
 * takes the reports the log cannot.
 */
#include "cad/MacroContext.h"
#include "tests/support/Fixtures.h"
#include "vault/ErrorText.h"

class ErrorLogTest : public HostTest
{
protected:
    std::wstring moLogPathFor(const host::Variables& variables)
    {
        mpInstance->moVariables = variables;
        // A fixed identifier makes the log's file name predictable: id.log.
        mpInstance->moGuid = L"id";
        moContext.mlInitTask(mpVault, mpInstance, {});
        return moContext.moGetErrorLogPath();
    }

    MacroContext moContext;
};

TEST_F(ErrorLogTest, LiesWhereTheTaskSays)
{
    // A folder without a drive or server lies below the vault's root, with or without a leading
    // backslash, and an empty one is the root itself. Type 2 has a log there even without
    // ErrorLogPath; with neither variable there is no log.
    const std::pair<host::Variables, const wchar_t*> cases[] = {
        {{{L"ErrorLogPath", LR"(\Logs\Task A)"}}, LR"(C:\Scratch\Vault\Logs\Task A\id.log)"},
        {{{L"ErrorLogPath", LR"(<VaultPath>\Logs\)"}}, LR"(C:\Scratch\Vault\Logs\id.log)"},
        {{{L"ErrorLogPath", LR"(D:\Logs)"}}, LR"(D:\Logs\id.log)"},
        {{{L"ErrorLogPath", LR"(\\server\share)"}}, LR"(\\server\share\id.log)"},
        {{{L"ErrorLogPath", L""}}, LR"(C:\Scratch\Vault\id.log)"},
        {{{L"__type", 2}}, LR"(C:\Scratch\Vault\id.log)"},
        {{}, L""},
    };
    for (const auto& [variables, path] : cases)
        EXPECT_EQ(moLogPathFor(variables), path);

    // A task that could not begin has no log, least of all that of the task before it.
    moLogPathFor({{L"ErrorLogPath", L""}});
    const auto failing = goFailCalls(L"Task.GetInstanceGuid");
    // The call before has left a path in the same context, so the empty path below shows that a
    // failed start clears it.
    EXPECT_RAISES(moLogPathFor({{L"ErrorLogPath", L""}}), E_FAIL);
    EXPECT_EQ(moContext.moGetErrorLogPath(), L"");
}

// Before the first file, a log named after the file is nowhere yet; from then on, it is the file's.
TEST_F(ErrorLogTest, IsNamedAfterTheFileInHand)
{
    EXPECT_EQ(moLogPathFor({{L"ErrorLogPath", LR"(Logs\<Version>)"}}), L"");
    KovManager::File file;
    file.moPath = moScratch(LR"(Vault\A\p.qvnprt)");
    moContext.mlSetFile(file, {}, 1, 3);
    EXPECT_EQ(moContext.moGetErrorLogPath(), LR"(C:\Scratch\Vault\Logs\3\id.log)");

    // Starting a task again forgets the file that was set, so the path is unknown until mlSetFile
    // runs once more.
    EXPECT_EQ(moLogPathFor({{L"ErrorLogPath", LR"(<Path>\Logs)"}}), L"");
    moContext.mlSetFile(file, {}, 1, 3);
    EXPECT_EQ(moContext.moGetErrorLogPath(), LR"(C:\Scratch\Vault\A\Logs\id.log)");
}

// Neither the add-in nor the macro could write there, and every report of the run would be lost.
TEST_F(ErrorLogTest, AFolderThatWindowsCannotMakeIsRefused)
{
    // The folder is judged as the task starts, before a file can fill its tags, which is why the
    // reason quotes '<Version>.' and not a number. A device name is refused with an extension too,
    // as in LPT1.txt.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"   ", L"'   ' is blank"},
        {LR"(Logs\ \Deep)", L"' ' is blank"},
        {LR"(\Logs \Deep)", L"'Logs ' ends with a blank or a dot"},
        {LR"(Logs\<Version>.)", L"'<Version>.' ends with a blank or a dot"},
        {LR"(D:\Logs.\Deep)", L"'Logs.' ends with a blank or a dot"},
        {LR"(Logs\con)", L"'con' is the name of a device"},
        {LR"(\\server\share\LPT1.txt)", L"'LPT1.txt' is the name of a device"},
        {L"Logs|Old", L"'Logs|Old' holds a character that no name may hold"},
        {L"Logs:Old", L"'Logs:Old' holds a character that no name may hold"},
    };
    for (const auto& [folder, reason] : cases)
    {
        try
        {
            // The call that should raise stands inside the message. If it raises, the message is
            // never finished and no failure is recorded; if it returns, the failure shows the path
            // it gave.
            ADD_FAILURE() << goEncode(folder) << " gives "
                          << goEncode(moLogPathFor({{L"ErrorLogPath", folder}}));
        }
        catch (const _com_error& error)
        {
            EXPECT_EQ(error.Error(), E_ERROR_LOG_FOLDER);
            EXPECT_EQ(goText(error.Description()),
                      std::wstring(L"ErrorLogPath names a folder that Windows cannot make: ") + reason + L".");
        }
    }

    // What Windows makes of them itself.
    for (const wchar_t* folder : {LR"(Logs\..\Other\.)", LR"(Logs\\Deep\)", L"Logs/Deep", LR"(C:\)"})
        EXPECT_RAISES(moLogPathFor({{L"ErrorLogPath", folder}}), S_OK) << goEncode(folder);
}

// Each report is lines of its own, however its writer ended its lines.
TEST_F(ErrorLogTest, NoReportIsDropped)
{
    const std::wstring path = moLogPathFor({{L"ErrorLogPath", LR"(Logs\Deep)"}});
    moContext.mvAppendToErrorLog(L"caf\u00E9 \u0416\n");
    moContext.mvAppendToErrorLog(L"No Permission to access map file 'm.map' ");
    moContext.mvLogVaultError(E_KOV_FILE_NOT_FOUND, L"One.");
    moContext.mvLogVaultError(E_FAIL, L"Two.");
    moContext.mvAppendToErrorLog(L"Three\r\nlines\rin all\r\n\n");
    EXPECT_EQ(goReadFile(path),
              "caf\xE9 ?\r\n"
              "No Permission to access map file 'm.map' \r\n"
              "An error occured: One.\r\n\tVault error 213\r\n\tThe file could not be found.\r\n"
              "An error occured: Two.\r\n\t0x80004005\r\n\tAn unspecified error occurred.\r\n"
              "Three\r\nlines\r\nin all\r\n");
}

TEST_F(ErrorLogTest, AReportThatFindsNoPlaceIsTraced)
{
    goKey(HKEY_LOCAL_MACHINE, goAddInKey).mbWriteString(L"QVManagerTrace", moScratch(L"trace.txt"));
    // A file stands where the second case needs a folder.
    gvWriteFile(moScratch(LR"(Vault\file.txt)"), "x");
    const std::pair<std::wstring, DWORD> cases[] = {
        {std::wstring(giLongestSystemPath, L'x'), ERROR_FILENAME_EXCED_RANGE},
        {LR"(file.txt\Logs)", ERROR_ALREADY_EXISTS},
    };
    for (const auto& [folder, reason] : cases)
    {
        const std::wstring path = moLogPathFor({{L"ErrorLogPath", folder}});
        moContext.mvAppendToErrorLog(L"lost");
        EXPECT_FALSE(gbFileExists(path));

        const std::string bytes = goReadFile(moScratch(L"trace.txt"));
        // The trace is UTF-16, and a wchar_t on Windows has two bytes, hence the halved size.
        const std::wstring trace(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / 2);
        const std::wstring line = L"\tThe error log " + path + L" cannot be written: " +
                                  goText(gvGetErrorText(HRESULT_FROM_WIN32(reason))) + L"\t\n";
        // Searches instead of comparing, because the trace may hold other lines besides this one.
        EXPECT_NE(trace.find(line), trace.npos) << reason;
    }
}
