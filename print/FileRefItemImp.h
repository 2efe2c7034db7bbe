// One row of the print prompt's tree, as the tree-list control asks for it. Rows of one file share its state.
#pragma once

#include "framework/ComCall.h"
#include "framework/ComObject.h"
#include "print/FileInfo.h"
#include "sdk/Kov.h"

class PrintUIDlg;

class FileRefItemImp final : public ComObject<IFileRefItem, IFileRefItem2, IFileRefItem3, IFileRefItemIcon>
{
public:
    FileRefItemImp(FileInfo* file, PrintUIDlg& owner) : mpFile(file), moOwner(owner) {}

    // The next row of a position, with one reference: S_FALSE at the end.
    static HRESULT mzGetNext(IUnknown* position, PrintUIDlg& owner, IFileRefItem** item) noexcept;

    // IFileRefItem
    STDMETHODIMP mlGetChildren(long, long, IUnknown** position) noexcept override;
    STDMETHODIMP mlGetNextChild(long, long, IUnknown* position, IFileRefItem** item) noexcept override;
    STDMETHODIMP mlGetChildrenEx(long, long, IUnknown** position) noexcept override;
    STDMETHODIMP mlGetNextChildEx(long, long, IUnknown* position, long* more,
                                  IFileRefItem** item) noexcept override;
    STDMETHODIMP mlGetStatus(long, long* kind, long* state, BSTR* text) noexcept override;
    STDMETHODIMP mlReserved1() noexcept override { return E_NOTIMPL; } // of IFileRefItem3 too
    STDMETHODIMP mlGetName(long, BSTR* name) noexcept override;
    STDMETHODIMP mlReserved2() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP mlReserved3() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP mlGetFolder(long, BSTR* folder) noexcept override;
    STDMETHODIMP mlGetAttribute(long, long, long id, long* value, long* present) noexcept override;
    STDMETHODIMP mlSetAttribute(long, long, long, long id, long value) noexcept override;
    STDMETHODIMP mlGetVersion(long type, long* version) noexcept override;
    STDMETHODIMP mlReserved4() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP mlReserved5() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP mlReserved6() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP mlGetId(long, BSTR* id) noexcept override;

    // IFileRefItem2
    STDMETHODIMP mlGetDrawings(long, long, IUnknown** position) noexcept override;
    STDMETHODIMP mlGetNextDrawing(long, long, IUnknown* position, IFileRefItem** item) noexcept override;

    // IFileRefItem3
    STDMETHODIMP mlGetColumnValue(long column, long, VARIANT* value) noexcept override;

    // IFileRefItemIcon
    STDMETHODIMP mlGetIcon(VARIANT* icon) noexcept override;

private:
    static HRESULT mzGivePosition(const FileList& files, IUnknown** position) noexcept;

    RefPtr<FileInfo> mpFile;
    PrintUIDlg& moOwner;
};
