// The temporary file from which the CAD application runs one macro.
#pragma once

#include "framework/Platform.h"

#include <string>

class MacroFile
{
public:
    // Raises, leaving nothing behind, when the text cannot be written.
    explicit MacroFile(std::wstring_view text);
    MacroFile(const MacroFile&) = delete;
    MacroFile& operator=(const MacroFile&) = delete;
    ~MacroFile();

    // The application runs only files with its own extension.
    [[nodiscard]] HRESULT mlGiveMacroExtension();

    [[nodiscard]] const std::wstring& moGetPath() const { return moPath; }

private:
    std::wstring moPath;
};
