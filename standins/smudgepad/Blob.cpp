// The edit-control library's path edit.
#include "framework/Controls.h"
#include "framework/UserHandles.h"
#include "sdk/Smudgepad.h"
#include "util/Text.h"

#include <map>
#include <utility>
#include <vector>

namespace
{
// Offers patterns in a menu and inserts the chosen one into an edit control. Changes to the text
// are noticed by watching the dialog's messages, and go to one callback.
class PatternEdit final : public Blob
{
public:
    void mvDDX_Control(HWND dialog, int id) override
    {
        moDialog = dialog;
        moEdit = moDialog.moItem(id);
        moEdit.mvUsePlainText();
        // The edit sends its notifications to its parent, so it is the dialog that is subclassed.
        // The address of this object serves as the id, and mvStopWatching must give the same one
        // to remove it.
        SetWindowSubclass(dialog, mzWatchDialog, reinterpret_cast<UINT_PTR>(this), 0);
    }

    void mvRegisterCallback(BlobCallback* callback) override { mpCallback = callback; }

    void mvAddPattern(const wchar_t* pattern, bool, const wchar_t*, const wchar_t*,
                      const wchar_t* menuPath) override
    {
        if (!menuPath)
            return;

        std::wstring path = menuPath;
        // A single ampersand in a menu would underline the next letter; a doubled one is shown as
        // itself.
        giReplaceAll(path, L"&", L"&&");
        moPatterns.emplace_back(pattern);
        // The pattern is stored first, so its size is the item's id, counted from 1: the third
        // pattern has id 3 and index 2. mbShowMenu takes the choice as an index from 0, negative
        // if nothing was chosen.
        mvAppendItem(path, MF_STRING, moPatterns.size());
    }

    bool mbShowMenu(int buttonId) override
    {
        const int chosen = moDialog.moItem(buttonId).miChooseFromMenu(mhMenu.get());
        if (chosen >= 0)
            moEdit.mvInsert(moPatterns.at(chosen).c_str());
        return chosen >= 0;
    }

    // The pointer leads into moText, so it is good until the next call or until the object is
    // deleted.
    const wchar_t* moGetText() override { return (moText = moEdit.moGetText()).c_str(); }

    // The caret keeps its distance from the end, so that a text can be rewritten while it is being typed.
    // The same text again is no change, and is not reported.
    void mvSetText(const wchar_t* text) override
    {
        DWORD caret = 0;
        moEdit.mlSend(EM_GETSEL, nullptr, &caret);
        const std::wstring before = moEdit.moGetText();
        // With the caret after the third of four characters this is 1, so in a new text of five it
        // goes to 4. If the new text is shorter than this distance, std::max puts the caret at the
        // start.
        const auto fromEnd = std::ssize(before) - caret;

        // Setting the text can itself send EN_CHANGE. Without a callback that goes unreported, so
        // the change is reported once, below, when the caret is in place. A callback may set the
        // text again from there, and the chain ends when the text stays the same.
        BlobCallback* callback = std::exchange(mpCallback, nullptr);
        moEdit.mvSetText(text);
        const auto place = std::max(0LL, std::ssize(moEdit.moGetText()) - fromEnd);
        moEdit.mlSend(EM_SETSEL, place, place);
        mpCallback = callback;
        if (moEdit.moGetText() != before)
            mvReportChange();
    }

    void mvDelete() override
    {
        mvStopWatching();
        delete this;
    }

private:
    // Makes the sub-menus on the way that are still missing.
    void mvAppendItem(const std::wstring& path, UINT kind, UINT_PTR id)
    {
        const size_t last = path.rfind(L'\\');
        HMENU menu = mhMenu.get();
        if (last != path.npos)
        {
            // For Parts\Bolt\Name the item belongs into the menu Parts\Bolt, which, if missing, is
            // first appended to Parts in the same way. The reference survives that recursion,
            // because a map does not move its elements on insertion.
            HMENU& subMenu = moSubMenus[path.substr(0, last)];
            if (!subMenu)
                mvAppendItem(path.substr(0, last), MF_POPUP,
                             reinterpret_cast<UINT_PTR>(subMenu = CreatePopupMenu()));
            menu = subMenu;
        }
        // Without a backslash, last is npos and last + 1 wraps to 0, so the whole path is the
        // item's text.
        AppendMenuW(menu, kind, id, path.substr(last + 1).c_str());
    }

    void mvReportChange()
    {
        if (mpCallback)
            mpCallback->mvOnPatternChanged(*this);
    }

    void mvStopWatching()
    {
        // This runs when the dialog is destroyed and again from mvDelete. The second time the
        // dialog is already null, and there is no subclass left to remove.
        RemoveWindowSubclass(std::exchange(moDialog, {}), mzWatchDialog, reinterpret_cast<UINT_PTR>(this));
        moEdit = Window();
    }

    static LRESULT CALLBACK mzWatchDialog(HWND dialog, UINT message, WPARAM first, LPARAM second,
                                          UINT_PTR object, DWORD_PTR)
    {
        auto& self = *reinterpret_cast<PatternEdit*>(object);
        if (message == WM_COMMAND && HIWORD(first) == EN_CHANGE &&
            reinterpret_cast<HWND>(second) == self.moEdit)
            self.mvReportChange();
        else if (message == WM_NCDESTROY)
            self.mvStopWatching();
        return DefSubclassProc(dialog, message, first, second);
    }

    Window moDialog;
    RichEdit moEdit = Window();
    BlobCallback* mpCallback = nullptr;
    std::wstring moText;
    std::vector<std::wstring> moPatterns;
    UniqueMenu mhMenu{CreatePopupMenu()};
    std::map<std::wstring, HMENU> moSubMenus; // by their paths; they belong to the menu
};
} // namespace

Blob* gpCreateBlob()
{
    return new PatternEdit;
}
