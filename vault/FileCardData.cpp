#include "vault/FileCardData.h"

#include "util/Text.h"

namespace
{
std::wstring_view goTakeField(std::wstring_view& line)
{
    const std::wstring_view field = line.substr(0, line.find(L';'));
    line.remove_prefix(std::min(field.size() + 1, line.size()));
    return field;
}
} // namespace

// The text is all that follows the second ';', so only the destination must do without one.
bool gbReadsBackAsItself(const FileCardLine& line)
{
    return line.moDestination.find_first_of(L";\n") == std::wstring::npos &&
           line.moText.find(L'\n') == std::wstring::npos;
}

std::wstring goJoinFileCardData(const std::vector<FileCardLine>& lines)
{
    std::wstring data;
    for (const FileCardLine& line : lines)
        data += goFormat(L"%s;%d;%s\n", line.moDestination, static_cast<int>(line.meKind), line.moText);
    return data;
}

std::vector<FileCardLine> goSplitFileCardData(std::wstring_view data)
{
    std::vector<FileCardLine> lines;
    for (std::wstring_view line : goSplit(data, L'\n'))
    {
        const std::wstring destination(goTakeField(line));
        const auto kind = static_cast<SourceKind>(giLeadingNumber(goTakeField(line)));
        lines.push_back({destination, kind, std::wstring(line)});
    }
    return lines;
}
