#include "framework/SubclassedWindow.h"
#include "tests/support/Testing.h"

namespace
{
constexpr UINT iAsked = WM_APP + 1;
constexpr int iButton = 7;

// Handlers registered in turn, as a base class and the class over it register theirs, and each says when it
// runs. A text is refused while the first parameter is set.
class Recorder final : public SubclassedWindow
{
public:
    Recorder()
    {
        mvOnMessage(iAsked, [this](const Message& message, const Rest&) {
            moCalls.push_back(L"first");
            return static_cast<LRESULT>(message.miFirst);
        });
        mvOnMessage(iAsked, [this](const Message&, const Rest& rest) {
            moCalls.push_back(L"second before");
            const LRESULT result = rest();
            moCalls.push_back(L"second after");
            return result + 1;
        });
        mvOnMessage(WM_SETTEXT, [](const Message& message, const Rest& rest) {
            return message.miFirst ? LRESULT{FALSE} : rest();
        });
        mvBeforeOthers(WM_SETTEXT, [this](const Message&) { moCalls.push_back(L"before: " + moGetText()); });
        mvAfterOthers(WM_SETTEXT, [this](const Message&) { moCalls.push_back(L"after: " + moGetText()); });
        mvOnClick(iButton, [this] { moCalls.push_back(L"click"); });
        mvOnMessage(WM_COMMAND, [this](const Message&, const Rest& rest) {
            moCalls.push_back(L"command");
            return rest();
        });
        mvAttach(CreateWindowExW(0, WC_STATICW, L"start", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                 nullptr));
    }
    ~Recorder() override { DestroyWindow(mhWindow); }

    Texts moCalls;
};
} // namespace

// The last registered runs first and hands on to those before it, the first of them to the window's own
// handling; what a handler does not hand on never reaches those below it.
TEST(SubclassedWindowTest, AMessageRunsDownItsHandlersFromTheLastRegistered)
{
    Recorder window;
    ASSERT_TRUE(HWND(window));
    EXPECT_EQ(window.mlSend(iAsked, 41), 42);
    EXPECT_EQ(window.moCalls, Texts({L"second before", L"first", L"second after"}));

    window.moCalls.clear();
    window.mlSend(WM_COMMAND, MAKEWPARAM(iButton, BN_CLICKED));
    window.mlSend(WM_COMMAND, MAKEWPARAM(iButton + 1, BN_CLICKED));
    EXPECT_EQ(window.moCalls, Texts({L"command", L"click", L"command"}));

    EXPECT_FALSE(window.mlSend(WM_SETTEXT, 1, L"refused"));
    EXPECT_EQ(window.moGetText(), L"start");
    EXPECT_TRUE(window.mlSend(WM_SETTEXT, 0, L"taken"));
    EXPECT_EQ(window.moGetText(), L"taken");
    EXPECT_EQ(window.mlSend(WM_GETTEXTLENGTH), 5); // no handler of its own
}

// Work that only adds to a message's handling sees the window as the others found it, or as they left it, and
// the answer stays theirs.
TEST(SubclassedWindowTest, WorkBeforeOrAfterTheOthersSeesTheWindowAsTheyFoundOrLeftIt)
{
    Recorder window;
    EXPECT_FALSE(window.mlSend(WM_SETTEXT, 1, L"refused"));
    EXPECT_TRUE(window.mlSend(WM_SETTEXT, 0, L"taken"));
    EXPECT_EQ(window.moCalls, Texts({L"before: start", L"after: start", L"before: start", L"after: taken"}));
}
