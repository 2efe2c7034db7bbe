// The vault's local service: takes announcements on its named pipe for as long as the object exists.
#pragma once

#include "framework/Handle.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace host
{
class LocalService
{
public:
    struct Announcement
    {
        int miCode;
        std::wstring moPath;
        size_t miMessageSize;

        bool operator==(const Announcement&) const = default;
    };

    LocalService();
    ~LocalService();

    [[nodiscard]] std::vector<Announcement> moGetAnnouncements() const;

private:
    void mvListen(Handle pipe);
    void mvServe(HANDLE pipe);

    mutable std::mutex moLock;
    std::vector<Announcement> moAnnouncements;
    std::atomic<bool> mbStopping = false;
    std::thread moThread;
};
} // namespace host
