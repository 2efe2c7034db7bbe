#include "util/Errors.h"

#include "framework/ComPtr.h"

void gvThrowError(HRESULT code, const wchar_t* description)
{
    ComPtr<IErrorInfo> info;
    glGuard([&] {
        ComPtr<ICreateErrorInfo> builder;
        glCheck(CreateErrorInfo(builder.mpPut()));
        glCheck(builder->SetDescription(_bstr_t(description)));
        info = goQuery<IErrorInfo>(builder);
    });
    throw _com_error(code, info.mpDetach());
}
