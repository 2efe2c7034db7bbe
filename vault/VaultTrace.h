// Where the vault layer leaves a line for the machine's trace, which a layer above it writes.
#pragma once

#include <string>

class VaultTrace
{
public:
    virtual void mvTraceVault(const std::wstring& line) noexcept = 0;

protected:
    ~VaultTrace() = default;
};
