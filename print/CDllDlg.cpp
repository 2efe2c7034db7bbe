#include "print/CDllDlg.h"

#include "framework/Module.h"

CDllDlg::CDllDlg(int templateId, const wchar_t* layoutName, HWND parent)
    : LayoutDialog(templateId, layoutName), miDialogId(templateId), mhParent(parent)
{
}

INT_PTR CDllDlg::DoModal()
{
    INT_PTR result = IDCANCEL;
    if (mbHasTemplate() && FAILED(glGuard([&] { result = miDoModal(mhParent); })))
        result = IDCANCEL;
    return result;
}

bool CDllDlg::Create(HWND parent)
{
    return mbHasTemplate() && SUCCEEDED(glGuard([&] { mvCreate(parent); }));
}

bool CDllDlg::mbHasTemplate() const
{
    const HMODULE module = ghGetModuleInstance();
    return module && miDialogId != 0 && FindResourceW(module, MAKEINTRESOURCEW(miDialogId), RT_DIALOG);
}
