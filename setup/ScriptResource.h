// The macro templates that are built into the library.
#pragma once

#include "util/Constants.h"

#include <string>

// Empty, after a message, when the resource cannot be read.
[[nodiscard]] std::wstring goLoadScriptResource(int id);

[[nodiscard]] std::wstring goTemplateFor(TaskType type);
