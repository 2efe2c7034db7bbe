// Writes and removes the registry keys that a registration script describes.
//
//     HKCR {
//         NoRemove CLSID {
//             ForceRemove %CLSID% = s 'Default value' { val Name = s '%MODULE%' }
//         }
//     }
//
// A NoRemove key is never deleted. A ForceRemove key is replaced and deleted as a whole. Any other key is
// deleted only when it holds no key of somebody else. Scripts are ASCII, and words are set apart by blanks.
#pragma once

#include "framework/Platform.h"

#include <map>
#include <string>
#include <string_view>

// In registry form, with braces.
[[nodiscard]] std::wstring goGuidText(REFGUID guid);

class Registrar
{
public:
    using Replacements = std::map<std::string, std::wstring, std::less<>>;

    // Lets %name% stand for the value. A value is only ever data, whatever characters it holds.
    void mvAddReplacement(const std::string& name, const std::wstring& value) { moReplacements[name] = value; }

    // Both read the whole script before they touch the registry, and raise the first failure.
    void mvRegister(std::string_view script) const;
    void mvUnregister(std::string_view script) const;

private:
    Replacements moReplacements;
};
