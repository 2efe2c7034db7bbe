#include "print/FileTree.h"

#include "print/CFilesDlg.h"
#include "util/FileExtensions.h"
#include "util/Path.h"
#include "util/Text.h"

#include <algorithm>
#include <cwctype>
#include <unordered_set>
#include <vector>

namespace
{
constexpr wchar_t oUnsupported[] = L"Unsupported File Format";

// Known to the add-in, but no source of a conversion or a printout.
constexpr std::wstring_view oNotSources[] = {Extension::ThemeFile, Extension::OldPart, Extension::Vrml};

std::wstring goLowerCase(std::wstring text)
{
    std::ranges::transform(text, text.begin(), [](wchar_t character) { return std::towlower(character); });
    return text;
}

long giNumber(const std::wstring& text)
{
    return giLeadingNumber(text);
}
} // namespace

bool gbIsPrintableFile(const std::wstring& name, TaskType type)
{
    if (type != TaskType::Convert && type != TaskType::Print)
        return true;

    // A name without a dot is taken whole.
    const size_t dot = name.rfind(L'.');
    const std::wstring extension = dot == name.npos ? name : name.substr(dot + 1);
    const auto same = [&](std::wstring_view known) { return gbEqualNoCase(extension, known); };
    return std::ranges::any_of(Extension::All, same) && std::ranges::none_of(oNotSources, same);
}

std::wstring goGetColumnValue(const ListingRowRecord& row, const std::map<long, size_t>& columns,
                              KovColType type)
{
    const auto column = columns.find(type);
    if (column == columns.end() || !row.mpValues)
        return {};
    const SafeArr<BSTR> values(reinterpret_cast<SAFEARRAY*>(row.mpValues), ArrayUse::Borrow);
    return column->second < static_cast<size_t>(values.miCount()) ? goText(values[column->second]) : L"";
}

void FileTree::mvBuild(const SafeArr<ListingColumnRecord>& columns, const SafeArr<ListingRowRecord>& rows,
                       const Selection& selection)
{
    std::map<long, size_t> positions;
    for (size_t index = 0; index < static_cast<size_t>(columns.miCount()); ++index)
        positions.emplace(columns[index].miType, index);

    // Every file that was ever shown keeps the state that the user gave it, whichever versions are listed.
    moShown.splice(moShown.end(), moAll);
    for (const auto& [key, file] : std::exchange(moIndex, {}))
        moPrevious[key] = file;
    moTop.clear();

    std::vector<Link> links;
    for (const ListingRowRecord& row : rows)
    {
        constexpr short used = ListingRow::Listed | ListingRow::InVault;
        if ((row.miFlags & used) != used)
            continue;

        const std::wstring configuration = goGetColumnValue(row, positions, KovCol_Configuration);
        const long parent = giNumber(goGetColumnValue(row, positions, KovCol_ParentFileID));
        if (parent != 0)
            links.push_back({row.miFileID, configuration, parent,
                             goGetColumnValue(row, positions, KovCol_ParentFileConfiguration)});
        if (mpFindFile(row.miFileID, configuration))
            continue;

        const RefPtr<FileInfo> file = mpMakeFile(row, positions, configuration, selection);
        if (parent == 0)
            moTop.AddTail(file);
        moAll.AddTail(file);
        moIndex.emplace(mzKey(file->miFileID, configuration), file);
    }
    for (const Link& link : links)
        mvLink(link);
}

FileInfo* FileTree::mpFindFile(long id, const std::wstring& configuration) const
{
    const auto found = moIndex.find(mzKey(id, configuration));
    return found == moIndex.end() ? nullptr : found->second;
}

int FileTree::miCountChecked() const
{
    return static_cast<int>(std::ranges::count_if(moAll, [](const auto& file) { return file->mbChecked; }));
}

RefPtr<FileInfo> FileTree::mpMakeFile(const ListingRowRecord& row, const std::map<long, size_t>& columns,
                                      const std::wstring& configuration, const Selection& selection) const
{
    RefPtr<FileInfo> file = new FileInfo;
    file->miFileID = row.miFileID;
    file->miFolderID = row.miFolderID;
    file->miVersion = row.miVersion;
    file->miListingFlags = giNumber(goGetColumnValue(row, columns, KovCol_KovListRetFileFlag));
    file->moName = goGetColumnValue(row, columns, KovCol_Name);
    file->moConfiguration = configuration;
    file->miAttachedVersion = giNumber(goGetColumnValue(row, columns, KovCol_AttachedVersion));

    // A path shorter than the name has no folder to give.
    const std::wstring path = goGetColumnValue(row, columns, KovCol_Path);
    if (path.size() > 1)
        file->moFolderPath = goWithoutTrailingBackslashes(
            path.substr(0, path.size() - std::min(path.size(), file->moName.size())));

    const bool drawing = file->miListingFlags & ListedFile::Drawing;
    const int autoSelect = selection.miAutoSelect;
    if (!gbIsPrintableFile(file->moName, TaskType::Print))
    {
        file->miState = FileInfo::Unsupported;
        file->moErrorText = oUnsupported;
        file->mbChecked = false;
    }
    else if (const auto shown = moPrevious.find(mzKey(file->miFileID, configuration));
             shown != moPrevious.end())
        file->mbChecked = shown->second->mbChecked;
    else
        file->mbChecked = selection.moFileIDs.contains(file->miFileID) ||
                          selection.moFolderIDs.contains(file->miFolderID) ||
                          (drawing ? autoSelect == AutoSelect::Drawings || autoSelect == AutoSelect::Everything
                                   : autoSelect == AutoSelect::Models || autoSelect == AutoSelect::Everything);
    return file;
}

// A link that is known already, or that would close a circle, adds nothing.
void FileTree::mvLink(const Link& link) const
{
    FileInfo* child = mpFindFile(link.miChild, link.moChildConfiguration);
    FileInfo* parent = mpFindFile(link.miParent, link.moParentConfiguration);
    if (!child || !parent || mzReaches(*child, *parent))
        return;

    FileList& below = child->miListingFlags & ListedFile::Drawing ? parent->moDrawings : parent->moReferences;
    if (std::ranges::none_of(below, [&](const auto& known) { return known == child; }))
        below.AddTail(RefPtr<FileInfo>(child));
}

std::pair<long, std::wstring> FileTree::mzKey(long id, const std::wstring& configuration)
{
    return {id, goLowerCase(configuration)};
}

// A file that several others share is looked below once, so that shared sub-assemblies cost no more than
// their number.
bool FileTree::mzReaches(const FileInfo& from, const FileInfo& to)
{
    std::unordered_set<const FileInfo*> seen{&from};
    std::vector<const FileInfo*> waiting{&from};
    while (!waiting.empty())
    {
        const FileInfo* file = waiting.back();
        waiting.pop_back();
        if (file == &to)
            return true;
        for (const FileList* below : {&file->moReferences, &file->moDrawings})
        {
            for (const RefPtr<FileInfo>& next : *below)
            {
                if (seen.insert(next.mpGet()).second)
                    waiting.push_back(next.mpGet());
            }
        }
    }
    return false;
}
