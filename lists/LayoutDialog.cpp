#include "lists/LayoutDialog.h"

#include "framework/ScopeExit.h"
#include "framework/UserHandles.h"
#include "framework/Variant.h"
#include "vault/ErrorText.h"

#include <uxtheme.h>

void gvUseTabBackground(HWND panel)
{
    static const HMODULE themes = LoadLibraryExW(L"uxtheme.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (auto* enable = gpGetExport<decltype(EnableThemeDialogTexture)>(themes, "EnableThemeDialogTexture"))
        enable(panel, ETDT_ENABLETAB);
}

LayoutDialog::LayoutDialog(int templateId, const wchar_t* layoutName)
    : Dialog(templateId), mpLayoutName(layoutName)
{
    mvOnClick(ID_HELP, [this] { mvShowHelp(mpLayoutName); });
}

void LayoutDialog::OnInitDialog()
{
    moSmallestSize = {giWidth(moGetBounds()), giHeight(moGetBounds())};
    mpLayout.reset(gpCreateStrWnd());
    gvPushDefaultFile(goTextFile);
    const ScopeExit popDefaultFile([] { gvPopDefaultFile(); });
    mpLayout->mbInitStrWnd(mhWindow, mpLayoutName);
}

LRESULT LayoutDialog::mlOnMessage(const Message& message)
{
    const LRESULT result = Dialog::mlOnMessage(message);
    if (!mpLayout || !mpLayout->mbIsStrWndInitialized())
        return result;

    if (message.miId == WM_SIZE)
        OnSize();
    else if (message.miId == WM_GETMINMAXINFO && (miStyle() & WS_THICKFRAME))
        reinterpret_cast<MINMAXINFO*>(message.miSecond)->ptMinTrackSize = moSmallestSize;
    else if (message.miId == WM_DESTROY)
        mpLayout->mvDeInitialize();
    return result;
}

void LayoutDialog::OnSize() const
{
    mpLayout->mvUpdateFixedCtrls();
    mpLayout->mvFlushWindowSize(true);
}

void LayoutDialog::mvShowFailure(HRESULT code)
{
    miMessageBox(goText(gvGetErrorText(code)));
}

void LayoutDialog::mvAnchor(std::initializer_list<int> ids, int anchors) const
{
    for (const int id : ids)
        mpLayout->mvFixCtrl(id, anchors);
}

void LayoutDialog::mvDefineGroup(int group, std::initializer_list<int> ids) const
{
    for (const int id : ids)
        mpLayout->mvAddToGroup(group, moItem(id));
}
