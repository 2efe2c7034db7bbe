#include "lists/FileDetailsRow.h"

#include "lists/SystemImages.h"
#include "util/Path.h"

namespace
{
using enum DetailsColumn::Kind;
} // namespace

void FileDetailsRow::mvGetText(int column, wchar_t* buffer, int capacity) const
{
    mzCopyText(moGetText(column), buffer, capacity);
}

// The printer and the output file have an icon only when there is one.
int FileDetailsRow::miGetImage(int column) const
{
    if (column < 0 || column >= std::ssize(moColumns))
        return -1;

    switch (moColumns[column].meKind)
    {
    case Name:
        return miGetShellIconIndex(column);
    case OutputFile:
        return moGetText(column).empty() ? -1 : miGetShellIconIndex(column);
    case Printer:
        return moGetText(column).empty() ? -1 : moImages.miPrinter;
    case Folder:
        return moImages.miVaultFolder;
    default:
        return -1;
    }
}

std::wstring FileDetailsRow::moGetText(int column) const
{
    if (column < 0 || column >= std::ssize(moColumns))
        return {};

    switch (moColumns[column].meKind)
    {
    case Name:
        return goFileNameOf(moFile.moPath);
    case Configuration:
        return moFile.moConfiguration;
    case Version:
        return goFormat(moFile.miResolvedVersion == -1 ? L"%d/-" : L"%d/%d", moFile.miVersionInHand(),
                        moFile.miResolvedVersion);
    case Folder:
        return goFolderOf(moFile.moPath);
    default:
        return moFile.moExtra;
    }
}

int FileDetailsRow::miGetShellIconIndex(int column) const
{
    return giSystemImageOfFile(goFileNameOf(moGetText(column)));
}
