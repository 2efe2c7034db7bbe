// A dialog whose template always comes from this library, whichever module the host has made current.
#pragma once

#include "framework/ComError.h"
#include "lists/LayoutDialog.h"

class CDllDlg : public LayoutDialog
{
public:
    // IDCANCEL, without a message, when there is no template or it cannot be used.
    INT_PTR DoModal();

    // A page as a child of the parent, from the template of that id or name. False, without a message, in the
    // same cases.
    bool Create(int templateId, HWND parent);
    bool Create(const wchar_t* templateName, HWND parent);

protected:
    CDllDlg(int templateId, const wchar_t* layoutName, HWND parent);

private:
    [[nodiscard]] static bool mzHasTemplate(const wchar_t* name);

    int miDialogId;
    HWND mhParent; // the owner when modal
};
