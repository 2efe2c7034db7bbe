// A held sweep is run again only when its stacks show the deadlock inside Wine's own COM; any other hold fails.
#include "tests/journeys/HeldStacks.h"
#include "standins/common/TextFile.h"
#include "standins/host/Installation.h"

namespace
{
std::string goStacks(std::wstring_view name)
{
    return goReadFile(host::goBuiltPath(L"stacks\\" + std::wstring(name)));
}

// Drops the lines that hold moDrop, then puts moTo for each moFrom.
struct Edit
{
    const char* mpWhat;
    std::string_view moDrop;
    std::string_view moFrom;
    std::string_view moTo;
    bool mbDeadlock;
};

std::string goEdited(std::string_view text, const Edit& edit)
{
    std::string edited;
    for (size_t begin = 0, end = 0; begin < text.size(); begin = end)
    {
        end = std::min(text.find('\n', begin), text.size() - 1) + 1;
        const std::string_view line = text.substr(begin, end - begin);
        if (edit.moDrop.empty() || line.find(edit.moDrop) == line.npos)
            edited += line;
    }
    for (size_t at = 0; !edit.moFrom.empty() && (at = edited.find(edit.moFrom, at)) != edited.npos;
         at += edit.moTo.size())
        edited.replace(at, edit.moFrom.size(), edit.moTo);
    return edited;
}
} // namespace

TEST(HeldStacks, KnowWinesComDeadlockByAllItsFramesOnBothThreads)
{
    const Edit edits[] = {
        {"as the debugger wrote them", "", "", "", true},
        {"with the system's line ends", "", "\n", "\r\n", true},
        {"nothing waits for the interface's calls to end", "RpcServerUnregisterIf", "", "", false},
        {"the interface is unregistered, but not by a release", "RemRelease", "", "", false},
        {"the release did not come in through the apartment's window", "apartment_wndproc", "", "", false},
        {"the thread does not pump messages in a wait", "CoWaitForMultipleHandles", "", "", false},
        {"the thread is not in an outgoing call", "ClientRpcChannelBuffer_SendReceive", "", "", false},
        {"the outgoing call is not the add-in's", "in qvtaskaddin", "", "", false},
        {"no call waits for the apartment", "dispatch_rpc", "", "", false},
        {"the call that waits is not a worker's", "RPCRT4_worker_thread", "", "", false},
        {"the worker is in another process", "", "thread 0288 in process 029c", "thread 0288 in process 0038",
         false},
        {"no thread waits: each is busy in its frame", "", "WaitForSingleObject+", "GetTickCount+", false},
        {"no thread waits: each is busy in code without a name", "", "in ntdll (+0xebe4)",
         "in qvtaskaddin (+0xebe4)", false},
    };
    const std::string sample = goStacks(L"WinesComDeadlock.txt");
    for (const Edit& edit : edits)
        EXPECT_EQ(HeldStacks(goEdited(sample, edit)).mbShowWinesComDeadlock(), edit.mbDeadlock) << edit.mpWhat;
}

// An event came in while the add-in's call pumped messages, and the sink's own call waits for the application;
// a worker waits with another call for the apartment. All but the release that unregisters, and no deadlock.
// A debugger that was ended while it wrote leaves out the threads that it had not reached.
TEST(HeldStacks, TakeAnotherHoldForWhatItIs)
{
    EXPECT_FALSE(HeldStacks(goStacks(L"HeldInANestedCall.txt")).mbShowWinesComDeadlock());
    const std::string sample = goStacks(L"WinesComDeadlock.txt");
    EXPECT_FALSE(
        HeldStacks(sample.substr(0, sample.find("Backtracing for thread 0288"))).mbShowWinesComDeadlock());
    EXPECT_FALSE(HeldStacks("").mbShowWinesComDeadlock());
}
