// One file and configuration of the print prompt's tree, with the files below it.
#pragma once

#include "util/Lst.h"
#include "util/RefObj.h"

#include <string>

struct FileInfo;
using FileList = Lst<RefPtr<FileInfo>>;

struct FileInfo final : RefObj
{
    // A state of a row
    static constexpr int Printable = 0;
    static constexpr int Unsupported = 2;

    long miFileID = 0;
    long miFolderID = 0;
    std::wstring moName;
    std::wstring moConfiguration;
    std::wstring moFolderPath; // without a backslash at its end
    long miAttachedVersion = 0;
    long miVersion = 0;
    bool mbChecked = true;
    int miState = Printable;
    std::wstring moErrorText;
    int miListingFlags = 0; // ListedFile
    FileList moReferences;
    FileList moDrawings;
};
