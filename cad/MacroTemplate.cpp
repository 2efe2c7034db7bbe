#include "cad/MacroTemplate.h"

#include "cad/VbLiteral.h"
#include "util/Constants.h"
#include "util/Path.h"
#include "util/Text.h"
#include "vault/TaskVariable.h"

#include <algorithm>

namespace
{
constexpr std::pair<MacroTag, std::wstring_view> oTags[] = {
    {MacroTag::FilePath, L"<Filepath>"},
    {MacroTag::Folder, L"<Path>"},
    {MacroTag::VaultPath, goVaultPathTag},
    {MacroTag::InstanceGuid, L"<TaskInstanceGuid>"},
    {MacroTag::SelectedItem, L"<SelCfgOrSheet>"},
    {MacroTag::Revision, L"<Revision>"},
    {MacroTag::LatestRevision, L"<LatestRevision>"},
    {MacroTag::Version, L"<Version>"},
    {MacroTag::WorkflowState, L"<WorkflowState>"},
    {MacroTag::Today, L"<Today>"},
    {MacroTag::Supported2017, L"<Supported_2017QV>"},
    {MacroTag::Supported2018, L"<Supported_2018QV>"},
    {MacroTag::VariableBlock, L"<VarReplacerScript>"},
};

// Hands on, in order, the stretches of plain text and the names in brackets. A bracket that is never closed
// is plain text.
template <class OnText, class OnName>
void gvSplitAtBrackets(std::wstring_view text, std::wstring_view openers, OnText onText, OnName onName)
{
    size_t start = 0;
    for (size_t open = 0; (open = text.find_first_of(openers, open)) != text.npos;)
    {
        const wchar_t opener = text[open];
        const size_t close = text.find(opener == L'{' ? L'}' : L']', open);
        if (close == text.npos)
        {
            ++open;
            continue;
        }

        const size_t name = text.find_first_not_of(opener, open);
        onText(text.substr(start, open - start));
        onName(opener, std::wstring(text.substr(name, close - name)));
        start = open = close + 1;
    }
    onText(text.substr(start));
}

// A card value may choose a task variable, as in [{name}].
std::wstring goTaskVariableName(std::wstring_view written, const MacroTemplate::Variables& variables)
{
    std::wstring name;
    gvSplitAtBrackets(
        written, L"{", [&](std::wstring_view text) { name += text; },
        [&](wchar_t, const std::wstring& card) { name += goVariantToText(variables.moCard(card)); });
    return name;
}

// Hands on, in order, the stretches of text and the tags between them. In a value, no tag stands for code.
template <class OnText, class OnTag>
void gvSplitAtTags(std::wstring_view text, bool isValue, OnText onText, OnTag onTag)
{
    size_t start = 0;
    for (size_t open = 0; (open = text.find(L'<', open)) != text.npos; ++open)
    {
        for (const auto& [tag, name] : oTags)
        {
            if (text.substr(open).starts_with(name) && !(isValue && tag == MacroTag::VariableBlock))
            {
                onText(text.substr(start, open - start));
                onTag(tag);
                start = open + name.size();
            }
        }
    }
    onText(text.substr(start));
}

// The tasks' variables that hold the patterns of paths, wherever a script puts them.
bool gbIsPathPattern(std::wstring_view variable)
{
    constexpr std::wstring_view patterns[] = {TaskVariable::OutputPath, TaskVariable::OutputPath2,
                                              TaskVariable::ErrorLogPath, TaskVariable::MapFilePath};
    return std::ranges::any_of(patterns, [&](std::wstring_view name) { return gbEqualNoCase(name, variable); });
}

// Only the folders of the file and the vault stay as they are in a path; any other value is a name.
std::wstring goInPath(MacroTag tag, const std::wstring& value)
{
    const bool folder = tag == MacroTag::FilePath || tag == MacroTag::Folder || tag == MacroTag::VaultPath;
    return folder ? value : goAsPathName(value);
}

std::wstring goWithLineFeeds(std::wstring_view text)
{
    std::wstring result(text);
    giReplaceAll(result, L"\r\n", L"\n");
    return result;
}

// A name that a value helped to make may climb all the same, as "." and "" and "." do. Only the pattern's own
// "." and ".." navigate, so such a name becomes one of its own, as a value's dots do.
void gvMakeFilledNameHarmless(std::wstring& text, size_t begin, size_t end)
{
    const std::wstring_view name = std::wstring_view(text).substr(begin, end - begin);
    if (name == L"." || name == L"..")
        std::fill(text.begin() + static_cast<ptrdiff_t>(begin), text.begin() + static_cast<ptrdiff_t>(end),
                  L'_');
}
} // namespace

MacroTemplate::MacroTemplate(std::wstring_view script, const Variables& variables)
{
    gvSplitAtBrackets(
        script, L"{[", [&](std::wstring_view text) { mvAddScript(text); },
        [&](wchar_t opener, const std::wstring& name) {
            if (opener == L'{')
                mvAddCardValue(name, variables);
            else
                mvAddTaskValue(goTaskVariableName(name, variables), variables);
        });
}

