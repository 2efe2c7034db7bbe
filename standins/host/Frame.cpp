#include "standins/host/Frame.h"

#include "framework/ComError.h"
#include "standins/host/HostResource.h"

#include <algorithm>

namespace host
{
namespace
{
constexpr int iMargin = 10;
} // namespace

Frame::Frame(const std::wstring& title) : Dialog(IDD_HOST_FRAME)
{
    mvOnCommand(IDC_HOST_PAGES, LBN_SELCHANGE,
                [this] { moShowPage(moPages.at(moItem(IDC_HOST_PAGES).mlSend(LB_GETCURSEL)).moName); });
    mvOnMessage(WM_HOST_PAGE_CHANGED, [this](const Message&, const Rest& rest) {
        if (!moPages.empty())
            mvFitToPages();
        return rest();
    });
    mvOnMessage(WM_SIZE, [this](const Message&, const Rest& rest) {
        mvArrange();
        return rest();
    });
    mvCreate(nullptr);
    mvSetText(title);
}

void Frame::mvRun() const
{
    for (MSG message; mbIsOpen() && GetMessageW(&message, nullptr, 0, 0) > 0;)
    {
        if (!IsDialogMessageW(mhWindow, &message))
        {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

Window Frame::moShowPage(const std::wstring& name)
{
    const auto chosen = std::ranges::find(moPages, name, &Page::moName);
    if (chosen == moPages.end())
        gvRaise(E_INVALIDARG);

    for (const Page& page : moPages)
        page.moWindow.mvShow(page.moName == name);
    moItem(IDC_HOST_PAGES).mlSend(LB_SETCURSEL, chosen - moPages.begin());
    return chosen->moWindow;
}

void Frame::mvShowPages(std::vector<Page> pages)
{
    moPages = std::move(pages);
    const Window list = moItem(IDC_HOST_PAGES);
    for (const Page& page : moPages)
    {
        list.mlSend(LB_ADDSTRING, 0, page.moName.c_str());

        // In the tab order, the pages come between the list and the buttons.
        SetWindowPos(page.moWindow, list, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    list.mvShow(moPages.size() > 1);

    mvFitToPages();
    mvMoveTo(40, 40);
    moShowPage(moPages.front().moName);
    ShowWindow(mhWindow, SW_SHOW);
}

void Frame::OnOK()
{
    for (const Page& page : moPages)
    {
        if (page.moWindow.mlSend(WM_HOST_MAY_ACCEPT) == 1)
            return static_cast<void>(moShowPage(page.moName));
    }
    if (mbClose(true))
        mvDestroy();
}

void Frame::OnCancel()
{
    mbClose(false);
    mvDestroy();
}

int Frame::miListWidth() const
{
    return moPages.size() > 1 ? moItem(IDC_HOST_PAGES).moGetBounds().right : 0;
}

void Frame::mvFitToPages() const
{
    SIZE area{};
    for (const Page& page : moPages)
    {
        const RECT bounds = page.moWindow.moGetBounds();
        area = {std::max<LONG>(area.cx, giWidth(bounds)), std::max<LONG>(area.cy, giHeight(bounds))};
    }

    const RECT client = moGetClientRect();
    const int buttons = giHeight(moItem(IDOK).moGetBounds()) + 2 * iMargin;
    mvGrowBy(miListWidth() + area.cx - client.right, area.cy + buttons - client.bottom);
    mvArrange();
}

void Frame::mvArrange() const
{
    const RECT client = moGetClientRect();
    const RECT button = moItem(IDOK).moGetBounds();
    const int top = client.bottom - iMargin - giHeight(button);
    moItem(IDCANCEL).mvMoveTo(client.right - iMargin - giWidth(button), top);
    moItem(IDOK).mvMoveTo(client.right - 2 * (iMargin + giWidth(button)), top);

    const RECT list = moItem(IDC_HOST_PAGES).moGetBounds();
    moItem(IDC_HOST_PAGES).mvResize(giWidth(list), top - iMargin - list.top);
    for (const Page& page : moPages)
    {
        page.moWindow.mvMoveTo(miListWidth(), 0);
        page.moWindow.mvResize(client.right - miListWidth(), top - iMargin);
    }
}
} // namespace host
