#include "framework/Dialog.h"

#include "framework/ComError.h"
#include "framework/Module.h"

namespace
{
// The host need not have registered the control classes that our templates use.
void gvRegisterControlClasses()
{
    const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_WIN95_CLASSES | ICC_USEREX_CLASSES};
    InitCommonControlsEx(&classes);
    [[maybe_unused]] static const HMODULE richEdit =
        LoadLibraryExW(L"riched20.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}
} // namespace

Dialog::Dialog(int templateId) : miTemplate(templateId)
{
    mvOnClick(IDOK, [this] { OnOK(); });
    mvOnClick(IDCANCEL, [this] { OnCancel(); });
}

void Dialog::mvCreate(HWND parent)
{
    mvCreate(parent, MAKEINTRESOURCEW(miTemplate));
}

void Dialog::mvCreate(HWND parent, const wchar_t* templateName)
{
    gvRegisterControlClasses();
    mbModal = false;
    gvCheckWin32(CreateDialogParamW(ghGetModuleInstance(), templateName, parent, mzProcedure,
                                    reinterpret_cast<LPARAM>(this)) != nullptr);
    if (FAILED(mlStartResult))
        mvDestroy();
    glCheck(mlStartResult);
}

INT_PTR Dialog::miDoModal(HWND owner)
{
    gvRegisterControlClasses();
    mbModal = true;
    const INT_PTR result = DialogBoxParamW(ghGetModuleInstance(), MAKEINTRESOURCEW(miTemplate), owner,
                                           mzProcedure, reinterpret_cast<LPARAM>(this));
    gvCheckWin32(result > 0);
    glCheck(mlStartResult);
    return result;
}

void Dialog::mvDestroy() noexcept
{
    if (mhWindow)
        DestroyWindow(mhWindow);
}

bool Dialog::mbReadControls()
{
    try
    {
        if (mhWindow)
            mvExchangeData({*this, DataExchange::Direction::FromControls});
        return true;
    }
    catch (const DataExchange::Refusal& refusal)
    {
        if (!refusal.moMessage.empty())
            miMessageBox(refusal.moMessage, refusal.miStyle, refusal.moCaption);
        mvFocus(refusal.miControl);
        return false;
    }
}

void Dialog::mvWriteControls()
{
    if (mhWindow)
        mvExchangeData({*this, DataExchange::Direction::ToControls});
}

void Dialog::OnOK()
{
    if (mbModal && mbReadControls())
        mvEnd(IDOK);
}

void Dialog::mvEnd(INT_PTR result) const
{
    if (mbModal)
        EndDialog(mhWindow, result);
}

void Dialog::mvEnableItems(std::initializer_list<int> ids, bool enable) const
{
    for (const int id : ids)
        moItem(id).mvEnable(enable);
}

void Dialog::mvShowItems(std::initializer_list<int> ids, bool show) const
{
    for (const int id : ids)
        moItem(id).mvShow(show);
}

void Dialog::mvLetCtrlTabInsert(int id) const
{
    const HWND edit = moItem(id);
    for (const auto& keys : moEditKeys)
    {
        if (*keys == edit)
            keys->mvLetCtrlTabInsert();
    }
}

void Dialog::mvGuardEdits()
{
    moEditKeys.clear();
    for (HWND child = GetWindow(mhWindow, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    {
        if (!EditKeys::mzIsEdit(child))
            continue;
        moEditKeys.push_back(std::make_unique<EditKeys>());
        moEditKeys.back()->mvAttach(child);
    }
}

void Dialog::mvFocus(int id) const
{
    const Window control = moItem(id);
    SetFocus(control);
    if (control.mlSend(WM_GETDLGCODE) & DLGC_HASSETSEL)
        control.mlSend(EM_SETSEL, 0, -1);
}

// Only starts the dialog. From then on its messages come through the subclass.
INT_PTR CALLBACK Dialog::mzProcedure(HWND window, UINT message, WPARAM, LPARAM object) noexcept
{
    if (message != WM_INITDIALOG)
        return FALSE;

    auto& self = *reinterpret_cast<Dialog*>(object);
    self.mvAttach(window);
    self.mvGuardEdits();
    self.mlStartResult = glGuard([&] { self.OnInitDialog(); });
    if (FAILED(self.mlStartResult))
        self.mvEnd(IDABORT);

    // A page must not take the focus from its host.
    return self.mbModal;
}
