#include "util/Str.h"

#include <algorithm>

int Str::ReplaceProtected(std::wstring_view placeholder, std::wstring_view value, std::wstring_view escape)
{
    if (escape.empty())
        return Replace(placeholder, value);

    // Only the stretches between the escape texts are searched.
    std::wstring result;
    int count = 0;
    for (size_t start = 0, end = 0; start < moText.size(); start = end + escape.size())
    {
        end = std::min(moText.find(escape, start), moText.size());
        std::wstring stretch = moText.substr(start, end - start);
        count += giReplaceAll(stretch, placeholder, value);
        result += stretch + moText.substr(end, escape.size());
    }
    moText = std::move(result);
    return count;
}
