// A one-line edit laid over a cell of a list for as long as the user edits it.
//
// An edit ends once: on Enter, when the editor loses the focus, or when its owner ends it. The window then
// goes, and the next edit makes a new one.
#pragma once

#include "framework/SubclassedWindow.h"
#include "print/FocusEditValue.h"

class FocusEdit final : public SubclassedWindow
{
public:
    FocusEdit();
    ~FocusEdit() override;

    // False, with nothing changed, when the window cannot be made. With live update the owner hears of the
    // text after every pause in the typing; with commit, when the edit ends.
    bool mbBeginEdit(FocusEditValue* owner, RECT rectangle, HWND parent, int id, bool liveUpdate,
                     bool minimumHeight, bool commit);

    void mvCommit();

    // Ends the edit without handing on what was typed since the last live update.
    void mvCancel();

    [[nodiscard]] bool mbIsEditing() const { return mhWindow != nullptr; }

private:
    [[nodiscard]] std::optional<LRESULT> moOnKey(const Message& message);
    void mvOnChange();
    void OnTimer();
    void mvEnd(bool commit);

    FocusEditValue* mpOwner = nullptr;
    bool mbSettingText = false;
    bool mbLiveUpdate = false;
    bool mbCommit = false;
    bool mbEnded = true;
    UINT_PTR miTimer = 0;
};
