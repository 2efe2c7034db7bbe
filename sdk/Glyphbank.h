// Glyphbank.dll, the maker's icon library. Its exports are bound by name; the caller owns what they give.
#pragma once

#include "framework/Platform.h"

extern "C"
{
    HBITMAP ghLoadWFPNGImageAsPerDPI(const wchar_t* name, unsigned use);
    HICON ghLoadWFPngImageIconAsPerDPI(const wchar_t* name, unsigned use);
    HANDLE ghLoadWfIconImpl(int id, int kind, UINT flags, int width, int height);
    HICON ghLoadWfPNGImageIconImpl(int id, UINT flags, int width, int height);
    HBITMAP ghLoadWfPNGImageImpl(int id, UINT flags, int width, int height);
}
