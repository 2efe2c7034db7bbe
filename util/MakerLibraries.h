// Finds the maker's delay-loaded libraries in the product's installation folder.
#pragma once

#include "framework/Platform.h"

#include <delayimp.h>

// The delay loader's notification hook. Null leaves the search to the loader.
FARPROC WINAPI gvLoadMakerDll(unsigned notification, DelayLoadInfo* info);
