/*
 * Turns a debugger's backtrace listing into threads with their processes and frames, then looks in
 * them for two threads of one process that hold each other up. The constructor does all the
 * reading, line by line: a header line opens a thread, and the numbered lines after it go to the
 * thread opened last, so the order of the lines decides what belongs where. The search afterwards
 * only reads what was stored. It passes over the system's wait functions at the top of a thread
 * and compares the frames below with a list of names, innermost first.
 */
#include "tests/journeys/HeldStacks.h"

#include <algorithm>
#include <cctype>
#include <span>

namespace
{
constexpr std::string_view oThreadLine = "Backtracing for thread ";
constexpr std::string_view oInProcess = " in process ";

// What a thread that waits has above the function that made it wait.
constexpr std::string_view oWaits[] = {"WaitForSingleObject",       "WaitForSingleObjectEx",
                                       "WaitForMultipleObjects",    "WaitForMultipleObjectsEx",
                                       "NtWaitForSingleObject",     "NtWaitForMultipleObjects",
                                       "MsgWaitForMultipleObjects", "MsgWaitForMultipleObjectsEx"};

bool gbSameName(std::string_view left, std::string_view right)
{
    // The casts matter: std::tolower is undefined for a negative char, which a byte above 0x7F can
    // be.
    return std::ranges::equal(left, right, [](char one, char other) {
        return std::tolower(static_cast<unsigned char>(one)) == std::tolower(static_cast<unsigned char>(other));
    });
}

std::string_view goFirstWord(std::string_view text)
{
    return text.substr(0, text.find_first_of(" \t"));
}
} // namespace

HeldStacks::HeldStacks(std::string_view text)
{
    while (!text.empty())
    {
        // A last line without a line end gives npos. The rest must then be dropped by its size,
        // for npos + 1 is 0 and the loop would never end.
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == text.npos ? text.size() : end + 1);

        if (line.starts_with(oThreadLine))
        {
            // The first word after the marker is the process, so "in process 029c (path):" gives
            // "029c". A header without the marker still opens a thread, with an empty process.
            const size_t process = line.find(oInProcess);
            moThreads.push_back({process == line.npos
                                     ? std::string()
                                     : std::string(goFirstWord(line.substr(process + oInProcess.size()))),
                                 {}});
            continue;
        }
        // Takes off indentation and a "=>" mark, as in "=>0 0x...". The minimum is for a line of
        // nothing else, where npos would reach past its end. Numbered lines before the first
        // header have no thread and are dropped.
        line.remove_prefix(std::min(line.find_first_not_of(" =>"), line.size()));
        if (!moThreads.empty() && !line.empty() && std::isdigit(static_cast<unsigned char>(line.front())))
            moThreads.back().moFrames.push_back(mzReadFrame(line));
    }
}

bool HeldStacks::mbShowWinesComDeadlock() const
{
    for (const Thread& releasing : moThreads)
    {
        if (!mzWaitsIn(releasing, {"rpcrt4!RpcServerUnregisterIf", "combase!RemUnknown_RemRelease",
                                   "combase!apartment_wndproc", "combase!CoWaitForMultipleHandles",
                                   "combase!ClientRpcChannelBuffer_SendReceive", "qvtaskaddin!"}))
            continue;
        // A thread cannot be its own partner here, for the two lists want different functions in
        // the frame that waits.
        const bool workerWaits = std::ranges::any_of(moThreads, [&](const Thread& worker) {
            return worker.moProcess == releasing.moProcess &&
                   mzWaitsIn(worker, {"combase!dispatch_rpc", "rpcrt4!RPCRT4_worker_thread"});
        });
        if (workerWaits)
            return true;
    }
    return false;
}

bool HeldStacks::mzWaitsIn(const Thread& thread, std::initializer_list<std::string_view> frames)
{
    // An ntdll frame without a name counts as part of the wait; a frame with a name must be one of
    // oWaits.
    const auto waiting = std::ranges::find_if_not(thread.moFrames, [](const Frame& frame) {
        return frame.moFunction.empty() ? gbSameName(frame.moModule, "ntdll")
                                        : std::ranges::find(oWaits, frame.moFunction) != std::end(oWaits);
    });
    if (waiting == thread.moFrames.end() || !mzIs(*waiting, *frames.begin()))
        return false;
    // Each search starts one frame below the last match, so other frames may lie between but the
    // order is kept.
    auto frame = waiting;
    for (const std::string_view caller : std::span(frames.begin() + 1, frames.end()))
    {
        frame = std::find_if(frame + 1, thread.moFrames.end(),
                             [&](const Frame& below) { return mzIs(below, caller); });
        if (frame == thread.moFrames.end())
            return false;
    }
    return true;
}

bool HeldStacks::mzIs(const Frame& frame, std::string_view name)
{
    // Modules are compared without case, functions exactly. "qvtaskaddin!" leaves the function
    // empty and so fits each frame of that module, named or not.
    const size_t bang = name.find('!');
    const std::string_view function = name.substr(bang + 1);
    return gbSameName(frame.moModule, name.substr(0, bang)) &&
           (function.empty() || frame.moFunction == function);
}

// "3 0x0000036845749c RpcServerUnregisterIf+0x35c(arguments) [source:line] in rpcrt4 (frame)", or
// "25 0x000002e1772986 in qvtaskaddin (+0x22986) (frame)" where the debugger knows no name.
HeldStacks::Frame HeldStacks::mzReadFrame(std::string_view line)
{
    // Steps over the frame's number and its address, with the blanks after each.
    for (int word = 0; word < 2; ++word)
    {
        line.remove_prefix(std::min(line.find(' '), line.size()));
        line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
    }
    // The blank before "in" went with the address, so a frame without a name begins with "in "
    // here.
    constexpr std::string_view oIn = " in ";
    if (line.starts_with(oIn.substr(1)))
        return {{}, std::string(goFirstWord(line.substr(oIn.size() - 1)))};
    // The last " in " is the one before the module, as the arguments or the source path may hold
    // another.
    const size_t module = line.rfind(oIn);
    return {std::string(line.substr(0, line.find_first_of("+( "))),
            module == line.npos ? std::string() : std::string(goFirstWord(line.substr(module + oIn.size())))};
}
