// The small objects that a vault hands out. Each holds an id, and asks the store at every call.
#pragma once

#include "standins/host/CallGate.h"
#include "standins/host/Vault.h"

namespace host
{
// A place in a list of ids, as the list was when the position was made.
class Position final : public ComObject<KovPosition>
{
public:
    explicit Position(std::vector<long> ids) : moIDs(std::move(ids)) {}

    [[nodiscard]] static ComPtr<KovPosition> mzCounting(long first, size_t count);
    [[nodiscard]] static long mzAdvance(KovPosition* position);

    STDMETHODIMP mlIsEnd() noexcept override;

private:
    std::vector<long> moIDs;
    size_t miNext = 0;
};

[[nodiscard]] ComPtr<KovFile> goMakeFile(Vault& vault, long id);
[[nodiscard]] ComPtr<KovFolder> goMakeFolder(Vault& vault, long id);
[[nodiscard]] ComPtr<KovVariable> goMakeVariable(long id, std::wstring name);
[[nodiscard]] ComPtr<KovPathList> goMakePathList(std::vector<std::wstring> paths);

// The utility that lists the vault's card variables, whether or not the vault lists them itself.
[[nodiscard]] ComPtr<KovVariableList> goMakeVariableList(Vault& vault);
} // namespace host