MacroTemplate::Filled MacroTemplate::moFill(const std::function<std::wstring(MacroTag)>& valueOf) const
{
    Filled filled;
    std::vector<size_t> inserted; // the length of the value in each gap
    size_t start = 0;
    for (const auto& [place, tag, inPath] : moGaps)
    {
        filled.moText.append(moText, start, place - start);
        const std::wstring value = inPath ? goInPath(tag, valueOf(tag)) : valueOf(tag);
        const size_t begin = filled.moText.size();
        filled.moText += tag == MacroTag::VariableBlock ? value : goEscapeInVbLiteral(value);
        filled.moValues.push_back({begin, filled.moText.size(), std::wstring(mzNameOf(tag))});
        inserted.push_back(filled.moText.size() - begin);
        start = place;
    }
    filled.moText.append(moText, start);

    // A gap at the very beginning of a value's text comes before it, one at its end after it, and an empty
    // value stays before the gaps at its place.
    const auto moved = [&](size_t place, bool atBeginning) {
        size_t shift = 0;
        for (size_t gap = 0; gap < moGaps.size(); ++gap)
        {
            if (moGaps[gap].miPlace < place || (atBeginning && moGaps[gap].miPlace == place))
                shift += inserted[gap];
        }
        return place + shift;
    };
    for (const auto& [begin, end, placeholder] : moValues)
        filled.moValues.push_back({moved(begin, begin < end), moved(end, false), placeholder});
    for (const auto& [begin, end] : moFilledNames)
        gvMakeFilledNameHarmless(filled.moText, moved(begin, false), moved(end, true));
    return filled;
}

void MacroTemplate::Filled::mvReplace(size_t place, std::wstring_view text)
{
    moText.replace(place, 1, text);
    for (Value& value : moValues)
    {
        value.miBegin += value.miBegin > place ? text.size() - 1 : 0;
        value.miEnd += value.miEnd > place ? text.size() - 1 : 0;
    }
}

std::wstring MacroTemplate::mzFillPattern(std::wstring_view pattern,
                                          const std::function<std::optional<std::wstring>(MacroTag)>& valueOf)
{
    std::wstring filled;
    for (size_t start = 0; start <= pattern.size();)
    {
        const size_t end = std::min(pattern.find_first_of(L"\\/", start), pattern.size());
        const size_t nameBegin = filled.size();
        bool hasTag = false;
        gvSplitAtTags(
            pattern.substr(start, end - start), true,
            [&](std::wstring_view text) { filled += goWithLineFeeds(text); },
            [&](MacroTag tag) {
                const std::optional<std::wstring> value = valueOf(tag);
                filled += value ? goInPath(tag, *value) : std::wstring(mzNameOf(tag));
                hasTag = true;
            });
        if (hasTag)
            gvMakeFilledNameHarmless(filled, nameBegin, filled.size());
        if (end < pattern.size())
            filled += pattern[end];
        start = end + 1;
    }
    return filled;
}

std::wstring_view MacroTemplate::mzNameOf(MacroTag tag)
{
    return std::ranges::find_if(oTags, [&](const auto& entry) { return entry.first == tag; })->second;
}

// A card value may name task variables.
void MacroTemplate::mvAddCardValue(const std::wstring& name, const Variables& variables)
{
    gvSplitAtBrackets(
        goVariantToText(variables.moCard(name)), L"[",
        [&](std::wstring_view text) { mvAddValue(text, L'{' + name + L'}'); },
        [&](wchar_t, const std::wstring& inner) { mvAddTaskValue(inner, variables); });
}

// A task variable may hold tags, as the output path patterns do.
void MacroTemplate::mvAddTaskValue(const std::wstring& name, const Variables& variables)
{
    const bool inPath = gbIsPathPattern(name);
    const size_t begin = moText.size();
    const size_t firstGap = moGaps.size();
    gvSplitAtTags(
        goVariantToText(variables.moTask(name)), true,
        [&](std::wstring_view text) { mvAddValue(text, L'[' + name + L']'); },
        [&](MacroTag tag) {
            moGaps.push_back({moText.size(), tag, inPath});
        });
    if (inPath)
        mvNoteFilledNames(begin, firstGap);
}

// The names of a path pattern that hold a gap, each with the gaps at its ends.
void MacroTemplate::mvNoteFilledNames(size_t begin, size_t firstGap)
{
    auto gap = moGaps.begin() + static_cast<ptrdiff_t>(firstGap);
    for (size_t start = begin; start <= moText.size();)
    {
        const size_t end = std::min(moText.find_first_of(L"\\/", start), moText.size());
        const auto first = gap;
        while (gap != moGaps.end() && gap->miPlace <= end)
            ++gap;
        if (gap != first)
            moFilledNames.emplace_back(start, end);
        start = end + 1;
    }
}

void MacroTemplate::mvAddScript(std::wstring_view text)
{
    gvSplitAtTags(
        text, false, [&](std::wstring_view plain) { moText += plain; },
        [&](MacroTag tag) {
            moGaps.push_back({moText.size(), tag, false});
        });
}

void MacroTemplate::mvAddValue(std::wstring_view text, const std::wstring& placeholder)
{
    // One that is empty is kept too: where it stands, the script's own text cannot join up around it.
    const size_t begin = moText.size();
    moText += goEscapeInVbLiteral(text, LineBreaks::AsLineFeed);
    moValues.push_back({begin, moText.size(), placeholder});
}
