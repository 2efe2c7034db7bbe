// A string with formatting, searching and replacing.
#pragma once

#include "util/Text.h"

class Str
{
public:
    Str() = default;
    Str(std::wstring_view text) : moText(text) {}

    template <class... Arguments>
    void Format(const wchar_t* format, const Arguments&... arguments)
    {
        moText = goFormat(format, arguments...);
    }

    Str& operator+=(const Str& other)
    {
        moText += other.moText;
        return *this;
    }

    // -1 when the text does not occur.
    [[nodiscard]] int Find(std::wstring_view text) const { return static_cast<int>(moText.find(text)); }
    int Replace(std::wstring_view from, std::wstring_view to) { return giReplaceAll(moText, from, to); }

    // Leaves every escape text as it is, also where a placeholder overlaps one.
    int ReplaceProtected(std::wstring_view placeholder, std::wstring_view value, std::wstring_view escape);

    [[nodiscard]] const std::wstring& moGet() const { return moText; }
    bool operator==(const Str&) const = default;

private:
    std::wstring moText;
};

// A string type of its own, for overloads that must tell it from Str.
class StrComp : public Str
{
public:
    using Str::Str;
};
