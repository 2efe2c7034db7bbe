#include "standins/common/TextFile.h"

#include "framework/ComError.h"
#include "framework/Handle.h"
#include "util/Path.h"
#include "util/Text.h"

#include <algorithm>

namespace
{
Handle goOpen(const std::wstring& path, DWORD access, DWORD disposition)
{
    Handle file(CreateFileW(goSystemPath(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            disposition, 0, nullptr));
    gvCheckWin32(file != nullptr);
    return file;
}
} // namespace

std::string goReadFile(const std::wstring& path)
{
    const Handle file = goOpen(path, GENERIC_READ, OPEN_EXISTING);
    std::string bytes(GetFileSize(file, nullptr), '\0');
    DWORD size = 0;
    gvCheckWin32(ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &size, nullptr));
    bytes.resize(size);
    return bytes;
}

void gvWriteFile(const std::wstring& path, std::string_view bytes)
{
    // Asked here because Wine lets its root user write to anything.
    if (gbFileExists(path) && (GetFileAttributesW(goSystemPath(path).c_str()) & FILE_ATTRIBUTE_READONLY))
        gvRaise(E_ACCESSDENIED);

    DWORD size = 0;
    const Handle file = goOpen(path, GENERIC_WRITE, CREATE_ALWAYS);
    gvCheckWin32(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &size, nullptr));
}

KeyedText::KeyedText(std::string_view utf8)
{
    for (const std::wstring& line : goSplit(goDecode(utf8, CP_UTF8), L'\n'))
    {
        if (const size_t equals = line.find(L'='); equals != line.npos)
            mvAdd(goTrim(line.substr(0, equals)), goTrim(line.substr(equals + 1)));
    }
}

void KeyedText::mvAdd(std::wstring key, std::wstring value)
{
    moLines.emplace_back(std::move(key), std::move(value));
}

void KeyedText::mvRemove(const std::wstring& key, const std::wstring& value)
{
    if (const auto line = std::ranges::find(moLines, std::pair(key, value)); line != moLines.end())
        moLines.erase(line);
}

std::vector<std::wstring> KeyedText::moAll(std::wstring_view key) const
{
    std::vector<std::wstring> values;
    for (const auto& [name, value] : moLines)
    {
        if (name == key)
            values.push_back(value);
    }
    return values;
}

std::wstring KeyedText::moFirst(std::wstring_view key, std::wstring_view absent) const
{
    const auto values = moAll(key);
    return values.empty() ? std::wstring(absent) : values.front();
}

std::string KeyedText::moBytes() const
{
    std::wstring text;
    for (const auto& [key, value] : moLines)
        text += key + L" = " + value + L"\n";
    return goEncode(text, CP_UTF8);
}

std::vector<std::wstring> KeyedText::mzFields(std::wstring_view value, size_t count)
{
    std::vector<std::wstring> fields;
    while (fields.size() < count)
    {
        const size_t end = fields.size() + 1 < count ? value.find(L';') : value.npos;
        fields.push_back(goTrim(value.substr(0, end)));
        value = end == value.npos ? std::wstring_view() : value.substr(end + 1);
    }
    return fields;
}
