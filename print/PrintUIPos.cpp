/*
 * Tells this library's own list positions from foreign objects, and hands out their files one by
 * one.
 */
#include "print/PrintUIPos.h"

HRESULT PrintUIPos::mlFind(IUnknown* position, ComPtr<PrintUIPos>& own) noexcept
{
    if (!position)
        return E_INVALIDARG;
    ComPtr<IPrintUIPos> found;
    const HRESULT result =
        position->QueryInterface(__uuidof(IPrintUIPos), reinterpret_cast<void**>(found.mpPut()));
    if (SUCCEEDED(result))
        own = static_cast<PrintUIPos*>(static_cast<IPrintUIPos*>(found));
    return result;
}

RefPtr<FileInfo> PrintUIPos::mpTakeNext()
{
    // At the end moNext stays put, so further calls give null too.
    return moNext == moFiles.end() ? nullptr : *moNext++;
}
