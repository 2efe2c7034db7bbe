// A window whose messages pass through an object first. No exception leaves its window procedure.
#pragma once

#include "framework/Window.h"

#include <commctrl.h>

#include <functional>
#include <map>
#include <optional>

class SubclassedWindow : public Window
{
public:
    SubclassedWindow() = default;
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

    // An override passes on to its base what it does not handle.
    virtual LRESULT mlOnMessage(const Message& message);

    // Tells the user what a handler raised. A control leaves that to the dialog around it.
    virtual void mvShowFailure(HRESULT code);

private:
    static LRESULT CALLBACK mzProcedure(HWND, UINT id, WPARAM first, LPARAM second, UINT_PTR,
                                        DWORD_PTR object) noexcept;
    [[nodiscard]] static SubclassedWindow* mzFromHandle(HWND window) noexcept;

    bool mbRunCommand(int id, UINT code);
    std::optional<LRESULT> moRunNotification(int id, NMHDR& header);
    void mvDetach() noexcept;

    std::map<std::pair<int, UINT>, std::function<void()>> moCommands;
    std::map<std::pair<int, UINT>, std::function<LRESULT(NMHDR&)>> moNotifications;
};
