#include "framework/ComError.h"

#include <new>

void gvRaise(HRESULT code)
{
    throw _com_error(code);
}

HRESULT glLastError() noexcept
{
    const DWORD error = GetLastError();
    return error == ERROR_SUCCESS ? E_FAIL : HRESULT_FROM_WIN32(error);
}

HRESULT glCaughtCode() noexcept
{
    try
    {
        throw;
    }
    catch (const _com_error& error)
    {
        return error.Error();
    }
    catch (const std::bad_alloc&)
    {
        return E_OUTOFMEMORY;
    }
    catch (...)
    {
        return E_UNEXPECTED;
    }
}
