#include "print/CDllDlg.h"

#include "framework/Module.h"

CDllDlg::CDllDlg(int templateId, const wchar_t* layoutName, HWND parent)
    : LayoutDialog(templateId, layoutName), miDialogId(templateId), mhParent(parent)
{
}

INT_PTR CDllDlg::DoModal()
{
    INT_PTR result = IDCANCEL;
    if (miDialogId != 0 && mzHasTemplate(MAKEINTRESOURCEW(miDialogId)) &&
        FAILED(glGuard([&] { result = miDoModal(mhParent); })))
        result = IDCANCEL;
    return result;
}

bool CDllDlg::Create(int templateId, HWND parent)
{
    return templateId != 0 && Create(MAKEINTRESOURCEW(templateId), parent);
}

bool CDllDlg::Create(const wchar_t* templateName, HWND parent)
{
    return templateName && mzHasTemplate(templateName) &&
           SUCCEEDED(glGuard([&] { mvCreate(parent, templateName); }));
}

// No module is the executable's, as for every resource of ours.
bool CDllDlg::mzHasTemplate(const wchar_t* name)
{
    const HMODULE module = ghGetModuleInstance();
    const HRSRC found = FindResourceW(module, name, RT_DIALOG);
    return found && LoadResource(module, found);
}
