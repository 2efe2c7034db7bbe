#include "cad/MacroContext.h"
#include "tests/support/Fixtures.h"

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
