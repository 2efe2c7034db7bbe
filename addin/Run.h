// What the steps of one run share.
#pragma once

#include "addin/CQVTaskAddIn.h"

struct CQVTaskAddIn::Run
{
    // Tells the host at once, keeps the message for the final status, and leaves the file loop.
    [[noreturn]] void mvFail(HRESULT code, const wchar_t* message)
    {
        moMessage = message;
        mpInstance->mlSetStatus(TaskStatus::Failed, code, goBstr(message), Variant(), 0);
        gvRaise(code);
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
    std::wstring moMessage = {};                             // the run's own account of its failure
    std::vector<const KovManager::File*> moSilentFiles = {}; // converted to nothing, without a word
};
