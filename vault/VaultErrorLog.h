// Where the vault layer reports what went wrong during a run.
#pragma once

#include "framework/Platform.h"

#include <string>

class VaultErrorLog
{
public:
    virtual void mvLogVaultError(HRESULT code, const std::wstring& text) = 0;

protected:
    ~VaultErrorLog() = default;
};
