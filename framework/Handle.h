// The owner of a kernel handle.
#pragma once

#include "framework/Platform.h"

#include <utility>

class Handle
{
public:
    Handle() = default;

    // Windows has two values for "no handle"; both make an empty owner.
    explicit Handle(HANDLE handle) noexcept : mhHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    Handle(Handle&& other) noexcept : mhHandle(std::exchange(other.mhHandle, nullptr)) {}
    ~Handle() { mvClose(); }

    Handle& operator=(Handle other) noexcept
    {
        std::swap(mhHandle, other.mhHandle);
        return *this;
    }

    operator HANDLE() const noexcept { return mhHandle; }

    void mvClose() noexcept
    {
        if (mhHandle)
            CloseHandle(std::exchange(mhHandle, nullptr));
    }

private:
    HANDLE mhHandle = nullptr;
};
