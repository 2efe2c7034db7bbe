// What a vault knows and the rules that it keeps, over a real folder that is its local view.
#pragma once

#include "framework/Variant.h"
#include "util/Text.h"

#include <map>
#include <set>
#include <vector>

namespace host
{
// Values by configuration and variable id.
using Card = std::map<std::wstring, std::map<long, Variant>>;

struct Reference
{
    std::wstring moPath;
    long miVersion; // as built

    bool operator==(const Reference&) const = default;
};

struct Version
{
    std::string moContent;
    std::wstring moRevision;
    std::wstring moState;
    std::wstring moComment;
    std::vector<std::wstring> moConfigurations;
    Card moCard;
    std::vector<Reference> moReferences;
};

struct StoredFile
{
    long miID;
    long miFolderID;
    std::wstring moPath;
    std::vector<Version> moVersions = {}; // none until the first check-in
    Version moWorking = {};               // what the next check-in makes a version of
    std::wstring moLockComputer = {};     // empty unless checked out

    [[nodiscard]] long miLatestVersion() const { return std::max<long>(1, moVersions.size()); }

    // 0 means the latest.
    [[nodiscard]] const Version& moGetVersion(long number = 0) const;
};

struct StoredFolder
{
    long miID;
    std::wstring moPath;
    std::set<long> moFiles = {};
    std::vector<long> moSubFolders = {};
    bool mbReadable = true;
    bool mbWritable = true;
};

// Paths are absolute, or relative to the root. Whatever a vault would refuse is raised with the host's code.
class VaultStore
{
public:
    explicit VaultStore(const std::wstring& root);

    [[nodiscard]] const std::wstring& moGetRoot() const { return moRoot; }
    [[nodiscard]] std::wstring moFullPath(const std::wstring& path) const;

    // Checks in a version, leaving no local copy. The content's own lines give the version's data:
    //     configuration = Long        card = Long; Number; 100-2        reference = Parts\Bolt.qvnprt
    //     revision = B                state = Released
    StoredFile& moPutFile(const std::wstring& path, std::string_view content);
    void mvImportFolder(const std::wstring& source, const std::wstring& path = {});
    long miDefineVariable(const std::wstring& name);

    [[nodiscard]] StoredFile* mpFindFile(const std::wstring& path);
    [[nodiscard]] StoredFolder* mpFindFolder(const std::wstring& path);
    [[nodiscard]] StoredFile& moGetFile(long id);
    [[nodiscard]] StoredFolder& moGetFolder(long id);
    [[nodiscard]] const std::map<long, StoredFile>& moGetFiles() const { return moFiles; }

    // A variable's id is its place in the list, from 1.
    [[nodiscard]] const std::vector<std::wstring>& moGetVariables() const { return moVariables; }

    StoredFolder& moCreateFolder(const std::wstring& path);
    StoredFile& moAdd(const std::wstring& path);
    void mvFetch(const StoredFile& file, long version);
    void mvCheckOut(StoredFile& file);
    void mvCheckIn(StoredFile& file, const std::wstring& comment);
    void mvDelete(const StoredFile& file, bool localCopyToo);

    // The file, provided that it is checked out on this computer.
    [[nodiscard]] StoredFile& moGetHeldFile(long id);

    std::wstring moName = L"Workshop";

private:
    StoredFile& moInsertFile(const std::wstring& path);
    void mvRequireWritable(long folderId);

    std::wstring moRoot;
    std::wstring moComputer;
    long miLastID = 0;
    std::map<long, StoredFile> moFiles;
    std::map<long, StoredFolder> moFolders;
    std::map<std::wstring, long, LessNoCase> moIDsByPath;
    std::vector<std::wstring> moVariables;
};
} // namespace host
