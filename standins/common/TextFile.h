// Whole files, and the "key = value" lines of which the stand-ins' documents are made.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Both raise on failure. Writing makes no folder and refuses a read-only file.
[[nodiscard]] std::string goReadFile(const std::wstring& path);
void gvWriteFile(const std::wstring& path, std::string_view bytes);

class KeyedText
{
public:
    KeyedText() = default;
    explicit KeyedText(std::string_view utf8);

    void mvAdd(std::wstring key, std::wstring value);
    void mvRemove(const std::wstring& key, const std::wstring& value); // its first line only

    // A key may stand on any number of lines.
    [[nodiscard]] std::vector<std::wstring> moAll(std::wstring_view key) const;
    [[nodiscard]] std::wstring moFirst(std::wstring_view key, std::wstring_view absent = {}) const;
    [[nodiscard]] std::string moBytes() const;

    // Splits a value at semicolons into exactly so many trimmed fields; the last one takes the rest.
    [[nodiscard]] static std::vector<std::wstring> mzFields(std::wstring_view value, size_t count);

private:
    std::vector<std::pair<std::wstring, std::wstring>> moLines;
};
