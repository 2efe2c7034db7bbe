/*
 * Gathers the unread options of several formats and tells them in one message. mvAdd merges by
 * option name and mvTell then writes a line for each entry, so the adds must come first.
 */
#include "setup/UnreadableOptions.h"

#include "util/Text.h"

#include <algorithm>

namespace
{
// Without its extensions: "ACIS" for "ACIS (*.sat)".
std::wstring goShortName(OutputFormat format)
{
    // In "ACIS (*.sat)" the bracket is at index 5, which leaves "ACIS " to be trimmed. Without a
    // bracket find gives npos and the whole name stays.
    const std::wstring name = goGetFormatName(format);
    return goTrim(name.substr(0, name.find(L'(')));
}

// The system's words for a failed conversion are too often none at all.
const wchar_t* gpWhatItIsNot(VARTYPE type)
{
    switch (type)
    {
    case VT_I4:
        return L"not a whole number";
    case VT_R8:
        return L"not a number";
    case VT_BOOL:
        return L"neither true nor false";
    default:
        return L"not of its kind";
    }
}
} // namespace

void UnreadableOptions::mvAdd(OutputFormat format, const std::vector<CConvOpDlg::UnreadOption>& options)
{
    for (const CConvOpDlg::UnreadOption& option : options)
    {
        // Only the name is compared, so an entry keeps the type under which its option was first
        // met.
        const auto known =
            std::ranges::find(moEntries, option.moName,
                              [](const Entry& entry) -> const std::wstring& { return entry.moOption.moName; });
        if (known == moEntries.end())
            moEntries.push_back({option, {format}});
        else
            known->moFormats.push_back(format);
    }
}

void UnreadableOptions::mvTell(Window owner) const
{
    if (moEntries.empty())
        return;

    std::wstring text = L"These stored options could not be read, and each keeps its stored value until it is "
                        L"given another:\n";
    for (const auto& [option, formats] : moEntries)
    {
        std::wstring names;
        // The separator goes before each name but the first, so two formats read "A, B".
        for (const OutputFormat format : formats)
            names += (names.empty() ? L"" : L", ") + goShortName(format);
        text += goFormat(L"\n%s of %s: %s", option.moName, names, gpWhatItIsNot(option.miType));
    }
    owner.miMessageBox(text);
}
