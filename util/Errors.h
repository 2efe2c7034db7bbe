// Raising a failure of the add-in's own making, with something to say about it.
#pragma once

#include "framework/ComError.h"

// Raises _com_error with the description, or with the code alone when no error object can be had.
[[noreturn]] void gvThrowError(HRESULT code, const wchar_t* description);
