#include "standins/cad/macro/Automation.h"

#include "framework/ComCall.h"
#include "framework/ScopeExit.h"
#include "standins/cad/macro/Error.h"
#include "standins/cad/macro/Values.h"

#include <algorithm>
#include <ocidl.h>

namespace macro
{
namespace
{
constexpr WORD iCallOrGet = DISPATCH_METHOD | DISPATCH_PROPERTYGET;

ComPtr<IDispatch> goDispatch(const Variant& value)
{
    const Variant object = goConvert(value, VT_DISPATCH);
    if (!object.pdispVal)
        gvFail(Fault::ObjectNotSet);
    return object.pdispVal;
}

DISPID giMemberId(IDispatch& object, const std::wstring& member)
{
    if (member == oDefaultMember)
        return DISPID_VALUE;

    DISPID id = DISPID_UNKNOWN;
    auto* name = const_cast<wchar_t*>(member.c_str());
    const HRESULT code = object.GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id);
    if (code == DISP_E_UNKNOWNNAME)
        gvFail(Fault::NoSuchMember);
    glCheck(code);
    return id;
}

// Null when the object does not describe itself.
ComPtr<ITypeInfo> goTypeInfo(IDispatch& object)
{
    ComPtr<ITypeInfo> info;
    return SUCCEEDED(object.GetTypeInfo(0, LOCALE_USER_DEFAULT, info.mpPut())) ? info : nullptr;
}

// For each parameter that the object describes, whether the member only reads it.
std::vector<bool> goInputParameters(IDispatch& object, DISPID member, WORD kind)
{
    std::vector<bool> inputs;
    const ComPtr<ITypeInfo> info = goTypeInfo(object);
    FUNCDESC* function = nullptr;
    for (UINT index = 0; info && inputs.empty() && SUCCEEDED(info->GetFuncDesc(index, &function)); ++index)
    {
        const ScopeExit release([&] { info->ReleaseFuncDesc(function); });
        if (function->memid != member || !(function->invkind & kind))
            continue;
        for (const ELEMDESC& parameter : std::span(function->lprgelemdescParam, function->cParams))
            inputs.push_back(!(parameter.paramdesc.wParamFlags & PARAMFLAG_FOUT));
    }
    return inputs;
}

// Last argument first. A variable goes by reference, unless the member is known to want only its value:
// ITypeInfo::Invoke would hand a VARIANT parameter the reference itself.
std::vector<VARIANT> goPack(IDispatch& object, DISPID member, WORD kind, std::span<const Place> arguments)
{
    std::vector<bool> inputs;
    if (!std::ranges::all_of(arguments, &Place::mbIsTemporary))
        inputs = goInputParameters(object, member, kind);
    inputs.resize(arguments.size());

    std::vector<VARIANT> packed;
    for (size_t index = arguments.size(); index-- > 0;)
    {
        const Place& argument = arguments[index];
        packed.push_back(inputs[index] || argument.mbIsTemporary() ? argument.moPeek()
                                                                   : argument.moReference());
    }
    return packed;
}

std::wstring goTakeText(BSTR text)
{
    return goText(_bstr_t(text, false));
}

Error goTakeError(EXCEPINFO& exception)
{
    if (exception.pfnDeferredFillIn)
        exception.pfnDeferredFillIn(&exception);

    // Wine's ITypeInfo::Invoke reports only the code, and leaves the texts with the thread.
    ComPtr<IErrorInfo> info;
    if (!exception.bstrDescription && !exception.bstrSource && GetErrorInfo(0, info.mpPut()) == S_OK)
    {
        info->GetDescription(&exception.bstrDescription);
        info->GetSource(&exception.bstrSource);
    }

    const HRESULT code = FAILED(exception.scode) ? exception.scode : E_FAIL;
    Error error = exception.wCode != 0 ? goError(exception.wCode) : goErrorOfResult(code);
    if (std::wstring description = goTakeText(exception.bstrDescription); !description.empty())
        error.moDescription = std::move(description);
    error.moSource = goTakeText(exception.bstrSource);
    SysFreeString(exception.bstrHelpFile);
    return error;
}

Variant goCall(IDispatch& object, DISPID member, WORD kind, std::span<const Place> arguments)
{
    const bool put = kind != iCallOrGet;
    DISPID valueName = DISPID_PROPERTYPUT;
    std::vector<VARIANT> packed = goPack(object, member, kind, arguments);
    DISPPARAMS parameters{packed.data(), put ? &valueName : nullptr, static_cast<UINT>(packed.size()), put};

    Variant result;
    EXCEPINFO exception{};
    UINT badArgument = 0;
    SetErrorInfo(0, nullptr);
    const HRESULT code = object.Invoke(member, IID_NULL, LOCALE_USER_DEFAULT, kind, &parameters,
                                       put ? nullptr : &result, &exception, &badArgument);
    if (code == DISP_E_EXCEPTION)
        throw goTakeError(exception);
    glCheck(code);
    return result;
}
} // namespace

Variant goInvoke(const Variant& object, const std::wstring& member, std::span<const Place> arguments)
{
    const ComPtr<IDispatch> target = goDispatch(object);
    return goCall(*target, giMemberId(*target, member), iCallOrGet, arguments);
}

void gvPutProperty(const Variant& object, const std::wstring& member, std::vector<Place> arguments,
                   Assignment assignment, Variant value)
{
    const ComPtr<IDispatch> target = goDispatch(object);
    arguments.push_back(Place::mzTemporary(std::move(value)));
    goCall(*target, giMemberId(*target, member), static_cast<WORD>(assignment), arguments);
}

std::vector<Variant> goEnumerate(const Variant& collection)
{
    const Variant source = goCall(*goDispatch(collection), DISPID_NEWENUM, iCallOrGet, {});
    const auto enumerator = goRequire<IEnumVARIANT>(gbIsObject(source.vt) ? source.punkVal : nullptr);

    std::vector<Variant> items;
    for (Variant item; glCheck(enumerator->Next(1, item.mpPut(), nullptr)) == S_OK;)
        items.push_back(std::move(item));
    return items;
}

Variant goCreateObject(const std::wstring& progId)
{
    CLSID id{};
    ComPtr<IDispatch> object;
    if (FAILED(CLSIDFromProgID(progId.c_str(), &id)) ||
        FAILED(CoCreateInstance(id, nullptr, CLSCTX_SERVER, IID_PPV_ARGS(object.mpPut()))))
        gvFail(Fault::CannotCreateObject);
    return object.mpGet();
}

std::wstring goClassName(IUnknown* object)
{
    if (!object)
        return L"Nothing";

    ComPtr<ITypeInfo> info;
    if (const auto provider = goTryQuery<IProvideClassInfo>(object))
        provider->GetClassInfo(info.mpPut());
    else if (const auto dispatch = goTryQuery<IDispatch>(object))
        info = goTypeInfo(*dispatch);

    BSTR name = nullptr;
    const bool named =
        info && SUCCEEDED(info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr));
    return named ? goTakeText(name) : L"Object";
}
} // namespace macro
