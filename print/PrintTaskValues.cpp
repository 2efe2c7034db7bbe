#include "print/PrintTaskValues.h"

#include "framework/ComCall.h"

#include <cerrno>
#include <climits>
#include <cwchar>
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

std::optional<int> goReadInteger(std::wstring_view text)
{
    const std::wstring whole(text);
    wchar_t* end = nullptr;
    errno = 0;
    const long long number = wcstoll(whole.c_str(), &end, 10);
    if (end == whole.c_str() || *end != L'\0' || errno == ERANGE || number < INT_MIN || number > INT_MAX)
        return std::nullopt;
    return static_cast<int>(number);
}
