// Running macros, and keeping the application fit to run them.
#include "cad/QVManager.h"

#include "cad/MacroFile.h"
#include "cad/Trace.h"

namespace
{
constexpr int iTries = 3;
constexpr int iRestartsPerLostTry = 3;
constexpr int iProductTypeRetries = 3;
constexpr int iFirstMajorWithErrorCodes = 17;
constexpr long iMaxInstanceAge = 100;
constexpr size_t iHarmlessWorkingSet = 256 << 20;

constexpr std::pair<long, TextId> oReasons[] = {
    {1, {96, L"Invalid argument provided in macro."}},
    {2, {97, L"Macros are disabled."}},
    {5, {98, L"Out of memory."}},
    {6, {99, L"Invalid procedure name."}},
    {7, {100, L"Invalid property type."}},
    {8, {101, L"Sub or Function expected."}},
    {9, {102, L"Invalid parameter count."}},
    {10, {103, L"Invalid variable type."}},
    {12, {104, L"Unhandled exception."}},
    {13, {105, L"Value overflow."}},
    {14, {106, L"Type mismatch."}},
    {15, {107, L"Required parameter missing."}},
    {20, {108, L"Call failed."}},
    {22, {109, L"Invalid index provided."}},
    {23, {110, L"Permission denied."}},
    {25, {111, L"Too many open files."}},
    {27, {112, L"File save failed."}},
    {28, {193, L"File open failed."}},
};
} // namespace

std::wstring goMacroFailureText(long error)
{
    std::wstring text = goLocalText(12, L"Failed to run Qorvane macro.");
    for (const auto& [known, reason] : oReasons)
    {
        if (known == error)
            text += L' ' + goLocalText(95, L"Reason:") + L' ' + goLocalText(reason);
    }
    return text;
}

struct QVManager::MacroResult
{
    HRESULT mlCall = S_OK;
    long miError = 0;
    VARIANT_BOOL mbSucceeded = VARIANT_FALSE;
};

void QVManager::mvRunMacro(std::wstring_view text)
{
    const MacroFile file(text);
    const MacroResult result = moRunWithRetries(file.moGetPath());
    if (SUCCEEDED(result.mlCall) && result.mbSucceeded)
        return;

    moLastError = goMacroFailureText(result.miError);
    gvRaise(FAILED(result.mlCall) ? result.mlCall : E_FAIL);
}

// Only a failed call is tried again: a macro that ran and failed would fail again.
QVManager::MacroResult QVManager::moRunWithRetries(const std::wstring& path)
{
    gvTrace(L"Execute macro from location %s", path);
    int productTypeErrors = 0;
    for (int tries = iTries - mlConsequentRestarts / iRestartsPerLostTry;; --tries)
    {
        MacroResult result = moRunOnce(path);
        gvTrace(L"Running macro success: %d, result: %ld, iTries: %d", result.mbSucceeded, result.mlCall,
                tries);
        if (moWatchdog.mbSawProductTypeError())
        {
            result.mlCall = E_FAIL;
            tries = ++productTypeErrors <= iProductTypeRetries ? 2 : 1;
        }

        if (result.mlCall == S_OK || tries <= 1)
        {
            mlConsequentRestarts = 0;
            return result;
        }
        if (const HRESULT restarted = mlRestart(result.mlCall); FAILED(restarted))
            return {restarted, result.miError};
    }
}

QVManager::MacroResult QVManager::moRunOnce(const std::wstring& path)
{
    const _bstr_t module = L"QVMacro1";
    const _bstr_t procedure = L"main";
    const auto watch = moWatch();

    MacroResult result;
    if (moRevision.miMajor >= iFirstMajorWithErrorCodes)
        result.mlCall = mpApplication->RunMacroWithOptions(goBstr(path), module, procedure, 0, &result.miError,
                                                           &result.mbSucceeded);
    else
        result.mlCall = mpApplication->RunMacroSimple(goBstr(path), module, procedure, &result.mbSucceeded);
    return result;
}

HRESULT QVManager::mlRestart(HRESULT reason) noexcept
{
    ++mlConsequentRestarts;
    const bool productTypeError = moWatchdog.mbSawProductTypeError();
    gvTrace(L"Restarting QV, mlConsequentRestarts: %ld, zmbProductTypeErrorDetected: %d", mlConsequentRestarts,
            productTypeError);
    if (productTypeError)
    {
        mbForcedRegression = true;
        mlConsequentRestarts = 0;
    }

    const HRESULT stopped = mlStop(reason);
    return FAILED(stopped) ? stopped : mlStart();
}

void QVManager::mvCheckHealth()
{
    gvTrace(L"Checking QV health");
    const auto workingSet = moProcess.moGetWorkingSet();
    HRESULT code = S_OK;
    bool overgrown = false;
    if (mlInstanceAge >= iMaxInstanceAge)
    {
        code = mlRestart(S_OK);
        gvTrace(L"Restarting QV, mlInstanceAge greater than 100, result: %ld", code);
    }
    else if (workingSet && mbJustStarted)
        miBaselineWorkingSet = *workingSet;
    else if (workingSet > std::max(2 * miBaselineWorkingSet, iHarmlessWorkingSet))
    {
        overgrown = true;
        code = mlRestart(S_OK);
        gvTrace(L"Restarting QV, memory usage exceeded, result: %ld", code);
    }

    if (!mpApplication && !overgrown)
    {
        code = mlStart();
        gvTrace(L"Starting QV, result: %ld", code);
    }
    ++mlInstanceAge;
    mbJustStarted = false;
    glCheck(code);
}
