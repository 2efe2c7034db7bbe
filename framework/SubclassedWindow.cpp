#include "framework/SubclassedWindow.h"

#include "framework/ComError.h"

#include <cwchar>
#include <utility>

namespace
{
// The window property that holds the object. Each module has a name of its own, as it has its own classes.
const wchar_t* goObjectProperty() noexcept
{
    static wchar_t name[40];
    [[maybe_unused]] static const int length =
        std::swprintf(name, std::size(name), L"SubclassedWindow %p", name);
    return name;
}
} // namespace

void SubclassedWindow::mvAttach(HWND window) noexcept
{
    mvDetach();
    if (!SetWindowSubclass(window, mzProcedure, 0, reinterpret_cast<DWORD_PTR>(this)))
        return;
    SetPropW(window, goObjectProperty(), this);
    mhWindow = window;
}

void SubclassedWindow::mvDetach() noexcept
{
    if (!mhWindow)
        return;
    RemovePropW(mhWindow, goObjectProperty());
    RemoveWindowSubclass(std::exchange(mhWindow, nullptr), mzProcedure, 0);
}

SubclassedWindow::SubclassedWindow()
{
    mvOnMessage(WM_COMMAND,
                [this](const Message& message, const Rest& rest) { return mlOnCommand(message, rest); });
    mvOnMessage(WM_NOTIFY,
                [this](const Message& message, const Rest& rest) { return mlOnNotify(message, rest); });
}

LRESULT SubclassedWindow::mlDispatch(const Message& message)
{
    static const MessageHandlers none;
    const auto found = moMessages.find(message.miId);
    const MessageHandlers& handlers = found == moMessages.end() ? none : found->second;
    return mlHandOn(message, handlers, handlers.size());
}

// Handlers run from the last registered down; the default handling comes after the first.
LRESULT SubclassedWindow::mlHandOn(const Message& message, const MessageHandlers& handlers, size_t below)
{
    if (below == 0)
        return DefSubclassProc(mhWindow, message.miId, message.miFirst, message.miSecond);
    return handlers[below - 1](message, Rest(*this, message, handlers, below - 1));
}

void SubclassedWindow::mvBeforeOthers(UINT id, std::function<void(const Message&)> work)
{
    mvOnMessage(id, [work = std::move(work)](const Message& message, const Rest& rest) {
        work(message);
        return rest();
    });
}

void SubclassedWindow::mvAfterOthers(UINT id, std::function<void(const Message&)> work)
{
    mvOnMessage(id, [work = std::move(work)](const Message& message, const Rest& rest) {
        const LRESULT result = rest();
        work(message);
        return result;
    });
}

// A control is asked about its own news first.
LRESULT SubclassedWindow::mlOnCommand(const Message& message, const Rest& rest)
{
    const UINT code = HIWORD(message.miFirst);
    SubclassedWindow* sender = mzFromHandle(reinterpret_cast<HWND>(message.miSecond));
    if ((sender && sender->mbRunCommand(miReflected, code)) || mbRunCommand(LOWORD(message.miFirst), code))
        return 0;
    return rest();
}

LRESULT SubclassedWindow::mlOnNotify(const Message& message, const Rest& rest)
{
    NMHDR& header = *reinterpret_cast<NMHDR*>(message.miSecond);
    SubclassedWindow* sender = mzFromHandle(header.hwndFrom);
    auto result = sender ? sender->moRunNotification(miReflected, header) : std::nullopt;
    if (result || (result = moRunNotification(static_cast<int>(header.idFrom), header)))
        return *result;
    return rest();
}

void SubclassedWindow::mvShowFailure(HRESULT code)
{
    if (SubclassedWindow* parent = mzFromHandle(moParent()))
        parent->mvShowFailure(code);
}

LRESULT CALLBACK SubclassedWindow::mzProcedure(HWND window, UINT id, WPARAM first, LPARAM second, UINT_PTR,
                                               DWORD_PTR object) noexcept
{
    auto& self = *reinterpret_cast<SubclassedWindow*>(object);
    if (id == WM_NCDESTROY)
    {
        self.mvDetach();
        return DefSubclassProc(window, id, first, second);
    }

    LRESULT result = 0;
    const HRESULT code = glGuard([&] { result = self.mlDispatch({id, first, second}); });
    if (FAILED(code))
        glGuard([&] { self.mvShowFailure(code); });
    return result;
}

SubclassedWindow* SubclassedWindow::mzFromHandle(HWND window) noexcept
{
    return static_cast<SubclassedWindow*>(GetPropW(window, goObjectProperty()));
}

bool SubclassedWindow::mbRunCommand(int id, UINT code)
{
    const auto handler = moCommands.find({id, code});
    if (handler == moCommands.end())
        return false;
    handler->second();
    return true;
}

std::optional<LRESULT> SubclassedWindow::moRunNotification(int id, NMHDR& header)
{
    const auto handler = moNotifications.find({id, header.code});
    return handler == moNotifications.end() ? std::nullopt : std::optional(handler->second(header));
}
