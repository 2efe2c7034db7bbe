#include "cad/MacroContext.h"
#include "tests/support/Fixtures.h"
#include "vault/ErrorText.h"

class ErrorLogTest : public HostTest
{
protected:
    std::wstring moLogPathFor(const host::Variables& variables)
    {
        mpInstance->moVariables = variables;
        mpInstance->moGuid = L"id";
        moContext.mlInitTask(mpVault, mpInstance, {});
        return moContext.moGetErrorLogPath();
    }

    MacroContext moContext;
};

TEST_F(ErrorLogTest, LiesWhereTheTaskSays)
{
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
    EXPECT_RAISES(moLogPathFor({{L"ErrorLogPath", L""}}), E_FAIL);
    EXPECT_EQ(moContext.moGetErrorLogPath(), L"");
}

TEST_F(ErrorLogTest, NoReportIsDropped)
{
    const std::wstring path = moLogPathFor({{L"ErrorLogPath", LR"(Logs\Deep)"}});
    moContext.mvAppendToErrorLog(L"caf\u00E9 \u0416\n");
    moContext.mvLogVaultError(E_KOV_FILE_NOT_FOUND, L"One.");
    moContext.mvLogVaultError(E_FAIL, L"Two.");
    EXPECT_EQ(goReadFile(path),
              "caf\xE9 ?\r\n"
              "An error occured: One.\r\r\n\tVault error 213\r\r\n\tThe file could not be found."
              "An error occured: Two.\r\r\n\t0x80004005\r\r\n\tAn unspecified error occurred.");
}

TEST_F(ErrorLogTest, AReportThatFindsNoPlaceIsTraced)
{
    goKey(HKEY_LOCAL_MACHINE, goAddInKey).mbWriteString(L"QVManagerTrace", moScratch(L"trace.txt"));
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
        const std::wstring trace(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / 2);
        const std::wstring line = L"\tThe error log " + path + L" cannot be written: " +
                                  goText(gvGetErrorText(HRESULT_FROM_WIN32(reason))) + L"\t\n";
        EXPECT_NE(trace.find(line), trace.npos) << reason;
    }
}
