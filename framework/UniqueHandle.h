// The owner of one handle of any kind, which it closes once, with the function that its kind needs.
#pragma once

#include "framework/Platform.h"

#include <cstddef>
#include <cstdint>
#include <utility>

// An empty owner holds null. Some functions answer another value for "no handle" (a kernel handle's -1);
// those are listed after the close function, and make an empty owner too. The close function is one of
// ours: an imported function has no address that a template could take.
template <class Type, auto Close, std::intptr_t... NoHandle>
class UniqueHandle
{
public:
    UniqueHandle() = default;
    UniqueHandle(std::nullptr_t) noexcept {}
    explicit UniqueHandle(Type handle) noexcept : mhHandle(mzOwnable(handle)) {}
    UniqueHandle(UniqueHandle&& other) noexcept : mhHandle(other.release()) {}
    ~UniqueHandle() { reset(); }

    UniqueHandle& operator=(UniqueHandle other) noexcept
    {
        std::swap(mhHandle, other.mhHandle);
        return *this;
    }

    // Windows' functions take the handle as it is; the owner keeps it.
    operator Type() const noexcept { return mhHandle; }
    explicit operator bool() const noexcept { return mhHandle != nullptr; }
    [[nodiscard]] Type get() const noexcept { return mhHandle; }

    [[nodiscard]] Type release() noexcept { return std::exchange(mhHandle, nullptr); }

    void reset(Type handle = nullptr) noexcept
    {
        if (const Type previous = std::exchange(mhHandle, mzOwnable(handle)))
            Close(previous);
    }

private:
    [[nodiscard]] static Type mzOwnable(Type handle) noexcept
    {
        const auto value = reinterpret_cast<std::intptr_t>(handle);
        return ((value == NoHandle) || ...) ? nullptr : handle;
    }

    Type mhHandle = nullptr;
};
