// The owners of icons, bitmaps, pens, fonts, menus and loaded libraries.
#pragma once

#include "framework/UniqueHandle.h"

namespace detail
{
// An imported function has no address that a template could take.
inline void gvDestroyIcon(HICON icon)
{
    DestroyIcon(icon);
}
inline void gvDeleteObject(HGDIOBJ object)
{
    DeleteObject(object);
}
inline void gvDestroyMenu(HMENU menu)
{
    DestroyMenu(menu);
}
inline void gvFreeLibrary(HMODULE module)
{
    FreeLibrary(module);
}
} // namespace detail

using UniqueIcon = UniqueHandle<HICON, detail::gvDestroyIcon>;
using UniqueBitmap = UniqueHandle<HBITMAP, detail::gvDeleteObject>;
using UniquePen = UniqueHandle<HPEN, detail::gvDeleteObject>;
using UniqueFont = UniqueHandle<HFONT, detail::gvDeleteObject>;
using UniqueMenu = UniqueHandle<HMENU, detail::gvDestroyMenu>;
using UniqueModule = UniqueHandle<HMODULE, detail::gvFreeLibrary>;

// Null when the module has no such export.
template <class Function>
[[nodiscard]] Function* gpGetExport(HMODULE module, const char* name) noexcept
{
    return module ? reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                  : nullptr;
}
