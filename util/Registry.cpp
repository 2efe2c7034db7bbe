#include "util/Registry.h"

#include <cstring>
#include <utility>

namespace
{
std::wstring goCharacters(const Registry::Value& value)
{
    std::wstring text(value.moBytes.size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), value.moBytes.data(), text.size() * sizeof(wchar_t));
    return text;
}

std::string goTerminatedBytes(const std::wstring& text)
{
    return {reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * sizeof(wchar_t)};
}

std::wstring goExpandEnvironment(const std::wstring& text)
{
    std::wstring expanded(ExpandEnvironmentStringsW(text.c_str(), nullptr, 0), L'\0');
    ExpandEnvironmentStringsW(text.c_str(), expanded.data(), static_cast<DWORD>(expanded.size()));
    return expanded.substr(0, expanded.find(L'\0'));
}
} // namespace

Registry::Registry(HKEY parent, const std::wstring& subKey, REGSAM access, bool create)
{
    Open(parent, subKey, access, create);
}

bool Registry::Open(HKEY parent, const std::wstring& subKey, REGSAM access, bool create)
{
    mvClose();
    return mbKeep(create
                      ? RegCreateKeyExW(parent, subKey.c_str(), 0, nullptr, 0, access, nullptr, &mhKey, nullptr)
                      : RegOpenKeyExW(parent, subKey.c_str(), 0, access, &mhKey));
}

void Registry::mvClose() noexcept
{
    if (mhKey)
        mbKeep(RegCloseKey(std::exchange(mhKey, nullptr)));
}

bool Registry::ReadString(const wchar_t* name, std::wstring& text)
{
    const auto value = moRead(name);
    if (!value || (value->miType != REG_SZ && value->miType != REG_EXPAND_SZ))
        return false;

    text = goCharacters(*value);
    text = text.substr(0, text.find(L'\0'));
    if (value->miType == REG_EXPAND_SZ)
        text = goExpandEnvironment(text);
    return true;
}

bool Registry::ReadStringList(const wchar_t* name, Lst<Str>& texts)
{
    texts.clear();
    const auto value = moRead(name);
    if (!value || value->miType != REG_MULTI_SZ)
        return false;

    // The added terminator ends the list also when its writer forgot to.
    const std::wstring block = goCharacters(*value) + L'\0';
    for (const wchar_t* text = block.c_str(); *text; text += wcslen(text) + 1)
        texts.AddTail(Str(text));
    return true;
}

bool Registry::mbGetDword(const wchar_t* name, DWORD& number)
{
    const auto value = moRead(name);
    if (!value || value->moBytes.size() != sizeof number ||
        (value->miType != REG_DWORD && value->miType != REG_DWORD_BIG_ENDIAN))
        return false;

    std::memcpy(&number, value->moBytes.data(), sizeof number);
    if (value->miType == REG_DWORD_BIG_ENDIAN)
        number = _byteswap_ulong(number);
    return true;
}

std::wstring Registry::moStringOrEmpty(const wchar_t* name)
{
    std::wstring text;
    ReadString(name, text);
    return text;
}

DWORD Registry::miDwordOr(const wchar_t* name, DWORD absent)
{
    mbGetDword(name, absent);
    return absent;
}

std::optional<Registry::Value> Registry::moRead(const wchar_t* name)
{
    Value value;
    DWORD size = 0;
    if (!mbKeep(RegQueryValueExW(mhKey, name, nullptr, nullptr, nullptr, &size)))
        return std::nullopt;

    value.moBytes.resize(size);
    auto* bytes = reinterpret_cast<BYTE*>(value.moBytes.data());
    if (!mbKeep(RegQueryValueExW(mhKey, name, nullptr, &value.miType, bytes, &size)))
        return std::nullopt;
    value.moBytes.resize(size);
    return value;
}

std::vector<std::wstring> Registry::moListSubKeys()
{
    std::vector<std::wstring> names;
    wchar_t name[MAX_PATH];
    while (mbKeep(RegEnumKeyW(mhKey, static_cast<DWORD>(names.size()), name, MAX_PATH)))
        names.emplace_back(name);
    return names;
}

bool Registry::WriteStringList(const wchar_t* name, const Lst<Str>& texts)
{
    std::wstring block;
    for (const Str& text : texts)
        block += text.moGet() + L'\0';
    return mbWrite(name, {REG_MULTI_SZ, goTerminatedBytes(block)});
}

bool Registry::mbWriteString(const wchar_t* name, const std::wstring& text)
{
    return mbWrite(name, {REG_SZ, goTerminatedBytes(text)});
}

bool Registry::mbWriteDword(const wchar_t* name, DWORD number)
{
    return mbWrite(name, {REG_DWORD, {reinterpret_cast<const char*>(&number), sizeof number}});
}

bool Registry::mbWrite(const wchar_t* name, const Value& value)
{
    const auto* bytes = reinterpret_cast<const BYTE*>(value.moBytes.data());
    return mbKeep(
        RegSetValueExW(mhKey, name, 0, value.miType, bytes, static_cast<DWORD>(value.moBytes.size())));
}

bool Registry::mbDelete(const wchar_t* name)
{
    return mbKeep(RegDeleteValueW(mhKey, name));
}

bool Registry::mbKeep(LSTATUS result) noexcept
{
    mlLastError = result;
    return result == ERROR_SUCCESS;
}
