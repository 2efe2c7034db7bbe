// Filling the cards of the outputs from their sources.
#include "vault/KovManager.h"

#include "util/Date.h"
#include "util/Path.h"
#include "vault/TaskValues.h"

namespace
{
// A null BSTR counts as blank too, since SysStringLen gives 0 for it; a number 0 does not.
bool gbIsBlank(const Variant& value)
{
    return value.vt == VT_EMPTY || (value.vt == VT_BSTR && SysStringLen(value.bstrVal) == 0);
}

// Only S_OK counts as a value read. Another success code, such as S_FALSE, gives false, and the
// caller then treats the variable as having no value.
bool gbReadValue(KovVariableValue* variable, std::wstring_view configuration, Variant& value)
{
    return glCheck(variable->mlGetValue(goBstr(configuration), value.mpPut())) == S_OK;
}
} // namespace

HRESULT KovManager::mlUpdateOutputCards(IKovTaskInstance* instance) const noexcept
{
    return glGuard([&] {
        std::vector<FileCardEntry> entries;
        glCheck(mlParseFileCardData(instance, entries));
        // With nothing to copy, no batch is created and the update counts as a success.
        if (entries.empty())
            return S_OK;

        const auto batch = goCreateUtility<KovBatchCardUpdate>(mpVault, KovUtility::CardUpdate);
        for (const File& output : moOutputs)
        {
            // mvFillCard dereferences mpSource and writes to the card by document ID, so an output
            // without a source or not yet in the vault must not reach it.
            if (output.mbInVault && !output.mbKeep && output.mpSource)
                mvFillCard(batch, output, entries);
        }
        return batch->mlCommit();
    });
}

HRESULT KovManager::mlParseFileCardData(IKovTaskInstance* instance,
                                        std::vector<FileCardEntry>& entries) const noexcept
{
    return glGuard([&] {
        const auto lines = goSplitFileCardData(goGetTaskValue(instance, TaskVariable::FileCardData).moAsText());
        if (lines.empty())
            return;

        VariableIDs ids;
        glCheck(mlGetVariableIDs(ids));
        for (const auto& [destination, kind, text] : lines)
        {
            const bool fromVariable = kind == SourceKind::SourceVariable;
            // A line whose destination, or whose source variable, the vault does not list is
            // dropped without an error. With ids {Rev: 7, Mark: 12}, a line copying the variable
            // Mark to Rev gives the IDs 7 and 12, while free text for Rev gives 7 and 0 and keeps
            // its text.
            if (ids.contains(destination) && (!fromVariable || ids.contains(text)))
                entries.push_back({ids[destination], fromVariable ? ids[text] : 0, kind, text});
        }
    });
}

HRESULT KovManager::mlGetVariableIDs(VariableIDs& ids) const noexcept
{
    return glGuard([&] {
        for (const auto& [id, name] : goListCardVariables(goRequire<KovVariableList>(mpVault)))
            ids[name] = id;
    });
}

// The source is updated through mpSource although the method is const. Its revision, state and
// latest revision must be set before the loop, because mbGetSourceValue reads them from there.
void KovManager::mvFillCard(KovBatchCardUpdate* batch, const File& output,
                            const std::vector<FileCardEntry>& entries) const
{
    File& source = *output.mpSource;
    const ComPtr<KovFile> file = goGetVaultFile(mpVault, source.moPath).mpFile;
    const VersionValues card(file, source.miVersion, source.miProjID);
    source.miResolvedVersion = card.miVersion;
    source.moRevision = card.moRevision;
    source.moState = card.moState;
    source.moLatestRevision = goGet(file, &KovFile::mlGetLatestRevision);

    for (const FileCardEntry& entry : entries)
    {
        Variant value;
        // An entry without a value is skipped, so nothing is queued for that variable.
        if (entry.meKind == SourceKind::SourceVariable
                ? mbGetSourceVariable(card.moValues, entry.miSourceID, output, value)
                : mbGetSourceValue(output, entry, value))
            glCheck(batch->mlSetValue(output.miDocID, entry.miDestinationID, value, nullptr, 1));
    }
}

// The lambda gives an empty Variant for a kind it does not handle, and VT_EMPTY is what tells the
// caller that there is no value.
bool KovManager::mbGetSourceValue(const File& output, const FileCardEntry& entry, Variant& value)
{
    value = [&, &source = *output.mpSource]() -> Variant {
        switch (entry.meKind)
        {
        case SourceKind::FileName: // cards in existing vaults hold the whole path here
            return source.moPath;
        case SourceKind::FolderPath:
            return goFolderOf(source.moPath);
        case SourceKind::Configuration:
            return output.moOutputText;
        case SourceKind::Revision:
            return source.moRevision;
        case SourceKind::Version:
            return source.miVersionInHand();
        case SourceKind::WorkflowState:
            return source.moState;
        case SourceKind::DateAndTime:
            return Variant::mzFromDate(gfNow());
        case SourceKind::FreeText:
            return entry.moText;
        case SourceKind::LatestRevision:
            return source.moLatestRevision;
        default:
            return {};
        }
    }();
    return value.vt != VT_EMPTY;
}

// The first element with the wanted ID decides the result, even when its value cannot be read; no
// later element is tried.
bool KovManager::mbGetSourceVariable(const SafeArr<VARIANT>& cardValues, long variableId, const File& output,
                                     Variant& value)
{
    for (const VARIANT& element : cardValues)
    {
        const auto variable = goRequire<KovVariableValue>(Variant(element).moAs(VT_UNKNOWN).punkVal);
        if (goGet(variable, &KovVariableValue::mlGetVariableID) != variableId)
            continue;

        if (!output.mpSource->mbCadFile)
            return gbReadValue(variable, {}, value);
        // A blank in the output's own configuration falls back to the file's: if 'A' holds an
        // empty text and goFileConfiguration holds 'Steel', the result is 'Steel'. The fallback is
        // taken as it is, blank or not.
        return (gbReadValue(variable, output.moOutputText, value) && !gbIsBlank(value)) ||
               gbReadValue(variable, goFileConfiguration, value);
    }
    return false;
}
