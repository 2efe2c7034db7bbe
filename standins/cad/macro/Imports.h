// Calls into DLLs, for procedures made known by Declare.
#pragma once

#include "standins/cad/macro/Program.h"

namespace macro
{
// Whether all that the procedure takes and gives is an integer or a pointer.
[[nodiscard]] bool gbCanImport(const Procedure& procedure);

// The arguments have their parameters' types.
[[nodiscard]] Variant goCallImport(const Procedure& procedure, std::span<const Place> arguments);
} // namespace macro
