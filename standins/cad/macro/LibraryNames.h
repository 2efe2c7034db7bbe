// The constants and type names that a type library adds to the language.
#pragma once

#include "util/Text.h"

#include <map>

namespace macro
{
// Each name is there alone and with its qualifier: Enumeration.Member, Library.Type.
class LibraryNames
{
public:
    // Reads a library once per process, and keeps no reference to it. A null library has no names.
    [[nodiscard]] static const LibraryNames& mzOf(ITypeLib* library);

    std::map<std::wstring, int, LessNoCase> moConstants;
    std::map<std::wstring, VARTYPE, LessNoCase> moTypes;

private:
    static LibraryNames mzRead(ITypeLib& library);
    void mvAddMembers(ITypeInfo& enumeration, const std::wstring& qualifier);
};
} // namespace macro
