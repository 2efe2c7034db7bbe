#include "standins/cad/macro/Pattern.h"

#include "standins/cad/macro/Error.h"

#include <algorithm>

namespace macro
{
Pattern::Pattern(std::wstring_view text)
{
    while (!text.empty())
    {
        const size_t last = text.front() == L'[' ? text.find(L']') : 0;
        if (last == text.npos)
            gvFail(Fault::InvalidPattern);

        if (last == 0)
            moElements.push_back(mzSingle(text.front()));
        else if (last > 1)
            moElements.push_back(mzList(text.substr(1, last - 1)));
        text.remove_prefix(last + 1);
    }
}

Pattern::Element Pattern::mzSingle(wchar_t character)
{
    switch (character)
    {
    case L'*':
        return {.mbStar = true};
    case L'?':
        return {.mbNegated = true};
    case L'#':
        return {{{L'0', L'9'}}};
    default:
        return {{{character, character}}};
    }
}

Pattern::Element Pattern::mzList(std::wstring_view list)
{
    Element element{.mbNegated = list.starts_with(L'!')};
    list.remove_prefix(element.mbNegated ? 1 : 0);
    while (!list.empty())
    {
        const size_t last = list.size() >= 3 && list[1] == L'-' ? 2 : 0;
        if (list[last] < list.front())
            gvFail(Fault::InvalidPattern);
        element.moRanges.emplace_back(list.front(), list[last]);
        list.remove_prefix(last + 1);
    }
    return element;
}

bool Pattern::Element::mbAccepts(wchar_t character) const
{
    const auto holds = [&](const auto& range) { return range.first <= character && character <= range.second; };
    return std::ranges::any_of(moRanges, holds) != mbNegated;
}

bool Pattern::mbMatches(std::wstring_view text) const
{
    // matched[n] says whether the elements so far match the first n characters.
    std::vector<bool> matched(text.size() + 1);
    matched[0] = true;
    for (const Element& element : moElements)
    {
        std::vector<bool> next(matched.size());
        next[0] = element.mbStar && matched[0];
        for (size_t n = 1; n < next.size(); ++n)
            next[n] =
                element.mbStar ? matched[n] || next[n - 1] : matched[n - 1] && element.mbAccepts(text[n - 1]);
        matched = std::move(next);
    }
    return matched.back();
}
} // namespace macro
