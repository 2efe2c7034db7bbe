#include "vault/SafeArr.h"

#include "framework/ComPtr.h"
#include "util/Errors.h"

namespace
{
// The system's own account of a failure is preferred to ours.
void gvCheckArrayCall(HRESULT code, const wchar_t* description)
{
    if (SUCCEEDED(code))
        return;

    IErrorInfo* info = nullptr;
    if (GetErrorInfo(0, &info) == S_OK)
        throw _com_error(code, info);
    gvThrowError(code, description);
}

ComPtr<IRecordInfo> goGetRecordInfo(REFGUID record)
{
    ComPtr<IRecordInfo> info;
    const HRESULT code = GetRecordInfoFromGuids(LIBID_KovHostLib, KovTypeLibrary::Major, KovTypeLibrary::Minor,
                                                KovTypeLibrary::Locale, record, info.mpPut());
    if (FAILED(code))
        gvThrowError(code, L"Couldn't get record info from guids.");
    return info;
}
} // namespace

SafeArrBase::OutArgument::~OutArgument()
{
    if (mpReturned == moWrapper.mpArray)
        mpReturned = moWrapper.mpHandOver();

    // An array that cannot be locked leaves the wrapper empty.
    glGuard([this] { moWrapper.mvHold(mpReturned, true); });
}

SAFEARRAY* SafeArrBase::mpHandOver() noexcept
{
    if (mpArray)
        SafeArrayUnaccessData(mpArray);
    mpData = nullptr;
    return std::exchange(mpArray, nullptr);
}

int SafeArrBase::miCount() const
{
    if (!mpArray)
        return 0;

    LONG lower = 0;
    LONG upper = 0;
    gvCheckArrayCall(SafeArrayGetLBound(mpArray, 1, &lower), L"Could not get lower bound of array");
    gvCheckArrayCall(SafeArrayGetUBound(mpArray, 1, &upper), L"Could not get upper bound of array");

    VARTYPE type = miType;
    SafeArrayGetVartype(mpArray, &type);
    if (type != miType || SafeArrayGetElemsize(mpArray) != miElementSize)
        gvRaise(DISP_E_TYPEMISMATCH);
    return upper - lower + 1;
}

void SafeArrBase::mvCreate(size_t count, const GUID* record)
{
    const ComPtr<IRecordInfo> info = record ? goGetRecordInfo(*record) : nullptr;
    SAFEARRAY* array = SafeArrayCreateVectorEx(miType, 0, static_cast<ULONG>(count), info);
    if (!array)
        gvThrowError(E_OUTOFMEMORY, L"SafeArrayCreateVectorEx failed.");
    mvHold(array, true);
}

void SafeArrBase::mvHold(SAFEARRAY* array, bool owns)
{
    mvRelease();
    if (!array)
        return;

    const HRESULT code = SafeArrayAccessData(array, &mpData);
    if (FAILED(code) && owns)
        SafeArrayDestroy(array);
    gvCheckArrayCall(code, L"Could not lock safe array.");
    mpArray = array;
    mbOwns = owns;
}

void SafeArrBase::mvRelease() noexcept
{
    SAFEARRAY* array = mpHandOver();
    if (array && mbOwns)
        SafeArrayDestroy(array);
}
