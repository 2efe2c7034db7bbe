// A window whose messages pass through an object first. No exception leaves its window procedure.
#pragma once

#include "framework/Window.h"

#include <commctrl.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class SubclassedWindow : public Window
{
public:
    SubclassedWindow();
    SubclassedWindow(const SubclassedWindow&) = delete;
    SubclassedWindow& operator=(const SubclassedWindow&) = delete;
    virtual ~SubclassedWindow() { mvDetach(); }

    // Until the window is destroyed, or this object.
    void mvAttach(HWND window) noexcept;

protected:
    struct Message
    {
        UINT miId;
        WPARAM miFirst;
        LPARAM miSecond;
    };

    class Rest;
    using MessageHandler = std::function<LRESULT(const Message&, const Rest&)>;
    using MessageHandlers = std::vector<MessageHandler>;

    // What a message handler leaves a message to: the handlers of its id registered before it, and at last
    // the window's default handling.
    class Rest
    {
    public:
        LRESULT operator()() const { return moWindow.mlHandOn(moMessage, moHandlers, miBelow); }

    private:
        friend SubclassedWindow;
        Rest(SubclassedWindow& window, const Message& message, const MessageHandlers& handlers, size_t below)
            : moWindow(window), moMessage(message), moHandlers(handlers), miBelow(below)
        {
        }

        SubclassedWindow& moWindow;
        const Message& moMessage;
        const MessageHandlers& moHandlers;
        size_t miBelow;
    };

    // As the control id of a handler: this window's own commands and notifications, sent back by its parent.
    static constexpr int miReflected = -2;

    void mvOnCommand(int id, UINT code, std::function<void()> handler)
    {
        moCommands[{id, code}] = std::move(handler);
    }
    void mvOnClick(int id, std::function<void()> handler) { mvOnCommand(id, BN_CLICKED, std::move(handler)); }

    // A handler without a result answers 0.
    template <class Notification = NMHDR, class Handler>
    void mvOnNotify(int id, UINT code, Handler handler)
    {
        moNotifications[{id, code}] = [handler](NMHDR& header) -> LRESULT {
            auto& notification = reinterpret_cast<Notification&>(header);
            if constexpr (std::is_void_v<decltype(handler(notification))>)
                return handler(notification), 0;
            else
                return handler(notification);
        };
    }

    // A handler registered later runs first, as a class's handler runs before its base's. It calls rest() for
    // what it leaves to the others, before or after its own work, and answers the message.
    void mvOnMessage(UINT id, MessageHandler handler) { moMessages[id].push_back(std::move(handler)); }

    // For work that only adds to what the others and the default do, before them or after them, and leaves the
    // answer to them.
    void mvBeforeOthers(UINT id, std::function<void(const Message&)> work);
    void mvAfterOthers(UINT id, std::function<void(const Message&)> work);

    // Tells the user what a handler raised. A control leaves that to the dialog around it.
    virtual void mvShowFailure(HRESULT code);

private:
    static LRESULT CALLBACK mzProcedure(HWND, UINT id, WPARAM first, LPARAM second, UINT_PTR,
                                        DWORD_PTR object) noexcept;
    [[nodiscard]] static SubclassedWindow* mzFromHandle(HWND window) noexcept;

    LRESULT mlDispatch(const Message& message);
    LRESULT mlHandOn(const Message& message, const MessageHandlers& handlers, size_t below);
    LRESULT mlOnCommand(const Message& message, const Rest& rest);
    LRESULT mlOnNotify(const Message& message, const Rest& rest);
    bool mbRunCommand(int id, UINT code);
    std::optional<LRESULT> moRunNotification(int id, NMHDR& header);
    void mvDetach() noexcept;

    std::map<UINT, MessageHandlers> moMessages;
    std::map<std::pair<int, UINT>, std::function<void()>> moCommands;
    std::map<std::pair<int, UINT>, std::function<LRESULT(NMHDR&)>> moNotifications;
};
