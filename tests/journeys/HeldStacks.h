// The threads of a held run as the system's debugger writes them down, and the one hold among them that is
// known to lie in Wine's own COM rather than in the add-in or the application.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class HeldStacks
{
public:
    // The debugger's "bt all": a "Backtracing for thread T in process P (path):" line before each thread's
    // frames, the innermost first.
    explicit HeldStacks(std::string_view text);

    // The thread that pumps messages in an outgoing call of the add-in has taken an incoming RemRelease, which
    // released the last stub of an interface and waits in RpcServerUnregisterIf for the calls on it to end; and
    // a worker thread of the same process waits in dispatch_rpc, with such a call, for that apartment to take
    // it. Neither can go on, and nothing the add-in does can free them.
    [[nodiscard]] bool mbShowWinesComDeadlock() const;

private:
    struct Frame
    {
        std::string moFunction; // empty where the debugger knows none
        std::string moModule;
    };
    struct Thread
    {
        std::string moProcess;
        std::vector<Frame> moFrames;
    };

    // The thread waits in the first of the frames, named "module!function" (the function may be left out),
    // with only the system's wait functions above it, and the others lie below it in this order outwards.
    [[nodiscard]] static bool mzWaitsIn(const Thread& thread, std::initializer_list<std::string_view> frames);
    [[nodiscard]] static bool mzIs(const Frame& frame, std::string_view name);
    [[nodiscard]] static Frame mzReadFrame(std::string_view line);

    std::vector<Thread> moThreads;
};
