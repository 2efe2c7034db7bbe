// A dialog made from one of the module's own templates: modal, or a page inside another window.
//
// A page runs in its host's message loop. It needs nothing from that loop but IsDialogMessage, since its
// template has DS_CONTROL and no key is handled before it is dispatched.
#pragma once

#include "framework/DataExchange.h"
#include "framework/EditKeys.h"

#include <initializer_list>
#include <memory>
#include <vector>

class Dialog : public SubclassedWindow
{
public:
    ~Dialog() override { mvDestroy(); }

    // Both raise what OnInitDialog raised, leaving no window. miDoModal gives the id of the closing button.
    void mvCreate(HWND parent);
    INT_PTR miDoModal(HWND owner);
    // From another of the module's templates, named as resources are: a string, or an id made a name.
    void mvCreate(HWND parent, const wchar_t* templateName);

    // A class with work to do on WM_DESTROY calls this from its own destructor.
    void mvDestroy() noexcept;

    // False, after telling the user and putting the focus on the control, when the input is refused.
    [[nodiscard]] bool mbReadControls();
    void mvWriteControls();

protected:
    explicit Dialog(int templateId);

    virtual void OnInitDialog() { mvWriteControls(); }
    virtual void mvExchangeData(const DataExchange&) {}

    // Neither closes a page.
    virtual void OnOK();
    virtual void OnCancel() { mvEnd(IDCANCEL); }
    void mvEnd(INT_PTR result) const;

    [[nodiscard]] bool mbIsChecked(int id) const { return IsDlgButtonChecked(mhWindow, id) == BST_CHECKED; }
    [[nodiscard]] int miBitIfChecked(int id, int bit) const { return mbIsChecked(id) ? bit : 0; }
    void mvSetChecked(int id, bool checked = true) const { CheckDlgButton(mhWindow, id, checked); }
    void mvEnableItems(std::initializer_list<int> ids, bool enable) const;
    void mvShowItems(std::initializer_list<int> ids, bool show) const;
    void mvFocus(int id) const;

    // In an edit of the template, for a text in which a tab means something.
    void mvLetCtrlTabInsert(int id) const;

private:
    static INT_PTR CALLBACK mzProcedure(HWND window, UINT message, WPARAM, LPARAM object) noexcept;

    // Every edit of the template, so that no Tab ever lands in a text.
    void mvGuardEdits();

    int miTemplate;
    bool mbModal = false;
    HRESULT mlStartResult = S_OK;
    std::vector<std::unique_ptr<EditKeys>> moEditKeys;
};
