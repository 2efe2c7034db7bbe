// One open registry key. Nothing here raises: a missing key or value is an everyday answer.
#pragma once

#include "util/Lst.h"
#include "util/Str.h"

#include <optional>

class Registry
{
public:
    // A value exactly as it is stored.
    struct Value
    {
        DWORD miType = REG_NONE;
        std::string moBytes;

        bool operator==(const Value&) const = default;
    };

    Registry() = default;
    Registry(HKEY parent, const std::wstring& subKey, REGSAM access = KEY_READ, bool create = false);
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;
    ~Registry() { mvClose(); }

    bool Open(HKEY parent, const std::wstring& subKey, REGSAM access = KEY_READ, bool create = false);
    void mvClose() noexcept;

    // Null when closed.
    operator HKEY() const noexcept { return mhKey; }
    [[nodiscard]] LSTATUS mlGetLastError() const noexcept { return mlLastError; }

    // Each is false, and leaves a string or number alone, for a value that is missing or of another type.
    bool ReadString(const wchar_t* name, std::wstring& text);
    bool ReadStringList(const wchar_t* name, Lst<Str>& texts);
    bool mbGetDword(const wchar_t* name, DWORD& number);

    [[nodiscard]] std::wstring moStringOrEmpty(const wchar_t* name);
    [[nodiscard]] DWORD miDwordOr(const wchar_t* name, DWORD absent);
    [[nodiscard]] std::optional<Value> moRead(const wchar_t* name);
    [[nodiscard]] std::vector<std::wstring> moListSubKeys();

    bool WriteStringList(const wchar_t* name, const Lst<Str>& texts);
    bool mbWriteString(const wchar_t* name, const std::wstring& text);
    bool mbWriteDword(const wchar_t* name, DWORD number);
    bool mbWrite(const wchar_t* name, const Value& value);
    bool mbDelete(const wchar_t* name);

private:
    bool mbKeep(LSTATUS result) noexcept;

    HKEY mhKey = nullptr;
    LSTATUS mlLastError = ERROR_SUCCESS;
};
