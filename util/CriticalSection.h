// A re-entrant lock, to be taken through std::scoped_lock.
#pragma once

#include "framework/Platform.h"

namespace utility
{
class CCriticalSection
{
public:
    CCriticalSection() noexcept { InitializeCriticalSection(&moSection); }
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;
    ~CCriticalSection() { DeleteCriticalSection(&moSection); }

    void lock() noexcept { EnterCriticalSection(&moSection); }
    void unlock() noexcept { LeaveCriticalSection(&moSection); }

private:
    CRITICAL_SECTION moSection{};
};
} // namespace utility
