#include "print/PrintTaskValues.h"

#include "framework/ComCall.h"

#include <optional>

namespace
{
std::optional<Variant> goTryRead(const wchar_t* name, IKovTaskInstance* instance)
{
    Variant value;
    if (!instance || instance->mlGetValue(goBstr(name), value.mpPut()) != S_OK)
        return std::nullopt;
    return value;
}
} // namespace

int giGetTaskInt(const wchar_t* name, IKovTaskInstance* instance, int fallback)
{
    const auto value = goTryRead(name, instance);
    if (!value || value->vt == VT_EMPTY || (value->vt == VT_BSTR && SysStringLen(value->bstrVal) == 0))
        return fallback;
    int number = fallback;
    glGuard([&] { number = value->miAsInt(); });
    return number;
}

Str goGetTaskString(const wchar_t* name, IKovTaskInstance* instance)
{
    std::wstring text;
    if (const auto value = goTryRead(name, instance))
        glGuard([&] { text = value->moAsText(); });
    return Str(text);
}
