// The owner of a kernel handle.
#pragma once

#include "framework/UniqueHandle.h"

namespace detail
{
inline void gvCloseHandle(HANDLE handle)
{
    CloseHandle(handle);
}
} // namespace detail

// Windows has two values for "no handle"; both make an empty owner.
using Handle = UniqueHandle<HANDLE, detail::gvCloseHandle, -1>;
