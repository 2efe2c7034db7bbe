#include "standins/cad/Session.h"

#include "framework/ScopeExit.h"
#include "standins/cad/Document.h"

namespace cad
{
Session::Session() : mpLibrary(goLoadOwnTypeLibrary())
{
    ComPtr<ITypeInfo> preferences;
    MEMBERID member = MEMBERID_NIL;
    USHORT found = 1;
    glCheck(mpLibrary->FindName(goBstr(L"qvPreferences_e"), 0, preferences.mpPut(), &member, &found));

    VARDESC* constant = nullptr;
    for (UINT index = 0; SUCCEEDED(preferences->GetVarDesc(index, &constant)); ++index)
    {
        const ScopeExit release([&] { preferences->ReleaseVarDesc(constant); });
        _bstr_t name;
        glCheck(preferences->GetDocumentation(constant->memid, name.GetAddress(), nullptr, nullptr, nullptr));
        moPreferenceNames[Variant(*constant->lpvarValue).miAsInt()] = goText(name);
    }
}

Session::~Session() = default;

Variant& Session::moPreference(long id, PreferenceKind kind)
{
    if (!moPreferenceNames.contains(id) || id / 1000 != static_cast<long>(kind))
        gvRaise(E_INVALIDARG);
    return moPreferences[id];
}

void Session::mvDescribePreferences(KeyedText& text) const
{
    for (const auto& [id, value] : moPreferences)
    {
        std::wstring shown = value.vt == VT_BOOL ? (value.mbAsBool() ? L"on" : L"off") : value.moAsText();
        std::ranges::replace(shown, L'\n', L'|');
        text.mvAdd(moPreferenceNames.at(id), shown);
    }
}

std::wstring goDescribeList(const VARIANT& list, VARTYPE elementType)
{
    if (list.vt != (VT_ARRAY | elementType))
        gvRaise(DISP_E_TYPEMISMATCH);

    std::wstring text;
    const SAFEARRAYBOUND bounds = list.parray->rgsabound[0];
    for (LONG index = bounds.lLbound; index < bounds.lLbound + static_cast<LONG>(bounds.cElements); ++index)
    {
        Variant element;
        glCheck(SafeArrayGetElement(list.parray, &index,
                                    elementType == VT_VARIANT ? static_cast<void*>(&element) : &element.llVal));
        element.vt = elementType == VT_VARIANT ? element.vt : elementType;
        text += (index == bounds.lLbound ? L"" : L",") + element.moAsText();
    }
    return text;
}
} // namespace cad
