// Announcing a local file to the vault's local service, which need not be there.
#include "vault/KovManager.h"

#include "framework/Handle.h"
#include "util/Wait.h"

namespace
{
// Another process may hold the mutex for ever; the run goes on without telling the service after this.
constexpr std::chrono::seconds oLongestMutexWait{3};

// Access is denied for a moment while another account's mutex is being closed, and for good while it lives.
Handle goOpenMutex()
{
    constexpr int tries = 100;
    for (int count = 0; count < tries; ++count)
    {
        Handle mutex(CreateMutexW(nullptr, FALSE, KovLocalService::MutexName));
        if (mutex || GetLastError() != ERROR_ACCESS_DENIED)
            return mutex;
    }
    return {};
}

void gvSendMessage(int code, std::wstring_view path) noexcept
{
    const Handle pipe(CreateFileW(KovLocalService::PipeName, GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
    DWORD mode = PIPE_READMODE_MESSAGE;
    if (!pipe || !SetNamedPipeHandleState(pipe, &mode, nullptr, nullptr))
        return;

    struct
    {
        int miCode;
        wchar_t moPath[MAX_PATH + 1];
    } message{code, {}};
    const size_t length = path.copy(message.moPath, MAX_PATH);

    DWORD size = sizeof code + (length + 1) * sizeof(wchar_t);
    char reply[256];
    if (WriteFile(pipe, &message, size, &size, nullptr))
        ReadFile(pipe, reply, sizeof reply, &size, nullptr);
}

// False when another process kept the mutex for longer than a run may wait. Without a mutex to be had, the
// message goes without one.
bool gbNotifyPipe(int code, std::wstring_view path) noexcept
{
    const Handle mutex = goOpenMutex();
    if (mutex && !gbWait(oLongestMutexWait, mutex))
        return false;
    gvSendMessage(code, path);
    if (mutex)
        ReleaseMutex(mutex);
    return true;
}
} // namespace

void KovManager::mvNotifyPipe(int code, std::wstring_view path) noexcept
{
    static_cast<void>(gbNotifyPipe(code, path));
}

bool KovManager::mbAnnounceLocalFile(const std::wstring& path) const
{
    if (gbNotifyPipe(KovLocalService::NewLocalFile, path))
        return true;
    if (mpTrace)
        mpTrace->mvTraceVault(goFormat(L"The local service stayed busy for %d s, and was not told of %s",
                                       static_cast<int>(oLongestMutexWait.count()), path));
    return false;
}
