// The shell's icons for a file: from the registry, the type's icon handler, the file itself or the shell.
#pragma once

#include "framework/UserHandles.h"

#include <shlobj.h>

#include <string>

// The compiler's headers give these two no __uuidof.
__CRT_UUID_DECL(IExtractIconA, 0x000214eb, 0, 0, 0xc0, 0, 0, 0, 0, 0, 0, 0x46)
__CRT_UUID_DECL(IExtractIconW, 0x000214fa, 0, 0, 0xc0, 0, 0, 0, 0, 0, 0, 0x46)

enum class IconSource
{
    Type = 0, // the same for every file of the type
    None = 1,
    File = 2,
};

struct FileTypeIcons
{
    UniqueIcon mhSmall;
    UniqueIcon mhLarge;
    UINT miFlags = 0; // GIL_
    std::wstring moTypeName;
    bool mbHasClass = false;

    [[nodiscard]] bool mbHasAny() const { return mhSmall || mhLarge; }

    // A negative index is a resource id, as everywhere in the shell.
    void mvExtract(const std::wstring& file, int index);
};

[[nodiscard]] IconSource giGetFileTypeIcons(const std::wstring& path, FileTypeIcons& icons);

// The steps of the above. File without icons means that they are to be taken from the file itself.
[[nodiscard]] IconSource gbGetRegisteredIcon(const std::wstring& extension, const std::wstring& path,
                                             FileTypeIcons& icons);
[[nodiscard]] IconSource gbGetHandlerIcon(const std::wstring& classId, const std::wstring& path,
                                          FileTypeIcons& icons);
