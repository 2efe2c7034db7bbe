#include "print/FileRefItemImp.h"

#include "print/PrintUIDlg.h"
#include "print/PrintUIPos.h"
#include "util/Text.h"

HRESULT FileRefItemImp::mzGetNext(IUnknown* position, PrintUIDlg& owner, IFileRefItem** item) noexcept
{
    ComPtr<PrintUIPos> own;
    if (const HRESULT found = PrintUIPos::mlFind(position, own); FAILED(found))
        return found;
    if (!item)
        return E_INVALIDARG;

    const RefPtr<FileInfo> file = own->mpTakeNext();
    if (!file)
        return S_FALSE;
    return glGuard([&] { *item = ComPtr<IFileRefItem>(goCreate<FileRefItemImp>(file, owner)).mpDetach(); });
}

HRESULT FileRefItemImp::mzGivePosition(const FileList& files, IUnknown** position) noexcept
{
    if (!position)
        return E_INVALIDARG;
    *position = nullptr;
    glGuard([&] { *position = ComPtr<IUnknown>(goCreate<PrintUIPos>(files)).mpDetach(); });
    return S_OK;
}

STDMETHODIMP FileRefItemImp::mlGetChildren(long, long, IUnknown** position) noexcept
{
    return mzGivePosition(mpFile->moReferences, position);
}

STDMETHODIMP FileRefItemImp::mlGetNextChild(long, long, IUnknown* position, IFileRefItem** item) noexcept
{
    return mzGetNext(position, moOwner, item);
}

STDMETHODIMP FileRefItemImp::mlGetChildrenEx(long first, long second, IUnknown** position) noexcept
{
    return mlGetChildren(first, second, position);
}

STDMETHODIMP FileRefItemImp::mlGetNextChildEx(long, long, IUnknown* position, long* more,
                                              IFileRefItem** item) noexcept
{
    if (more)
        *more = 1;
    return mzGetNext(position, moOwner, item);
}

STDMETHODIMP FileRefItemImp::mlGetStatus(long, long* kind, long* state, BSTR* text) noexcept
{
    if (!kind || !state || !text)
        return E_POINTER;
    const bool faulty = !mpFile->moErrorText.empty();
    *kind = faulty ? XRefTree::FaultyStatus : XRefTree::PlainStatus;
    *state = faulty ? mpFile->miState : 0;
    return faulty ? glAnswer(text, mpFile->moErrorText) : S_OK;
}

STDMETHODIMP FileRefItemImp::mlGetName(long, BSTR* name) noexcept
{
    return glAnswer(name, mpFile->moName);
}

STDMETHODIMP FileRefItemImp::mlGetFolder(long, BSTR* folder) noexcept
{
    return glAnswer(folder, mpFile->moFolderPath);
}

// Only a file that can be printed has a check box.
STDMETHODIMP FileRefItemImp::mlGetAttribute(long, long, long id, long* value, long* present) noexcept
{
    if (!value || !present)
        return E_POINTER;
    const bool hasBox = id == XRefTree::CheckBox && mpFile->moErrorText.empty();
    *value = hasBox && mpFile->mbChecked;
    *present = hasBox;
    return S_OK;
}

// A file that cannot be printed never becomes checked.
STDMETHODIMP FileRefItemImp::mlSetAttribute(long, long, long, long id, long value) noexcept
{
    if (id == XRefTree::CheckBox && mpFile->moErrorText.empty())
        mpFile->mbChecked = value != 0;
    return FAILED(glGuard([&] { moOwner.mvUpdateTotal(); })) ? E_FAIL : XRefTree::S_ATTRIBUTE_SET;
}

STDMETHODIMP FileRefItemImp::mlGetVersion(long type, long* version) noexcept
{
    return glAnswer(version, type == XRefTree::AttachedVersion ? mpFile->miAttachedVersion : mpFile->miVersion);
}

STDMETHODIMP FileRefItemImp::mlGetId(long, BSTR* id) noexcept
{
    return glGuard([&] { return glAnswer(id, goFormat(L"%p", static_cast<const void*>(this))); });
}

STDMETHODIMP FileRefItemImp::mlGetDrawings(long, long, IUnknown** position) noexcept
{
    return mzGivePosition(mpFile->moDrawings, position);
}

STDMETHODIMP FileRefItemImp::mlGetNextDrawing(long, long, IUnknown* position, IFileRefItem** item) noexcept
{
    return mzGetNext(position, moOwner, item);
}

STDMETHODIMP FileRefItemImp::mlGetColumnValue(long column, long, VARIANT* value) noexcept
{
    switch (column)
    {
    case XRefTree::ConfigurationColumn:
        return glAnswer(value, mpFile->moConfiguration);
    case XRefTree::StateColumn:
        return glAnswer(value, mpFile->miListingFlags & ListedFile::Outdated ? 2 : 1);
    case XRefTree::SizeColumn:
        return glAnswer(value, XRefTree::SizeValue);
    default:
        return E_NOTIMPL;
    }
}

STDMETHODIMP FileRefItemImp::mlGetIcon(VARIANT* icon) noexcept
{
    if (!(mpFile->miListingFlags & ListedFile::CheckedOut))
        return E_NOTIMPL;
    return glAnswer(icon, XRefTree::CheckedOutIcon);
}
