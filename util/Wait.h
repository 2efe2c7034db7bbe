// The one way in which a run lets time pass.
#pragma once

#include "framework/Platform.h"

#include <chrono>

// Ends early, with true, when the object is signalled; a mutex that its owner left unreleased is signalled, and
// then owned by the caller. Without an object it only sleeps.
bool gbWait(std::chrono::seconds time, HANDLE until = nullptr) noexcept;
