// Starting other programs. Both functions raise when the program cannot be started.
#pragma once

#include "framework/Handle.h"

#include <string>

Handle goStartProgram(std::wstring commandLine);

// Waits for the program's end and gives its exit code.
DWORD giRunProgram(std::wstring commandLine);
