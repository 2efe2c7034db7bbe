#include "framework/DialogShortcut.h"

#include "framework/ComError.h"

#include <algorithm>
#include <cwctype>
#include <utility>
#include <vector>

namespace
{
// A message filter sees only its own thread's dialogs, so each thread has one, for all of its shortcuts.
struct ThreadShortcuts
{
    HHOOK mhHook = nullptr;
    std::vector<const DialogShortcut*> moShortcuts;
};

thread_local ThreadShortcuts oThread;
} // namespace

DialogShortcut::DialogShortcut(HWND window, wchar_t letter, std::function<void()> action)
    : mhWindow(window), miLetter(static_cast<wchar_t>(towupper(letter))), moAction(std::move(action))
{
    if (!oThread.mhHook)
        oThread.mhHook = SetWindowsHookExW(WH_MSGFILTER, mzFilter, nullptr, GetCurrentThreadId());
    oThread.moShortcuts.push_back(this);
}

DialogShortcut::~DialogShortcut()
{
    std::erase(oThread.moShortcuts, this);
    if (oThread.moShortcuts.empty() && oThread.mhHook)
        UnhookWindowsHookEx(std::exchange(oThread.mhHook, nullptr));
}

// Alt and a letter reach the dialog manager as the letter's WM_SYSCHAR. Left to the window, the letter would
// look for an item of the window menu, and keep the window in the menu's keys when there is none.
LRESULT CALLBACK DialogShortcut::mzFilter(int code, WPARAM first, LPARAM message) noexcept
{
    if (code == MSGF_DIALOGBOX)
    {
        const MSG& key = *reinterpret_cast<const MSG*>(message);
        const auto claiming = std::ranges::find_if(
            oThread.moShortcuts, [&](const DialogShortcut* shortcut) { return shortcut->mbClaims(key); });
        if (claiming != oThread.moShortcuts.end())
        {
            // The action may run a menu's loop, in which the shortcut can go away.
            const std::function<void()> action = (*claiming)->moAction;
            static_cast<void>(glGuard(action));
            return TRUE;
        }
    }
    return CallNextHookEx(nullptr, code, first, message);
}

bool DialogShortcut::mbClaims(const MSG& message) const
{
    return message.message == WM_SYSCHAR && towupper(static_cast<wint_t>(message.wParam)) == miLetter &&
           (message.hwnd == mhWindow || IsChild(mhWindow, message.hwnd));
}
