// Listens to one view of a document, to learn when the document is printed.
#pragma once

#include "framework/EventConnection.h"
#include "sdk/Qorvapp.h"

class CQVView
{
public:
    CQVView(IUnknown* view, std::function<void()> onPrinting)
        : mpView(view), moOnPrinting(std::move(onPrinting))
    {
    }

    [[nodiscard]] HRESULT mlAdvise() noexcept
    {
        return glGuard([this] {
            return moEvents.mlAdvise(
                mpView, DIID_DModelViewEvents,
                [onPrinting = moOnPrinting](DISPID event, const auto&) { mlOnViewEvent(event, onPrinting); });
        });
    }

    HRESULT mlUnadvise() noexcept
    {
        mpView.mvReset();
        return moEvents.mlUnadvise();
    }

private:
    // Static, as an event that is under way may outlast the view.
    static void mlOnViewEvent(DISPID event, const std::function<void()>& onPrinting)
    {
        if (event == qvView_Printing)
            onPrinting();
    }

    ComPtr<IUnknown> mpView;
    std::function<void()> moOnPrinting;
    EventConnection moEvents;
};
