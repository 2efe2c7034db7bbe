// A dialog whose template always comes from this library, whichever module the host has made current.
#pragma once

#include "framework/ComError.h"
#include "lists/LayoutDialog.h"

class CDllDlg : public LayoutDialog
{
public:
    // IDCANCEL, without a message, when there is no template or it cannot be used.
    INT_PTR DoModal();

    // False, without a message, in the same cases.
    bool Create(HWND parent);

protected:
    CDllDlg(int templateId, const wchar_t* layoutName, HWND parent);

private:
    [[nodiscard]] bool mbHasTemplate() const;

    int miDialogId;
    HWND mhParent; // the owner when modal
};
