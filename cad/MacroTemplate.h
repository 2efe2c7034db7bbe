// A task's script with its variables filled in, and with gaps where the values of each file go.
//
// The script is read once from left to right, and a value is escaped as it is put in. So nothing that a
// value holds can pair up with the script's own text, or be expanded without end.
#pragma once

#include "framework/Variant.h"

#include <functional>
#include <optional>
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

    // Where a value stands in the macro, and the placeholder that asked for it, such as "[OutputPath]".
    struct Value
    {
        size_t miBegin;
        size_t miEnd;
        std::wstring moPlaceholder;
    };

    struct Filled
    {
        std::wstring moText;
        std::vector<Value> moValues; // a value that holds tags leaves their values out

        // Writes the text in place of one character; the values after it move.
        void mvReplace(size_t place, std::wstring_view text);
    };

    MacroTemplate() = default;
    MacroTemplate(std::wstring_view script, const Variables& variables);

    [[nodiscard]] Filled moFill(const std::function<std::wstring(MacroTag)>& valueOf) const;

    // A path pattern as the macro reads it, its tags filled in as they are in the macro. A tag without a value
    // stays as it is written.
    [[nodiscard]] static std::wstring mzFillPattern(
        std::wstring_view pattern, const std::function<std::optional<std::wstring>(MacroTag)>& valueOf);

    [[nodiscard]] static std::wstring_view mzNameOf(MacroTag tag);

private:
    struct Gap
    {
        size_t miPlace;
        MacroTag meTag;
        bool mbInPath; // in a path pattern, where a value other than a folder is a name
    };

    void mvAddCardValue(const std::wstring& name, const Variables& variables);
    void mvAddTaskValue(const std::wstring& name, const Variables& variables);
    void mvAddScript(std::wstring_view text);
    void mvAddValue(std::wstring_view text, const std::wstring& placeholder);
    void mvNoteFilledNames(size_t begin, size_t firstGap);

    std::wstring moText;
    std::vector<Gap> moGaps;                              // by their place in the text
    std::vector<Value> moValues;                          // those of the variables, by their place in the text
    std::vector<std::pair<size_t, size_t>> moFilledNames; // of path patterns, where a gap helps to make a name
};
