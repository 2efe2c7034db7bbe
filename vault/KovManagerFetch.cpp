// From the host's file array to a flat list of sources with local copies.
#include "vault/KovManager.h"

#include "util/Path.h"
#include "vault/CKovManagerGetOpCallbackImpl.h"
#include "vault/TaskValues.h"

namespace
{
// The reference stays valid while the list grows, because the vector holds pointers and the File
// itself does not move.
KovManager::File& goAppendSource(KovManager::Sources& sources, const std::wstring& path, FileIdRecord ids,
                                 int version)
{
    KovManager::File& source = *sources.emplace_back(std::make_unique<KovManager::File>());
    source.moPath = path;
    source.miDocID = ids.miFileID;
    source.miProjID = ids.miFolderID;
    source.miVersion = version;
    source.mbCadFile = KovManager::mbIsCadFile(path);
    return source;
}

// A file that the list names twice, on its own or in a folder, is one source, as it was named first.
void gvDropRepeatedFiles(KovManager::Sources& sources, size_t first)
{
    // Paths are compared in canonical form and without case. If the list names 'Box.prt' and then
    // a folder holding 'BOX.PRT' at the same path, the first entry stays, with the configuration
    // chosen for it. Sources before the index first are not looked at.
    std::set<std::wstring, LessNoCase> named;
    const auto repeated = std::remove_if(
        sources.begin() + static_cast<std::ptrdiff_t>(first), sources.end(),
        [&](const auto& source) { return !named.insert(goCanonicalPath(source->moPath)).second; });
    sources.erase(repeated, sources.end());
}

// The first variable that is present decides, even if its answer is no. In SourceRefs one bit is
// tested, so other choices may be set beside it; ReferenceVersions must be equal. With neither
// present, the answer is false.
bool gbWantsReferencesAsBuilt(IKovTaskInstance* instance)
{
    if (const auto choice = goFindTaskValue(instance, TaskVariable::SourceRefs))
        return (choice->miAsInt() & SourceRefs::AsBuilt) != 0;
    if (const auto choice = goFindTaskValue(instance, TaskVariable::ReferenceVersions))
        return choice->miAsInt() == ReferenceVersions::AsBuilt;
    return false;
}
} // namespace

// Without get, the files are only listed. With it, they are also noted as source paths, fetched
// and given their resolved versions, and a failure there is raised to the caller.
void KovManager::mvGetFiles(IKovVault5* vault, IKovTaskInstance* instance, SAFEARRAY* files, Sources& sources,
                            bool get)
{
    // Borrowed, so the array still belongs to the caller and is not freed here.
    const SafeArr<SelectedFileRecord> entries(files, ArrayUse::Borrow);

    // A launch does not call mlInit, so the type in hand may be that of an earlier task.
    if ((!get || meTaskType == TaskType::Unknown) && FAILED(miReadTaskType(instance, meTaskType)))
        meTaskType = TaskType::Unknown;

    const size_t first = sources.size();
    for (const SelectedFileRecord& entry : entries)
    {
        const std::wstring path = goText(entry.moPath);
        // A file entry whose name has no dot, such as 'README', is passed over.
        if (entry.miKind == SelectionKind::File && goFileNameOf(path).find(L'.') != path.npos)
        {
            File& source = goAppendSource(sources, path, {entry.miID, entry.miFolderID}, entry.miVersion);
            source.moConfiguration = goText(entry.moConfiguration);
        }
        else if (entry.miKind == SelectionKind::Folder)
        {
            // A folder that the vault does not find adds nothing and raises no error.
            if (const auto folder = goGet(vault, &IKovVault5::mlGetFolderFromPath, entry.moPath))
                mvAddFolderFiles(folder, sources);
        }
    }
    // Done before the fetch, so that a file named twice is not queued twice.
    gvDropRepeatedFiles(sources, first);
    if (!get)
        return;

    for (const auto& source : sources)
        moSourcePaths.insert(goCanonicalPath(source->moPath));
    mvFetch(instance, sources);
    mvResolveVersions(sources);
}

