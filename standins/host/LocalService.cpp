#include "standins/host/LocalService.h"

#include "sdk/Kov.h"

namespace host
{
namespace
{
Handle goCreatePipe()
{
    return Handle(CreateNamedPipeW(KovLocalService::PipeName, PIPE_ACCESS_DUPLEX,
                                   PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE, PIPE_UNLIMITED_INSTANCES, 1024,
                                   1024, 0, nullptr));
}
} // namespace

LocalService::LocalService() : moThread(&LocalService::mvListen, this, goCreatePipe()) {}

LocalService::~LocalService()
{
    // A visit without a message wakes the listener.
    mbStopping = true;
    Handle(CreateFileW(KovLocalService::PipeName, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr))
        .reset();
    moThread.join();
}

std::vector<LocalService::Announcement> LocalService::moGetAnnouncements() const
{
    const std::scoped_lock guard(moLock);
    return moAnnouncements;
}

void LocalService::mvListen(Handle pipe)
{
    while (pipe && !mbStopping)
    {
        ConnectNamedPipe(pipe, nullptr);

        // The next instance is ready before the reply, so that a client's next message never finds it busy.
        const Handle connected = std::exchange(pipe, goCreatePipe());
        mvServe(connected);
    }
}

void LocalService::mvServe(HANDLE pipe)
{
    struct
    {
        int miCode;
        wchar_t moPath[500];
    } message{};

    DWORD size = 0;
    if (!ReadFile(pipe, &message, sizeof message - sizeof(wchar_t), &size, nullptr))
        return;
    {
        const std::scoped_lock guard(moLock);
        moAnnouncements.push_back({message.miCode, message.moPath, size});
    }
    WriteFile(pipe, "OK", 2, &size, nullptr);
    FlushFileBuffers(pipe);
}
} // namespace host
