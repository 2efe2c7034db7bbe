// Attaching to a CAD process through the Running Object Table.
#pragma once

#include "framework/Platform.h"
#include "sdk/Qorvapp.h"

// Waits up to two minutes for the process to register. S_FALSE when it does not, or ends first.
[[nodiscard]] HRESULT glGetAppFromROT(DWORD processId, IQorvapp** application) noexcept;
