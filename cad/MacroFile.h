// The temporary file from which the CAD application runs one macro.
#pragma once

#include "framework/Platform.h"

#include <string>

class MacroFile
{
public:
    // The application runs only files with its own extension, so the name that the system gives is held while a
    // file of that name with the application's extension is made: no other run can be given either. Raises,
    // leaving nothing behind, when the text cannot be written.
    explicit MacroFile(std::wstring_view text);
    MacroFile(const MacroFile&) = delete;
    MacroFile& operator=(const MacroFile&) = delete;
    ~MacroFile();

    [[nodiscard]] const std::wstring& moGetPath() const { return moPath; }

private:
    [[nodiscard]] bool mbClaimName(const std::wstring& folder);

    std::wstring moReservation;
    std::wstring moPath;
};
