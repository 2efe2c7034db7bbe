// Failures travel as _com_error inside the library and as HRESULT across its borders.
#pragma once

#include "framework/Platform.h"

#include <type_traits>

[[noreturn]] void gvRaise(HRESULT code);

// The calling thread's last Windows error; never a success code.
[[nodiscard]] HRESULT glLastError() noexcept;

// Raises a failure and passes a success code on, so that S_FALSE can be told from S_OK.
inline HRESULT glCheck(HRESULT code)
{
    if (FAILED(code))
        gvRaise(code);
    return code;
}

// Raises the last Windows error unless the call succeeded.
inline void gvCheckWin32(bool succeeded)
{
    if (!succeeded)
        gvRaise(glLastError());
}

// The code of the exception being handled. Only for use inside a catch block.
[[nodiscard]] HRESULT glCaughtCode() noexcept;

// The exception boundary: answers the body's own result (S_OK if it has none) or the code of what it raised.
template <class Body>
HRESULT glGuard(Body&& body) noexcept
{
    try
    {
        if constexpr (std::is_void_v<std::invoke_result_t<Body>>)
            return body(), S_OK;
        else
            return body();
    }
    catch (...)
    {
        return glCaughtCode();
    }
}
