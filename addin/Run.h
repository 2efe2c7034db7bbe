// What the steps of one run share.
#pragma once

#include "addin/CQVTaskAddIn.h"
#include "util/Path.h"

#include <set>

struct CQVTaskAddIn::Run
{
    // Tells the host at once, keeps the message for the final status, and leaves the file loop.
    [[noreturn]] void mvFail(HRESULT code, const wchar_t* message)
    {
        moMessage = message;
        mpInstance->mlSetStatus(TaskStatus::Failed, code, goBstr(message), Variant(), 0);
        gvRaise(code);
    }

    // True when the log is new to this run. The same file may be named in more than one way.
    bool mbNoteErrorLog(const std::wstring& path)
    {
        if (path.empty() || !moErrorLogKeys.insert(goCanonicalPath(path)).second)
            return false;
        moErrorLogs.push_back(path);
        return true;
    }

    KovCmd& moCommand;
    ComPtr<IKovTaskInstance> mpInstance;
    ComPtr<KovVaultEx> mpVault = nullptr;
    KovManager::Sources moSources = {};
    std::wstring moScript = {};
    std::wstring moBuildText = {};
    long miProgressTotal = 0;

    bool mbBegun = false; // until then, the vault layer and the driver still hold an earlier run
    bool mbCancelled = false;
    std::wstring moMessage = {}; // the run's own account of its failure

    // Each file's macro logs where that file's log path says, so every log that the run may have written.
    std::vector<std::wstring> moErrorLogs = {};
    std::set<std::wstring, LessNoCase> moErrorLogKeys = {};
};
