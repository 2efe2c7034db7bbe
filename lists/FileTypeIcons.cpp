#include "lists/FileTypeIcons.h"

#include "framework/Handle.h"
#include "util/Path.h"
#include "util/Registry.h"

#include <shellapi.h>
#include <shlobj.h>

namespace
{
// The handlers of these types would open the document to draw a preview.
constexpr std::wstring_view oTypesWithoutHandler = L"|qvnprt|prt|qvnasm|asm|qvndrw|drw|mat|";

std::wstring goDefaultValue(const std::wstring& key)
{
    return Registry(HKEY_CLASSES_ROOT, key).moStringOrEmpty(nullptr);
}

std::wstring goDefaultTypeName(std::wstring extension)
{
    CharUpperW(extension.data());
    return extension.empty() ? L"File" : goFormat(L"%s File", extension);
}

// From "file,index". One icon without the other is of no use.
void gvExtractIconFromLocation(const std::wstring& location, FileTypeIcons& icons)
{
    const size_t comma = location.rfind(L',');
    icons.mvExtract(location.substr(0, comma),
                    comma == location.npos ? 0 : giLeadingNumber(location.substr(comma + 1)));
    if (!icons.mhSmall || !icons.mhLarge)
        icons.mhSmall = nullptr, icons.mhLarge = nullptr;
}

UniqueIcon goAskShell(const std::wstring& path, UINT size)
{
    SHFILEINFOW info{};
    SHGetFileInfoW(path.c_str(), 0, &info, sizeof info, SHGFI_ICON | size);
    return UniqueIcon(info.hIcon);
}

// The last resort: the shell's icons for an empty file of the type.
IconSource geAskShellAboutEmptyFile(const std::wstring& extension, FileTypeIcons& icons)
{
    wchar_t folder[MAX_PATH + 1] = {};
    GetTempPathW(std::size(folder), folder);
    std::wstring path;
    for (int counter = 0; path.empty() || gbFileExists(path); ++counter)
        path = goFormat(L"%s%d.%s", folder, counter, extension);
    if (!Handle(
            CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr)))
        return IconSource::None;

    UniqueIcon large = goAskShell(path, SHGFI_LARGEICON);
    UniqueIcon small = goAskShell(path, SHGFI_SMALLICON);
    DeleteFileW(path.c_str());
    if (!large || !small)
        return IconSource::None;

    icons.mhLarge = std::move(large);
    icons.mhSmall = std::move(small);
    return IconSource::File;
}
} // namespace

void FileTypeIcons::mvExtract(const std::wstring& file, int index)
{
    HICON large = nullptr;
    HICON small = nullptr;
    const bool found = static_cast<int>(ExtractIconExW(file.c_str(), index, &large, &small, 1)) > 0;
    mhLarge.reset(found ? large : nullptr);
    mhSmall.reset(found ? small : nullptr);
}

IconSource giGetFileTypeIcons(const std::wstring& path, FileTypeIcons& icons)
{
    icons = {};
    if (goFileNameOf(path).find(L'.') == path.npos)
        return IconSource::None;

    const std::wstring extension = goExtensionOf(path);
    const IconSource source = gbGetRegisteredIcon(extension, path, icons);
    if (icons.mbHasAny() || source == IconSource::Type)
        return source;
    if (source == IconSource::None)
        return geAskShellAboutEmptyFile(extension, icons);

    icons.miFlags = GIL_PERINSTANCE;
    icons.mvExtract(path, 0);
    return icons.mbHasAny() ? IconSource::File : IconSource::None;
}

IconSource gbGetRegisteredIcon(const std::wstring& extension, const std::wstring& path, FileTypeIcons& icons)
{
    icons = {};
    icons.moTypeName = goDefaultTypeName(extension);
    const std::wstring type = goDefaultValue(L'.' + extension);
    if (type.empty())
        return IconSource::None;

    Registry typeKey(HKEY_CLASSES_ROOT, type);
    icons.mbHasClass = typeKey != nullptr;
    typeKey.ReadString(nullptr, icons.moTypeName);

    IconSource source = IconSource::Type;
    const std::wstring handler = goDefaultValue(type + LR"(\shellex\IconHandler)");
    if (!handler.empty() && oTypesWithoutHandler.find(L'|' + extension + L'|') == oTypesWithoutHandler.npos)
    {
        const IconSource answer = gbGetHandlerIcon(handler, path, icons);
        source = answer == IconSource::None ? source : answer;
    }

    if (const std::wstring location = goDefaultValue(type + LR"(\DefaultIcon)");
        !icons.mbHasAny() && !location.empty())
    {
        if (location == L"%1")
        {
            icons.miFlags = GIL_PERINSTANCE;
            return IconSource::File;
        }
        gvExtractIconFromLocation(location, icons);
    }

    if (const std::wstring classId = goDefaultValue(type + LR"(\CLSID)"); !icons.mbHasAny() && !classId.empty())
        gvExtractIconFromLocation(goDefaultValue(LR"(CLSID\)" + classId + LR"(\DefaultIcon)"), icons);
    return icons.mbHasAny() ? source : IconSource::None;
}
