// Generating macros.
#include "cad/MacroContext.h"

#include "cad/MacroLines.h"
#include "cad/VbLiteral.h"
#include "util/Date.h"
#include "util/Errors.h"
#include "util/OutputFormat.h"
#include "util/Path.h"
#include "vault/TaskValues.h"

namespace
{
// The CAD application may look for these lines, so they stay letter for letter.
constexpr wchar_t oHeader[] = L"' Please look at at ui_MacroFileAuthorized if you modify this macro.\n"
                              L"' Start Task Customization\n";
constexpr wchar_t oFooter[] = L"\n' End Task Customization";
constexpr wchar_t oStatementEnd[] = L" \n\r";

// The placeholder whose values take the most room in the statement; else the statement's line in the script.
std::wstring goDescribeOverlong(const StatementRange& statement, const MacroTemplate::Filled& script)
{
    std::map<std::wstring, size_t> room;
    for (const auto& [begin, end, placeholder] : script.moValues)
    {
        if (begin < statement.miEnd && end > statement.miBegin && begin < end)
            room[placeholder] += std::min(end, statement.miEnd) - std::max(begin, statement.miBegin);
    }
    if (room.empty())
    {
        const auto line =
            std::ranges::count(script.moText.begin(), script.moText.begin() + statement.miBegin, L'\n');
        return goFormat(L"The statement on line %d of the macro is too long.", static_cast<int>(line + 1));
    }

    const auto widest = std::ranges::max_element(room, {}, [](const auto& entry) { return entry.second; });
    return L"The value of " + widest->first + L" is too long for a statement of the macro.";
}

std::wstring goPlaceholderAt(const MacroTemplate::Filled& script, size_t place)
{
    return std::ranges::find_if(
               script.moValues,
               [&](const MacroTemplate::Value& value) { return value.miBegin <= place && place < value.miEnd; })
        ->moPlaceholder;
}

// Each value stays where the script put it. A character of a value that would carry a comment over the next
// line is written as a term, as it would be in a literal; and a Const statement, which holds constant
// expressions only, cannot hold a value that needs terms.
void gvKeepValuesInPlace(MacroTemplate::Filled& script)
{
    ValuePlaces places(script.moText.size());
    for (const auto& [begin, end, placeholder] : script.moValues)
    {
        if (begin == end)
            places.mbEmptyBefore[begin] = true;
        std::fill(places.mbWritten.begin() + static_cast<ptrdiff_t>(begin),
                  places.mbWritten.begin() + static_cast<ptrdiff_t>(end), true);
    }

    const ValueEffects effects = goReadValues(script.moText, places);
    if (effects.moTermInConstant)
        gvThrowError(E_MACRO_VALUE_TOO_LONG,
                     (L"A Const statement of the macro cannot hold the value of " +
                      goPlaceholderAt(script, *effects.moTermInConstant) + L", whose characters need ChrW.")
                         .c_str());
    size_t moved = 0; // by the terms written before
    for (const size_t place : effects.moContinuedComments)
    {
        const std::wstring term = goEscapeAsTerm(script.moText[place + moved]);
        script.mvReplace(place + moved, term);
        moved += term.size() - 1;
    }
}

std::wstring goReadCardText(const ComPtr<KovCardValues>& card, const std::wstring& variable, BSTR configuration,
                            int folderId)
{
    Variant value;
    VARIANT_BOOL found = VARIANT_FALSE;
    glCheck(card->mlGetValue(goBstr(variable), configuration, folderId, value.mpPut(), &found));
    return found ? goVariantToText(value) : std::wstring();
}
} // namespace

void MacroContext::mlInitTask(KovVaultEx* vault, IKovTaskInstance* instance, std::wstring_view script)
{
    *this = MacroContext();
    mpVault = vault;
    mpInstance = instance;
    moTaskValues = {
        {MacroTag::VaultPath, goWithoutTrailingBackslashes(goGet(vault, &IKovVault5::mlGetRootPath))},
        {MacroTag::InstanceGuid, goGet(instance, &IKovTaskInstance::mlGetInstanceGuid)},
        {MacroTag::Today, goTodayForVault(goGet(vault, &IKovVault5::mlGetName))},
    };
    moScript = MacroTemplate(script, {[this](const std::wstring& name) { return moReadCardVariable(name); },
                                      [this](const std::wstring& name) { return moReadTaskVariable(name); }});

    // The error log's folder may be named after the file as well.
    std::wstring patterns;
    for (const wchar_t* name :
         {TaskVariable::OutputPath, TaskVariable::OutputPath2, TaskVariable::ErrorLogPath})
        patterns += goGetTaskValue(instance, name).moAsText() + L'\n';
    const auto uses = [&](MacroTag tag) {
        return patterns.find(MacroTemplate::mzNameOf(tag)) != patterns.npos;
    };
    mbNeedsRevisionOrState = uses(MacroTag::Revision) || uses(MacroTag::WorkflowState);
    mbNeedsLatestRevision = uses(MacroTag::LatestRevision);
}

