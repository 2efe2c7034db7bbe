#include "framework/EditKeys.h"

#include "framework/ScopeExit.h"

#include <richedit.h>

namespace
{
bool gbIsTabKey(const MSG* message)
{
    return message && message->message == WM_KEYDOWN && message->wParam == VK_TAB;
}

bool gbIsOfClass(HWND window, const wchar_t* className)
{
    wchar_t name[32] = {};
    GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return _wcsicmp(name, className) == 0;
}

bool gbIsDown(int key)
{
    return GetKeyState(key) < 0;
}

// Empty when the clipboard holds no text or is busy.
std::wstring goClipboardText(HWND owner)
{
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(owner))
        return {};
    const ScopeExit closed([] { CloseClipboard(); });
    const HANDLE data = GetClipboardData(CF_UNICODETEXT);
    const auto* text = data ? static_cast<const wchar_t*>(GlobalLock(data)) : nullptr;
    if (!text)
        return {};
    const ScopeExit unlocked([data] { GlobalUnlock(data); });
    return {text, wcsnlen(text, GlobalSize(data) / sizeof(wchar_t))};
}
} // namespace

EditKeys::EditKeys()
{
    // The dialog manager asks before it moves the focus; a control that wants no tab never sees the key.
    mvOnMessage(WM_GETDLGCODE, [this](const Message& message, const Rest& rest) {
        const LRESULT code = rest();
        if (!gbIsTabKey(reinterpret_cast<const MSG*>(message.miSecond)))
            return code;
        return mbInsertsTab() ? code | DLGC_WANTTAB : code & ~(DLGC_WANTTAB | DLGC_WANTALLKEYS);
    });
    mvOnMessage(WM_KEYDOWN, [this](const Message& message, const Rest& rest) {
        if (message.miFirst == VK_TAB && mbInsertsTab())
            mlSend(EM_REPLACESEL, TRUE, L"\t");
        else if (mzIsPasteKey(message.miFirst) && mbIsOneLineRichEdit())
            mvPaste();
        else
            return rest();
        return LRESULT{0};
    });

    // Whatever turned a key into a tab character, the text does not take it: a tab that belongs there was put
    // in by its key.
    mvOnMessage(WM_CHAR, [](const Message& message, const Rest& rest) {
        return message.miFirst == L'\t' ? LRESULT{0} : rest();
    });

    // A one-line rich edit takes a long paste in pieces and keeps the first line of each, joined into a text
    // that was never on the clipboard. Given the text at once, it keeps its first line, as of any text.
    mvOnMessage(WM_PASTE, [this](const Message&, const Rest& rest) {
        if (!mbIsOneLineRichEdit())
            return rest();
        mvPaste();
        return LRESULT{0};
    });
}

bool EditKeys::mzIsEdit(HWND window)
{
    return gbIsOfClass(window, WC_EDITW) || gbIsOfClass(window, RICHEDIT_CLASSW);
}

bool EditKeys::mbIsOneLineRichEdit() const
{
    return gbIsOfClass(mhWindow, RICHEDIT_CLASSW) && !(GetWindowLongW(mhWindow, GWL_STYLE) & ES_MULTILINE);
}

// Ctrl+V and Shift+Insert, which the rich edit handles without a WM_PASTE.
bool EditKeys::mzIsPasteKey(WPARAM key)
{
    if (gbIsDown(VK_MENU))
        return false;
    return (key == 'V' && gbIsDown(VK_CONTROL) && !gbIsDown(VK_SHIFT)) ||
           (key == VK_INSERT && gbIsDown(VK_SHIFT) && !gbIsDown(VK_CONTROL));
}

void EditKeys::mvPaste() const
{
    if (GetWindowLongW(mhWindow, GWL_STYLE) & ES_READONLY)
        return;
    if (const std::wstring text = goClipboardText(mhWindow); !text.empty())
        mlSend(EM_REPLACESEL, TRUE, text.c_str());
}
