/*
 * Holds a vault's folders, files and versions in memory, while their local copies are real files
 * below the root. A path is made full first and looked up in one map of ids that files and folders
 * share; the id then leads into the map of files or that of folders. A file comes in through
 * moPutFile, already with a version, or through moAdd, locked and without one, and from then on
 * mvCheckOut and mvCheckIn take turns. The lock's computer name says who may check in, and the
 * read-only attribute of the local copy is set to match it.
 */
#include "standins/host/VaultStore.h"

#include "framework/ComError.h"
#include "sdk/Kov.h"
#include "standins/common/TextFile.h"
#include "util/Path.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace host
{
namespace
{
void gvSetReadOnly(const std::wstring& path, bool readOnly)
{
    // The result is not looked at, so mvFetch may call this before there is a local copy.
    // FILE_ATTRIBUTE_NORMAL replaces the attributes as a whole, and does not just take the
    // read-only one away.
    SetFileAttributesW(goSystemPath(path).c_str(), readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
}

template <class Item>
Item* gpFind(std::map<long, Item>& items, long id)
{
    const auto found = items.find(id);
    return found == items.end() ? nullptr : &found->second;
}

template <class Item>
Item& goExisting(Item* item)
{
    if (!item)
        gvRaise(E_KOV_INVALID_ID);
    return *item;
}

// Files and folders draw their ids from one counter, so the path of a folder finds an id here but
// no file, and the answer is null just as for an unknown path.
template <class Item>
Item* gpFind(std::map<long, Item>& items, const auto& idsByPath, const std::wstring& path)
{
    const auto found = idsByPath.find(path);
    return found == idsByPath.end() ? nullptr : gpFind(items, found->second);
}
} // namespace

// With three versions, 1 gives the element at index 0, and both 3 and 0 give the one at index 2.
// Before the first check-in the latest number is 1 as well, so 0 and 1 both give the working
// version and 2 is refused.
const Version& StoredFile::moGetVersion(long number) const
{
    if (number < 0 || number > miLatestVersion())
        gvRaise(E_INVALIDARG);
    return moVersions.empty() ? moWorking : moVersions[(number == 0 ? moVersions.size() : number) - 1];
}

VaultStore::VaultStore(const std::wstring& root) : moRoot(goWithoutTrailingBackslashes(goCanonicalPath(root)))
{
    wchar_t computer[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD length = std::size(computer);
    gvCheckWin32(GetComputerNameW(computer, &length) && gbCreateFolders(moRoot));
    moComputer = computer;

    // The root is entered by hand, with id 1, because moCreateFolder climbs from parent to parent
    // until it meets a known folder. Without this entry it would find none.
    moIDsByPath[moRoot] = ++miLastID;
    moFolders.emplace(miLastID, StoredFolder{miLastID, moRoot});
}

std::wstring VaultStore::moFullPath(const std::wstring& path) const
{
    // A path is absolute if it starts with two backslashes or has a colon as its second character.
    // Any other, such as Parts\Bolt.qvnprt, is joined to the root.
    const bool absolute = path.starts_with(LR"(\\)") || path.find(L':') == 1;
    return goWithoutTrailingBackslashes(goCanonicalPath(absolute ? path : goJoinPath(moRoot, path)));
}

StoredFile& VaultStore::moPutFile(const std::wstring& path, std::string_view content)
{
    const KeyedText text(content);
    Version version;
    version.moContent = content;
    version.moRevision = text.moFirst(L"revision");
    version.moState = text.moFirst(L"state", L"Under Editing");
    version.moConfigurations = text.moAll(L"configuration");
    for (const std::wstring& line : text.moAll(L"sheet"))
        version.moConfigurations.push_back(KeyedText::mzFields(line, 2).front());
    for (const std::wstring& line : text.moAll(L"card"))
    {
        const auto fields = KeyedText::mzFields(line, 3);
        // The line "card = Long; Number; 100-2" stores 100-2 for the configuration Long under the
        // id of Number, which is defined here if it is new. Of two lines for the same
        // configuration and variable, the later one wins.
        version.moCard[fields[0]][miDefineVariable(fields[1])] = fields[2];
    }
    for (const std::wstring& line : text.moAll(L"reference"))
    {
        // The referenced file's latest version is noted as it is now. A file that the vault does
        // not know yet is noted with version 1, so the order in which files are put in matters.
        const StoredFile* referenced = mpFindFile(line);
        version.moReferences.push_back({moFullPath(line), referenced ? referenced->miLatestVersion() : 1});
    }

    StoredFile* known = mpFindFile(path);
    // A known path gains one more version, and its lock and working version stay as they are. A
    // new one is inserted along with the folders that it lacks.
    StoredFile& file = known ? *known : moInsertFile(moFullPath(path));
    file.moVersions.push_back(std::move(version));
    return file;
}

void VaultStore::mvImportFolder(const std::wstring& source, const std::wstring& path)
{
    using namespace std::filesystem;
    moCreateFolder(path);
    // A directory_iterator gives its entries in no fixed order. The set sorts them by path, so
    // that ids and the versions noted in references come out the same at each import.
    for (const directory_entry& entry : std::set<directory_entry>(directory_iterator(source), {}))
    {
        const std::wstring target = goJoinPath(path, entry.path().filename().native());
        if (entry.is_directory())
            mvImportFolder(entry.path(), target);
        else
            moPutFile(target, goReadFile(entry.path()));
    }
}

long VaultStore::miDefineVariable(const std::wstring& name)
{
    // Names are compared with case, and new ones go to the end, so an id once given stays.
    // Defining Number, Revision and Number again gives 1, 2 and 1.
    if (std::ranges::count(moVariables, name) == 0)
        moVariables.push_back(name);
    return std::ranges::find(moVariables, name) - moVariables.begin() + 1;
}

StoredFile* VaultStore::mpFindFile(const std::wstring& path)
{
    return gpFind(moFiles, moIDsByPath, moFullPath(path));
}

StoredFolder* VaultStore::mpFindFolder(const std::wstring& path)
{
    return gpFind(moFolders, moIDsByPath, moFullPath(path));
}

StoredFile& VaultStore::moGetFile(long id)
{
    return goExisting(gpFind(moFiles, id));
}

StoredFolder& VaultStore::moGetFolder(long id)
{
    return goExisting(gpFind(moFolders, id));
}

StoredFile& VaultStore::moGetHeldFile(long id)
{
    StoredFile& file = moGetFile(id);
    if (file.moLockComputer.empty())
        gvRaise(E_KOV_FILE_NOT_LOCKED_BY_YOU);
    // A lock held elsewhere has a code of its own, apart from that for no lock at all. Computer
    // names are compared without case.
    if (!gbEqualNoCase(file.moLockComputer, moComputer))
        gvRaise(E_KOV_LOCKED_ON_OTHER_COMPUTER);
    return file;
}

StoredFolder& VaultStore::moCreateFolder(const std::wstring& path)
{
    const std::wstring full = moFullPath(path);
    if (StoredFolder* known = mpFindFolder(full))
        return *known;
    // A path outside the root would climb past it and meet no known folder, so the recursion has
    // to end here.
    if (!gbIsUnder(full, moRoot))
        gvRaise(E_KOV_FOLDER_NOT_FOUND);

    // Missing parents are made from the top down: for A\B below the root, A is made before B. Each
    // new folder needs a writable parent.
    StoredFolder& parent = moCreateFolder(goFolderOf(full));
    mvRequireWritable(parent.miID);
    // The folder on disk comes before the entries in the maps, so if it cannot be made the maps do
    // not list it.
    gvCheckWin32(gbCreateFolders(full));
    moIDsByPath[full] = ++miLastID;
    parent.moSubFolders.push_back(miLastID);
    return moFolders.emplace(miLastID, StoredFolder{miLastID, full}).first->second;
}

StoredFile& VaultStore::moAdd(const std::wstring& path)
{
    if (!gbFileExists(path))
        gvRaise(E_KOV_LOCAL_FILE_NOT_FOUND);

    StoredFile& file = moInsertFile(moFullPath(path));
    // A new file counts as checked out here from the start, so its first version can come from
    // mvCheckIn without a mvCheckOut.
    file.moLockComputer = moComputer;
    return file;
}

void VaultStore::mvFetch(const StoredFile& file, long version)
{
    if (!moGetFolder(file.miFolderID).mbReadable)
        gvRaise(E_KOV_PERMISSION_DENIED);

    // The version is picked before the local copy is touched, so a number out of range leaves that
    // copy as it was.
    const std::string& content = file.moGetVersion(version).moContent;
    // A read-only file cannot be opened for writing, so the attribute is lifted for the write.
    // Afterwards it returns unless the file is checked out on this computer.
    gvSetReadOnly(file.moPath, false);
    gvWriteFile(file.moPath, content);
    gvSetReadOnly(file.moPath, !gbEqualNoCase(file.moLockComputer, moComputer));
}

void VaultStore::mvCheckOut(StoredFile& file)
{
    if (!file.moLockComputer.empty())
        gvRaise(E_KOV_FILE_IS_LOCKED);
    mvRequireWritable(file.miFolderID);

    // A local copy that is already there is kept, whatever it holds. The latest version is fetched
    // just when there is none.
    if (!gbFileExists(file.moPath))
        mvFetch(file, 0);
    gvSetReadOnly(file.moPath, false);
    // The working version starts as a copy of the latest, so card, configurations and references
    // carry over into the next version unless they are changed meanwhile.
    file.moWorking = file.moGetVersion();
    file.moLockComputer = moComputer;
}

void VaultStore::mvCheckIn(StoredFile& file, const std::wstring& comment)
{
    // moGetHeldFile is called here for its checks: it raises if the file is not locked, or is
    // locked on another computer.
    if (!gbFileExists(moGetHeldFile(file.miID).moPath))
        gvRaise(E_KOV_LOCAL_FILE_NOT_FOUND);

    file.moWorking.moContent = goReadFile(file.moPath);
    file.moWorking.moComment = comment;
    // The exchange leaves an empty working version behind. The lock is cleared after this, so
    // whatever is raised up to here leaves the file checked out.
    file.moVersions.push_back(std::exchange(file.moWorking, {}));
    file.moLockComputer.clear();
    gvSetReadOnly(file.moPath, true);
}

void VaultStore::mvDelete(const StoredFile& file, bool localCopyToo)
{
    if (!file.moLockComputer.empty())
        gvRaise(E_KOV_FILE_IS_LOCKED);
    mvRequireWritable(file.miFolderID);

    if (localCopyToo)
        gbDeleteFile(file.moPath);
    // The file passed in is normally an element of moFiles, so that map is erased from last: its
    // path is still needed for moIDsByPath, and the id is copied to outlive it.
    const long id = file.miID;
    moGetFolder(file.miFolderID).moFiles.erase(id);
    moIDsByPath.erase(file.moPath);
    moFiles.erase(id);
}

StoredFile& VaultStore::moInsertFile(const std::wstring& path)
{
    // The path serves as the key unchanged, so callers pass it through moFullPath first. A folder
    // of the same name is in the way too, as both kinds share this map.
    if (moIDsByPath.contains(path))
        gvRaise(E_KOV_NAME_ALREADY_EXISTS);

    StoredFolder& folder = moCreateFolder(goFolderOf(path));
    mvRequireWritable(folder.miID);
    moIDsByPath[path] = ++miLastID;
    folder.moFiles.insert(miLastID);
    return moFiles.emplace(miLastID, StoredFile{miLastID, folder.miID, path}).first->second;
}

void VaultStore::mvRequireWritable(long folderId)
{
    if (!moGetFolder(folderId).mbWritable)
        gvRaise(E_KOV_PERMISSION_DENIED);
}
} // namespace host