// Each folder's files, then its sub-folders' in turn. A loop, for the vault may nest folders deeper than a
// thread's stack could follow; nesting deeper than any path can reach is refused.
void KovManager::mvAddFolderFiles(KovFolder* folder, Sources& sources) const
{
    constexpr size_t deepest = giLongestSystemPath / 2; // a backslash and a character each
    std::vector<std::pair<ComPtr<KovFolder>, size_t>> waiting = {{folder, 0}};
    while (!waiting.empty())
    {
        // The pair is moved out before pop_back destroys the element it came from.
        const auto [current, depth] = std::move(waiting.back());
        waiting.pop_back();
        if (depth > deepest)
            gvRaise(HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE));

        const long folderId = goGet(current, &KovFolder::mlGetID);
        gvForEach(current, &KovFolder::mlGetFirstFilePosition, &KovFolder::mlGetNextFile, [&](KovFile* file) {
            const std::wstring path = goGet(file, &KovFile::mlGetLocalPath, folderId);
            // The filter by extension applies to conversions alone; other task types take every
            // file of the folder.
            if (meTaskType != TaskType::Convert || mbIsSupportedExtension(path, meTaskType))
                goAppendSource(sources, path, {goGet(file, &KovFile::mlGetID), folderId},
                               goGet(file, &KovFile::mlGetLatestVersion));
        });

        const size_t firstSubFolder = waiting.size();
        const size_t below = depth + 1;
        gvForEach(current, &KovFolder::mlGetFirstSubFolderPosition, &KovFolder::mlGetNextSubFolder,
                  [&](KovFolder* subFolder) { waiting.emplace_back(subFolder, below); });
        // The list is worked off from its end. Sub-folders A, B and C are turned into C, B and A,
        // so that A comes next, and all below A before B.
        std::reverse(waiting.begin() + static_cast<std::ptrdiff_t>(firstSubFolder), waiting.end());
    }
}

void KovManager::mvFetch(IKovTaskInstance* instance, const Sources& sources) const
{
    const auto batch = goCreateUtility<KovBatchGet>(mpVault, KovUtility::Get);
    // A version below 0 is passed as 0: -1 becomes 0, while 3 stays 3.
    for (const auto& source : sources)
        glCheck(batch->mlAddFile(mpVault, source->miDocID, source->miProjID,
                                 Variant(std::max(source->miVersion, 0))));
    glCheck(batch->mlSetOptions(0, giVariantBool(gbWantsReferencesAsBuilt(instance))));

    const auto callback = goCreate<CKovManagerGetOpCallbackImpl>(mpVault);
    glCheck(batch->mlRun(0, callback));
    // The run can succeed as a whole while single files fail, so the callback is asked afterwards.
    // The first failure ends the step, even if other files arrived.
    if (!callback->moGetFailures().empty())
        gvRaise(callback->moGetFailures().front().mlCode);
}

void KovManager::mvResolveVersions(const Sources& sources) const
{
    std::vector<File> records;
    records.reserve(sources.size());
    // The query takes a vector of File, so it works on copies. They keep the order of sources,
    // which lets the loop below write each version back by index.
    for (const auto& source : sources)
        records.push_back(*source);

    glCheck(mlQueryFileVersions(records));
    for (size_t index = 0; index < sources.size(); ++index)
        sources[index]->miResolvedVersion = records[index].miResolvedVersion;
}

HRESULT KovManager::mlQueryFileVersions(std::vector<File>& records) const noexcept
{
    return glGuard([&] {
        const auto listing = goCreateUtility<KovBatchListing>(mpVault, KovUtility::Listing);
        for (const File& record : records)
            glCheck(listing->mlAddFile(Variant(record.moPath), 0, 0, nullptr, 0));

        SafeArr<ListingColumnRecord> columns;
        SafeArr<ListingRowRecord> rows;
        glCheck(listing->mlRun(goBstr({}), 0, columns.moOut()));
        glCheck(listing->mlGetRows(rows.moOut()));

        std::map<long, long> versions; // a file's first row counts
        // emplace leaves an existing entry alone: rows (5, 3) and (5, 2) give version 3 for file
        // 5.
        for (const ListingRowRecord& row : rows)
            versions.emplace(row.miFileID, row.miVersion);
        for (File& record : records)
        {
            // A file without a row keeps the resolved version that it had.
            if (const auto found = versions.find(record.miDocID); found != versions.end())
                record.miResolvedVersion = found->second;
        }
    });
}
