// A window of the host around one or more of an add-in's pages, with OK and Cancel.
#pragma once

#include "framework/Dialog.h"

#include <vector>

namespace host
{
// What the host and a page say to each other.
constexpr UINT WM_HOST_MAY_ACCEPT = WM_USER + 101; // a page answers 1 to keep the window open
constexpr UINT WM_HOST_PAGE_CHANGED = WM_USER + 103;

class Frame : public Dialog
{
public:
    struct Page
    {
        std::wstring moName;
        Window moWindow;
    };

    ~Frame() override { mvDestroy(); }

    // Lets the user work until the window closes.
    void mvRun() const;

    // Each is what a click on the button does.
    void mvPressOk() { OnOK(); }
    void mvPressCancel() { OnCancel(); }

    // Shows the page and gives its window; raises when there is none of that name.
    Window moShowPage(const std::wstring& name);

    [[nodiscard]] const std::vector<Page>& moGetPages() const { return moPages; }
    [[nodiscard]] bool mbIsOpen() const { return mhWindow != nullptr; }

protected:
    explicit Frame(const std::wstring& title);

    // Shows the window, made to fit. Several pages get a list to choose from.
    void mvShowPages(std::vector<Page> pages);

    // False keeps the window open.
    virtual bool mbClose(bool /*accepted*/) { return true; }

private:
    void OnOK() override;
    void OnCancel() override;

    [[nodiscard]] int miListWidth() const;
    void mvFitToPages() const;
    void mvArrange() const;

    std::vector<Page> moPages;
};
} // namespace host
