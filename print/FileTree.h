// The files of a print prompt's tree, made from one listing of the vault, and which of them are checked.
#pragma once

#include "print/FileInfo.h"
#include "util/Constants.h"
#include "util/LocalText.h"
#include "vault/SafeArr.h"

#include <map>
#include <set>

// Whether a task of that type can do anything with the file.
[[nodiscard]] bool gbIsPrintableFile(const std::wstring& name, TaskType type);

// The value of a listing row in the column of that type; empty for a column that the listing lacks.
[[nodiscard]] std::wstring goGetColumnValue(const ListingRowRecord& row, const std::map<long, size_t>& columns,
                                            KovColType type);

class FileTree
{
public:
    // The title of the prompt's tab that shows the tree.
    static constexpr TextId moTitle{16, L"Files"};

    struct Selection
    {
        std::set<long> moFileIDs;
        std::set<long> moFolderIDs;
        int miAutoSelect = 1; // AutoSelect
    };

    // Replaces the tree. A file and configuration that an earlier tree showed keeps its check state.
    void mvBuild(const SafeArr<ListingColumnRecord>& columns, const SafeArr<ListingRowRecord>& rows,
                 const Selection& selection);

    [[nodiscard]] const FileList& moFiles() const { return moAll; }
    [[nodiscard]] const FileList& moRoots() const { return moTop; }

    // Configurations are compared as the vault compares them, ignoring case.
    [[nodiscard]] FileInfo* mpFindFile(long id, const std::wstring& configuration) const;

    [[nodiscard]] int miCountChecked() const;

private:
    struct Link
    {
        long miChild;
        std::wstring moChildConfiguration;
        long miParent;
        std::wstring moParentConfiguration;
    };

    using Index = std::map<std::pair<long, std::wstring>, FileInfo*>;

    RefPtr<FileInfo> mpMakeFile(const ListingRowRecord& row, const std::map<long, size_t>& columns,
                                const std::wstring& configuration, const Selection& selection) const;
    void mvLink(const Link& link) const;

    [[nodiscard]] static std::pair<long, std::wstring> mzKey(long id, const std::wstring& configuration);
    [[nodiscard]] static bool mzReaches(const FileInfo& from, const FileInfo& to);

    FileList moAll; // in the order in which the listing first names them
    FileList moTop;
    Index moIndex;
    FileList moShown; // by earlier builds
    Index moPrevious; // of those, the last of each file and configuration
};
