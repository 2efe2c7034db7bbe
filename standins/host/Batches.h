// The vault's batch utilities: each gathers requests, and carries them out when it is run.
#pragma once

#include "standins/host/Vault.h"

namespace host
{
// Raises for an id that names no batch utility.
[[nodiscard]] ComPtr<IUnknown> goMakeBatch(Vault& vault, long utility);
} // namespace host
