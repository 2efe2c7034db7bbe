// Announcing a local file to the vault's local service, which need not be there.
#include "vault/KovManager.h"

#include "framework/Handle.h"

namespace
{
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
} // namespace

void KovManager::mvNotifyPipe(int code, std::wstring_view path) noexcept
{
    const Handle mutex = goOpenMutex();
    const bool owned = mutex && WaitForSingleObject(mutex, INFINITE) != WAIT_FAILED;
    gvSendMessage(code, path);
    if (owned)
        ReleaseMutex(mutex);
}
