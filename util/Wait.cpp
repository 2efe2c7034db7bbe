#include "util/Wait.h"

bool gbWait(std::chrono::seconds time, HANDLE until) noexcept
{
    // A process never sees its own end.
    const auto milliseconds = static_cast<DWORD>(std::chrono::milliseconds(time).count());
    const DWORD result = WaitForSingleObjectEx(until ? until : GetCurrentProcess(), milliseconds, FALSE);
    return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
}
