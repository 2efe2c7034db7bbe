#include "cad/MacroTemplate.h"

#include "cad/VbLiteral.h"
#include "util/Constants.h"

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
} // namespace

MacroTemplate::MacroTemplate(std::wstring_view script, const Variables& variables)
{
    gvSplitAtBrackets(
        script, L"{[", [&](std::wstring_view text) { mvAddWithTags(text, false); },
        [&](wchar_t opener, const std::wstring& name) {
            if (opener == L'{')
                mvAddCardValue(name, variables);
            else
                mvAddTaskValue(goTaskVariableName(name, variables), variables);
        });
}

std::wstring MacroTemplate::moFill(const std::function<std::wstring(MacroTag)>& valueOf) const
{
    std::wstring macro;
    size_t start = 0;
    for (const auto& [place, tag] : moGaps)
    {
        macro.append(moText, start, place - start);
        macro += tag == MacroTag::VariableBlock ? valueOf(tag) : goEscapeInVbLiteral(valueOf(tag));
        start = place;
    }
    return macro.append(moText, start);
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
        [&](std::wstring_view text) { moText += goEscapeInVbLiteral(text, LineBreaks::AsLineFeed); },
        [&](wchar_t, const std::wstring& inner) { mvAddTaskValue(inner, variables); });
}

// A task variable may hold tags, as the output path patterns do.
void MacroTemplate::mvAddTaskValue(const std::wstring& name, const Variables& variables)
{
    mvAddWithTags(goVariantToText(variables.moTask(name)), true);
}

void MacroTemplate::mvAddWithTags(std::wstring_view text, bool isValue)
{
    const auto add = [&](std::wstring_view plain) {
        moText += isValue ? goEscapeInVbLiteral(plain, LineBreaks::AsLineFeed) : std::wstring(plain);
    };

    size_t start = 0;
    for (size_t open = 0; (open = text.find(L'<', open)) != text.npos; ++open)
    {
        for (const auto& [tag, name] : oTags)
        {
            if (text.substr(open).starts_with(name) && !(isValue && tag == MacroTag::VariableBlock))
            {
                add(text.substr(start, open - start));
                moGaps.emplace_back(moText.size(), tag);
                start = open + name.size();
            }
        }
    }
    add(text.substr(start));
}
