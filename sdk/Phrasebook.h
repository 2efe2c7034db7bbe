// Phrasebook.dll, the maker's string library. Delay-loaded: a call raises when the library is missing.
#pragma once

#include "framework/Platform.h"

extern "C"
{
    // The text of an id in the user's language, or the English one. A translation lives as long as the
    // process. A null file means the default file.
    const wchar_t* TSS_internal(int id, const wchar_t* english, const wchar_t* table, const wchar_t* file);

    void gvPushDefaultFile(const wchar_t* file);
    void gvPopDefaultFile();
}
