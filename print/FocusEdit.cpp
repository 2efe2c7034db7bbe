#include "print/FocusEdit.h"

#include "framework/ScopeExit.h"
#include "sdk/Smudgepad.h"
#include "util/Constants.h"

namespace
{
constexpr int iTakeFocus = 900;
constexpr UINT_PTR iLiveUpdateTimer = 100;
constexpr UINT iLiveUpdateDelay = 500;
constexpr int iLowestEditor = 20;

constexpr wchar_t oClassName[] = L"FocusEdit";
} // namespace

FocusEdit::FocusEdit()
{
    mvOnCommand(miReflected, EN_CHANGE, [this] { mvOnChange(); });
    mvOnMessage(WM_COMMAND, [this](const Message& message, const Rest& rest) {
        return message.miFirst == iTakeFocus && !message.miSecond ? (SetFocus(mhWindow), 0) : rest();
    });
    mvOnMessage(WM_TIMER, [this](const Message& message, const Rest& rest) {
        return message.miFirst == iLiveUpdateTimer ? (OnTimer(), 0) : rest();
    });
    for (const UINT key : {WM_CHAR, WM_KEYDOWN})
        mvOnMessage(key, [this](const Message& message, const Rest& rest) {
            const auto handled = moOnKey(message);
            return handled ? *handled : rest();
        });
    mvOnMessage(WM_GETDLGCODE, [](const Message&, const Rest& rest) { return rest() | DLGC_WANTALLKEYS; });
    mvAfterOthers(WM_KILLFOCUS, [this](const Message&) { mvCommit(); });
    mvAfterOthers(WM_PASTE, [this](const Message&) { mpOwner->mvOnPaste(); });
    mvOnMessage(giGetClassNameMessage(), [](const Message& message, const Rest&) {
        // Cut to the caller's buffer, and always terminated.
        auto* buffer = reinterpret_cast<wchar_t*>(message.miFirst);
        const auto capacity = static_cast<size_t>(message.miSecond);
        if (buffer && capacity > 0)
            buffer[std::wstring_view(oClassName).copy(buffer, capacity - 1)] = L'\0';
        return LRESULT{0};
    });
}

// The owner may be gone by now, so nothing is handed on.
FocusEdit::~FocusEdit()
{
    mbEnded = true;
    if (mhWindow)
        DestroyWindow(mhWindow);
}

bool FocusEdit::mbBeginEdit(FocusEditValue* owner, RECT rectangle, HWND parent, int id, bool liveUpdate,
                            bool minimumHeight, bool commit)
{
    const int lowest = CDPIHelper::getInstance().scaleX(iLowestEditor);
    if (minimumHeight && giHeight(rectangle) < lowest)
        rectangle.bottom = rectangle.top + lowest;

    DWORD style = WS_CHILD | ES_AUTOHSCROLL;
    style |= owner->mbHasBorder() ? WS_BORDER : 0;
    style |= owner->mbIsMultiLine() ? ES_MULTILINE | ES_AUTOVSCROLL : 0;
    style |= owner->mbIsReadOnly() ? ES_READONLY : 0;
    const HWND window = CreateWindowExW(0, WC_EDITW, L"", style, rectangle.left, rectangle.top,
                                        giWidth(rectangle), giHeight(rectangle), parent,
                                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    if (!window)
        return false;

    mvAttach(window);
    mpOwner = owner;
    mbLiveUpdate = liveUpdate;
    mbCommit = commit;
    mbEnded = false;
    {
        mbSettingText = true;
        const ScopeExit settled([this] { mbSettingText = false; });
        mvSetText(owner->moGetText(*this));
    }
    mlSend(WM_SETFONT, Window(parent).mlSend(WM_GETFONT), TRUE);

    ShowWindow(mhWindow, SW_SHOW);
    mlSend(EM_SETSEL, 0, -1);
    mlSend(EM_SCROLLCARET);

    // The click that started the edit is still being handled by the list, which would take the focus back.
    PostMessageW(mhWindow, WM_COMMAND, iTakeFocus, 0);
    return true;
}

void FocusEdit::mvCommit()
{
    mvEnd(mbCommit);
}

void FocusEdit::mvCancel()
{
    mvEnd(false);
}

void FocusEdit::mvEnd(bool commit)
{
    if (std::exchange(mbEnded, true))
        return;
    if (miTimer)
        KillTimer(mhWindow, std::exchange(miTimer, 0));
    if (commit)
        mpOwner->mvSetText(*this, moGetText());
    DestroyWindow(mhWindow);
}

// Nothing when the edit control is to have the key.
std::optional<LRESULT> FocusEdit::moOnKey(const Message& message)
{
    const bool isChar = message.miId == WM_CHAR;
    const auto repeats = static_cast<int>(LOWORD(message.miSecond));
    const auto flags = static_cast<UINT>(HIWORD(message.miSecond));
    if ((isChar && message.miFirst == L'\r') || (!isChar && message.miFirst == VK_RETURN))
        return mvCommit(), 0;
    if (isChar ? mpOwner->mbFilterChar(static_cast<wchar_t>(message.miFirst), repeats, flags)
               : mpOwner->mbFilterKey(static_cast<UINT>(message.miFirst), repeats, flags))
        return 0;
    return std::nullopt;
}

void FocusEdit::mvOnChange()
{
    if (miTimer)
        KillTimer(mhWindow, miTimer);
    miTimer = SetTimer(mhWindow, iLiveUpdateTimer, iLiveUpdateDelay, nullptr);
}

void FocusEdit::OnTimer()
{
    KillTimer(mhWindow, std::exchange(miTimer, 0));
    if (!mbSettingText && mbLiveUpdate && !mbEnded)
        mpOwner->mvSetText(*this, moGetText());
}
