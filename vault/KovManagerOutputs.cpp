// Making room for a file that the CAD application is about to write.
#include "vault/KovManager.h"

#include "util/Path.h"

namespace
{
// A file that is checked out elsewhere could never be checked in by this run.
void gvHoldForNewVersion(const VaultFile& existing, KovManager::File& output)
{
    const FileIdRecord ids = existing.moGetIDs();
    output.miDocID = ids.miFileID;
    output.miProjID = ids.miFolderID;
    output.miVersion = goGet(existing.mpFile, &KovFile::mlGetLatestVersion);

    if (!goGet(existing.mpFile, &KovFile::mlIsCheckedOut))
        glCheck(existing.mpFile->mlCheckOut(ids.miFolderID, 0, 0));
    else if (!gbIsHeldHere(existing.mpFile))
        gvRaise(E_KOV_LOCKED_ON_OTHER_COMPUTER);
    output.mbInVault = true;
}

void gvDeleteFromVault(const VaultFile& existing)
{
    glCheck(existing.mpFolder->mlDeleteFile(0, goGet(existing.mpFile, &KovFile::mlGetID), VARIANT_TRUE));
}

// Beside the file, under a name of its own. Empty when it could not be moved.
std::wstring goPutAside(const std::wstring& path)
{
    constexpr int tries = 16;
    const std::wstring folder = goFolderOf(path);
    for (int number = 0; number < tries; ++number)
    {
        std::wstring aside = goJoinPath(folder, goFormat(L"~qvt%lu-%d.tmp", GetCurrentProcessId(), number));
        if (gbMoveFile(path, aside))
            return aside;
        if (GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    return {};
}
} // namespace

// What a source wrote is what its outputs hold when the next one begins, and the sources that it wrote over
// are as they were.
void KovManager::mvSetCurrentFile(File* source)
{
    if (source == mpCurrentSource)
        return;
    for (File& output : moOutputs)
    {
        if (output.mpSource == mpCurrentSource && !output.mbPrinted)
            output.moStampWhenDone = goFileStampOf(output.moCanonicalPath);
    }
    moSourcesAside.mvBringBack();
    mpCurrentSource = source;
}

void KovManager::mvRegisterOutput(const std::wstring& path, const std::wstring& outputText, bool keep,
                                  Item item)
{
    const std::wstring canonical = goCanonicalPath(path);
    if (path.empty())
        return;
    item = moOfCurrentSource(std::move(item));
    if (mbIsOtherSource(canonical))
        return mvRefuseSourceAsOutput(path, canonical);
    if (const auto known = moOutputIndexes.find(canonical); known != moOutputIndexes.end())
        return mvShareOutput(known->second, item, outputText);
    if (!mpVault)
        gvRaise(E_POINTER);

    File output;
    output.moPath = path;
    output.moCanonicalPath = canonical;
    output.moOutputText = outputText;
    output.moItem = item;
    output.mpSource = mpCurrentSource;
    output.mbKeep = keep;
    output.mbUnderVaultRoot = mbIsUnderRoot(canonical);
    try
    {
        if (!mbPrepareOutput(output))
            return;
    }
    catch (const _com_error& error)
    {
        mvNoteUnpreparedOutput(path, error.Error());
        return;
    }

    mvAnnounceOutput(output);
    moOutputs.push_back(std::move(output));
    moOutputIndexes.emplace(canonical, moOutputs.size() - 1);
}

void KovManager::mvAnnounceOutput(File& output) const
{
    // The service expects to hear of a new file this often; a busy one is not kept waiting for again.
    constexpr int announcements = 3;
    for (int count = 0; output.miDocID == 0 && count < announcements; ++count)
    {
        if (!mbAnnounceLocalFile(output.moCanonicalPath))
            break;
    }

    // So that an output that the application announces and then never writes is told from one it wrote.
    output.moStampWhenAnnounced = goFileStampOf(output.moCanonicalPath);
}

bool KovManager::mbHasOutputsOf(const File& source) const
{
    const auto of = [&](const File* owner) { return owner == &source; };
    return std::ranges::any_of(moOutputs, of, &File::mpSource) ||
           std::ranges::any_of(moSharedOutputs, of, &SharedOutput::mpLater) ||
           std::ranges::any_of(moOutputsOnSources, of, &std::pair<std::wstring, const File*>::second);
}

// The path is the earlier source's or item's, and the later one's output is refused. The earlier one's file,
// as it was written, waits aside while the later one writes over the path, inside the vault or outside it; a
// file that the later one may have written already is nobody's. An item that writes its own path again keeps
// it, as does one that the application could not name, when a second try names it.
void KovManager::mvShareOutput(size_t index, const Item& item, const std::wstring& outputText)
{
    File& first = moOutputs[index];
    const bool sameSource = first.mpSource == mpCurrentSource;
    if (sameSource && (first.moItem.meKind == Item::Kind::Unread || item.meKind == Item::Kind::Unread))
    {
        if (first.moItem.meKind == Item::Kind::Unread)
            std::tie(first.moItem, first.moOutputText) = std::tie(item, outputText);
        return;
    }
    // Told once for each later item.
    const SharedOutput shared{index, mpCurrentSource, item};
    if ((sameSource && first.moItem == item) || std::ranges::count(moSharedOutputs, shared) > 0)
        return;
    moSharedOutputs.push_back(shared);
    if (first.mbOverwritten || !first.moAsidePath.empty())
        return;

    // An item of the source in hand has written its file when that differs from what was there before; an
    // earlier source's file must still be as its macro left it.
    const std::wstring& path = first.moCanonicalPath;
    const std::optional<FileStamp> now = goFileStampOf(path);
    if (sameSource ? now && now != first.moStampWhenAnnounced
                   : first.moStampWhenDone && now == first.moStampWhenDone)
        first.moAsidePath = goPutAside(path);
    first.mbOverwritten = first.moAsidePath.empty();
}

void KovManager::mvRefuseOutput(const std::wstring& path, Item item)
{
    const auto known = moOutputIndexes.find(goCanonicalPath(path));
    if (known == moOutputIndexes.end())
        return;
    const SharedOutput refused{known->second, mpCurrentSource, moOfCurrentSource(std::move(item))};
    if (std::ranges::count(moSharedOutputs, refused) == 0)
        moSharedOutputs.push_back(refused);
}

// The source's own document is named as the file of the run.
KovManager::Item KovManager::moOfCurrentSource(Item item) const
{
    if (mpCurrentSource && !item.moDocument.empty() &&
        gbEqualNoCase(goCanonicalPath(item.moDocument), goCanonicalPath(mpCurrentSource->moPath)))
        item.moDocument.clear();
    return item;
}

// A source is converted from its own content, and its own output may replace it, as a script may save the file
// that it was given.
bool KovManager::mbIsOtherSource(const std::wstring& canonicalPath) const
{
    return moSourcePaths.contains(canonicalPath) &&
           !(mpCurrentSource && gbEqualNoCase(goCanonicalPath(mpCurrentSource->moPath), canonicalPath));
}

// The source waits aside while the macro in hand writes over its path.
void KovManager::mvRefuseSourceAsOutput(const std::wstring& path, const std::wstring& canonicalPath)
{
    moSourcesAside.mvKeep(canonicalPath);
    const std::pair refused{path, static_cast<const File*>(mpCurrentSource)};
    if (std::ranges::count(moOutputsOnSources, refused) == 0)
        moOutputsOnSources.push_back(refused);
}

KovManager::SourcesAside& KovManager::SourcesAside::operator=(SourcesAside&& other) noexcept
{
    mvBringBack();
    moAside = std::exchange(other.moAside, {});
    return *this;
}

// Once, however often the path is announced: a second move would take what was written meanwhile.
void KovManager::SourcesAside::mvKeep(const std::wstring& path)
{
    if (!moAside.contains(path) && gbFileExists(path))
        moAside.emplace(path, goPutAside(path));
}

// What was written over a source goes; its own file comes back.
void KovManager::SourcesAside::mvBringBack() noexcept
{
    for (const auto& [path, aside] : std::exchange(moAside, {}))
    {
        if (!aside.empty() && gbDeleteFile(path))
            gbMoveFile(aside, path);
    }
}

// False when there is nothing to record.
bool KovManager::mbPrepareOutput(File& output) const
{
    const std::wstring& path = output.moCanonicalPath;
    const auto existing = moFindOutput(output);
    const bool isSource = moSourcePaths.contains(path);
    if (!existing)
    {
        // A path from the macro may lead anywhere; only the vault's own files are ours to clear away.
        if (!isSource && output.mbUnderVaultRoot)
            gbDeleteFile(path);
    }
    else if (output.mbKeep)
        return false;
    else if (mbReplaceOutput && !isSource)
    {
        mbAnnounceLocalFile(path);
        gvDeleteFromVault(*existing);
        output.mbReplacesDeleted = true;
    }
    else
        gvHoldForNewVersion(*existing, output);
    return true;
}

// The output's one lookup. A file that the vault lacks, or cannot tell of, gets its folder there first, so that
// the application can write it; the lookup's failure is raised after.
std::optional<VaultFile> KovManager::moFindOutput(const File& output) const
{
    std::optional<VaultFile> existing;
    try
    {
        existing = goFindVaultFile(mpVault, output.moCanonicalPath);
    }
    catch (const _com_error&)
    {
        mvCreateVaultFolders(output);
        throw;
    }
    if (!existing || !existing->mpFile)
        mvCreateVaultFolders(output);
    return existing;
}

// Only under the root, and only when the vault lacks the folder. Whatever fails here shows again when the file
// is written or added.
void KovManager::mvCreateVaultFolders(const File& output) const
{
    if (!output.mbUnderVaultRoot)
        return;

    const std::wstring folderPath = goFolderOf(Path(output.moCanonicalPath).moGet());
    ComPtr<KovFolder> folder;
    if (SUCCEEDED(mpVault->mlGetFolderFromPath(goBstr(folderPath), folder.mpPut())) && !folder &&
        folderPath.size() > moVaultRoot.size() && SUCCEEDED(mpVault->mlGetRootFolder(folder.mpPut())) && folder)
        folder->mlCreateFolderPath(goBstr(folderPath.substr(moVaultRoot.size())), 0);
}

void KovManager::mvAddOutputRecord(const std::wstring& path, const std::wstring& outputText)
{
    File& printed = moOutputs.emplace_back();
    printed.moExtra = path;
    printed.moOutputText = outputText;
    printed.mpSource = mpCurrentSource;
    printed.mbPrinted = true;
}

void KovManager::mvNoteUnpreparedOutput(const std::wstring& path, HRESULT code)
{
    moUnpreparedOutputs.emplace_back(path, code);
}

void KovManager::mvCheckOutFile(const std::wstring& path)
{
    if (path.empty())
        return;
    if (!mpVault)
        gvRaise(E_POINTER);

    // A log that could not be checked out shows when it is checked in.
    const std::wstring canonical = goCanonicalPath(path);
    if (mpFindKeptFile(canonical))
        return;
    KeptFileBefore& before = moKeptFilesBefore.emplace_back(KeptFileBefore{canonical});
    glGuard([&] {
        const auto found = goFindVaultFile(mpVault, canonical);
        if (found && !goGet(found->mpFile, &KovFile::mlIsCheckedOut))
            before.mbCheckedOut =
                SUCCEEDED(found->mpFile->mlCheckOut(goGet(found->mpFolder, &KovFolder::mlGetID), 0, 0));
    });

    // After the check-out, which may have fetched the file.
    before.moStamp = goFileStampOf(canonical);
}
