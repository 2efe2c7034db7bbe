#include "standins/cad/macro/LibraryNames.h"

#include "framework/ComCall.h"
#include "framework/ScopeExit.h"

#include <array>
#include <bit>
#include <mutex>

namespace macro
{
namespace
{
// The library's identifier and its version.
using Identity = std::tuple<std::array<BYTE, sizeof(GUID)>, WORD, WORD>;

Identity goIdentity(ITypeLib& library)
{
    TLIBATTR* attributes = nullptr;
    glCheck(library.GetLibAttr(&attributes));
    const ScopeExit release([&] { library.ReleaseTLibAttr(attributes); });
    return {std::bit_cast<std::array<BYTE, sizeof(GUID)>>(attributes->guid), attributes->wMajorVerNum,
            attributes->wMinorVerNum};
}

// Of a library or a type, or of one of its members.
template <class Described>
std::wstring goName(Described& described, MEMBERID member = MEMBERID_NIL)
{
    _bstr_t name;
    glCheck(described.GetDocumentation(member, name.GetAddress(), nullptr, nullptr, nullptr));
    return goText(name);
}
} // namespace

const LibraryNames& LibraryNames::mzOf(ITypeLib* library)
{
    static const LibraryNames none;
    static std::map<Identity, LibraryNames> known;
    static std::mutex mutex;
    if (!library)
        return none;

    const Identity identity = goIdentity(*library);
    const std::scoped_lock lock(mutex);
    if (!known.contains(identity))
        known.emplace(identity, mzRead(*library));
    return known.at(identity);
}

LibraryNames LibraryNames::mzRead(ITypeLib& library)
{
    LibraryNames names;
    const std::wstring qualifier = goName(library) + L'.';
    for (UINT index = 0; index < library.GetTypeInfoCount(); ++index)
    {
        const TYPEKIND kind = goGet(&library, &ITypeLib::GetTypeInfoType, index);
        if (kind != TKIND_ENUM && kind != TKIND_INTERFACE && kind != TKIND_DISPATCH && kind != TKIND_COCLASS)
            continue;

        const ComPtr<ITypeInfo> type = goGet(&library, &ITypeLib::GetTypeInfo, index);
        const std::wstring name = goName(*type);
        names.moTypes[name] = names.moTypes[qualifier + name] = kind == TKIND_ENUM ? VT_I4 : VT_DISPATCH;
        if (kind == TKIND_ENUM)
            names.mvAddMembers(*type, name + L'.');
    }
    return names;
}

void LibraryNames::mvAddMembers(ITypeInfo& enumeration, const std::wstring& qualifier)
{
    VARDESC* member = nullptr;
    for (UINT index = 0; SUCCEEDED(enumeration.GetVarDesc(index, &member)); ++index)
    {
        const ScopeExit release([&] { enumeration.ReleaseVarDesc(member); });
        const std::wstring name = goName(enumeration, member->memid);
        moConstants[name] = moConstants[qualifier + name] = Variant(*member->lpvarValue).miAsInt();
    }
}
} // namespace macro