void MacroContext::mlSetFile(const KovManager::File& file, const std::wstring& configuration, int folderId,
                             int version)
{
    miFolderID = folderId;
    miVersion = version;
    moFileValues = {
        {MacroTag::FilePath, file.moPath},
        {MacroTag::Folder, goWithoutTrailingBackslashes(goFolderOf(file.moPath))},
        {MacroTag::SelectedItem, configuration},
        {MacroTag::Version, std::to_wstring(version)},
    };
    if (!mbNeedsRevisionOrState && !mbNeedsLatestRevision)
        return;

    const ComPtr<KovFile> vaultFile = goGetVaultFile(mpVault, file.moPath).mpFile;
    if (mbNeedsRevisionOrState)
    {
        const VersionValues values(vaultFile, version, folderId);
        moFileValues[MacroTag::Revision] = values.moRevision;
        moFileValues[MacroTag::WorkflowState] = values.moState;
    }
    if (mbNeedsLatestRevision) // a file that never had a revision may answer with a failure
        glGuard(
            [&] { moFileValues[MacroTag::LatestRevision] = goGet(vaultFile, &KovFile::mlGetLatestRevision); });
}

std::wstring MacroContext::moBuildMacro(std::wstring buildText)
{
    giReplaceAll(buildText, L"qv", {});
    const int year = giLeadingNumber(buildText);
    moTaskValues[MacroTag::Supported2017] = goVariantToText(year >= 2017);
    moTaskValues[MacroTag::Supported2018] = goVariantToText(year >= 2018);

    const auto valueOf = [this](MacroTag tag) {
        return tag == MacroTag::VariableBlock ? moBuildVariableBlock() : moTagValue(tag).value_or(L"");
    };
    // The header and footer are short lines of their own, so only the script may need its lines broken.
    MacroTemplate::Filled filled = moScript.moFill(valueOf);
    gvKeepValuesInPlace(filled);
    if (const auto overlong = goFitLines(filled.moText))
        gvThrowError(E_MACRO_VALUE_TOO_LONG, goDescribeOverlong(*overlong, filled).c_str());
    return oHeader + filled.moText + oFooter;
}

// What the macro has for a tag; nothing for a file's tag before the first file.
std::optional<std::wstring> MacroContext::moTagValue(MacroTag tag) const
{
    if (const auto found = moTaskValues.find(tag); found != moTaskValues.end())
        return found->second;
    if (moFileValues.empty())
        return std::nullopt;
    const auto found = moFileValues.find(tag);
    return found == moFileValues.end() ? std::wstring() : found->second;
}

Variant MacroContext::moReadCardVariable(const std::wstring& name) const
{
    const std::wstring afterMarks = name.substr(std::min(name.find_first_not_of(L'#'), name.size()));
    const Variant nameOrId = name.starts_with(L'#') ? Variant(giLeadingNumber(afterMarks)) : Variant(name);

    Variant value;
    return glCheck(mpInstance->mlGetCardVariable(nameOrId, value.mpPut())) == S_FALSE ? Variant() : value;
}

Variant MacroContext::moReadTaskVariable(const std::wstring& name) const
{
    Variant value = goGetTaskValue(mpInstance, name.c_str());
    if (value.vt == VT_I4 && gbEqualNoCase(name, TaskVariable::FileFormat))
        return goGetFormatName(static_cast<OutputFormat>(value.miAsInt()));
    return value;
}

// Statements that fill the macro's varDictionary: for each configuration, the card values that the output
// paths use.
std::wstring MacroContext::moBuildVariableBlock()
{
    std::vector<std::wstring> variables;
    glGuard(
        [&] { variables = goSplit(goGetTaskValue(mpInstance, TaskVariable::UsedVariables).moAsText(), L','); });
    if (variables.empty())
        return {};

    const ComPtr<KovFile> file = goGetVaultFile(mpVault, moFileValues[MacroTag::FilePath]).mpFile;
    const ComPtr<KovCardValues> card = goGetCard(file);
    SafeArr<BSTR> configurations;
    if (FAILED(file->mlGetConfigurations(miVersion, configurations.moOut()))) // not every kind of file has any
        return {};

    std::wstring block;
    for (const BSTR configuration : configurations)
    {
        const std::wstring key = goQuoteVbLiteral(goText(configuration));
        block += L"varDictionary.Add " + key + L", CreateObject(\"Scripting.Dictionary\")" + oStatementEnd;
        for (const std::wstring& variable : variables)
        {
            const std::wstring value =
                goQuoteVbLiteral(goReadCardText(card, variable, configuration, miFolderID));
            block += goFormat(L"varDictionary(%s).Add %s, %s", key, goQuoteVbLiteral(variable), value) +
                     oStatementEnd;
        }
    }
    return block;
}
