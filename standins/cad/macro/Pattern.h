// The right side of Like: * ? # [list] [!list], compared by character code.
#pragma once

#include <string_view>
#include <vector>

namespace macro
{
class Pattern
{
public:
    explicit Pattern(std::wstring_view text);

    [[nodiscard]] bool mbMatches(std::wstring_view text) const;

private:
    // A star, or one character that is within the ranges or, when negated, outside them.
    struct Element
    {
        std::vector<std::pair<wchar_t, wchar_t>> moRanges{};
        bool mbNegated = false;
        bool mbStar = false;

        [[nodiscard]] bool mbAccepts(wchar_t character) const;
    };

    static Element mzSingle(wchar_t character);
    static Element mzList(std::wstring_view list);

    std::vector<Element> moElements;
};
} // namespace macro
