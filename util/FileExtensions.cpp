#include "util/FileExtensions.h"

#include "util/Path.h"
#include "util/Text.h"

#include <algorithm>

bool gbIsSourceFileType(std::wstring_view path)
{
    constexpr std::wstring_view neverSources[] = {Extension::ThemeFile, Extension::OldPart, Extension::Vrml};

    const auto matches = [extension = goExtensionOf(path)](std::wstring_view entry) {
        return gbEqualNoCase(entry, extension);
    };
    return std::any_of(std::begin(Extension::All), std::end(Extension::All), matches) &&
           std::none_of(std::begin(neverSources), std::end(neverSources), matches);
}
