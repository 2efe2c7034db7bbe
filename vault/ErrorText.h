// The message that a user sees for an HRESULT.
#pragma once

#include "framework/Platform.h"

// Has a text for every code: the host's, the network's, the system's, or one made from the number.
[[nodiscard]] _bstr_t gvGetErrorText(HRESULT code);
