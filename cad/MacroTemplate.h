// A task's script with its variables filled in, and with gaps where the values of each file go.
//
// The script is read once from left to right, and a value is escaped as it is put in. So nothing that a
// value holds can pair up with the script's own text, or be expanded without end.
#pragma once

#include "framework/Variant.h"

#include <functional>
#include <vector>

enum class MacroTag
{
    FilePath,
    Folder,
    VaultPath,
    InstanceGuid,
    SelectedItem,
    Revision,
    LatestRevision,
    Version,
    WorkflowState,
    Today,
    Supported2017,
    Supported2018,
    VariableBlock, // the one tag that stands for code
};

class MacroTemplate
{
public:
    // Each gives the empty value for an absent variable.
    struct Variables
    {
        std::function<Variant(const std::wstring& name)> moCard; // {name} and {#id}
        std::function<Variant(const std::wstring& name)> moTask; // [name]
    };

    MacroTemplate() = default;
    MacroTemplate(std::wstring_view script, const Variables& variables);

    [[nodiscard]] std::wstring moFill(const std::function<std::wstring(MacroTag)>& valueOf) const;

    [[nodiscard]] static std::wstring_view mzNameOf(MacroTag tag);

private:
    void mvAddCardValue(const std::wstring& name, const Variables& variables);
    void mvAddTaskValue(const std::wstring& name, const Variables& variables);
    void mvAddWithTags(std::wstring_view text, bool isValue);

    std::wstring moText;
    std::vector<std::pair<size_t, MacroTag>> moGaps; // by their place in the text
};
