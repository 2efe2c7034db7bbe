// Which Windows runs, for the few drawings that differ between its versions.
#pragma once

#include "framework/Platform.h"

[[nodiscard]] OSVERSIONINFOW goWindowsVersion();
