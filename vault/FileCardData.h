// The task variable FileCardData: which card variables of an output are filled, and from where.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Stored in tasks: the numbers never change.
enum class SourceKind : int
{
    FileName = 1,
    FolderPath = 2,
    Configuration = 3,
    Revision = 4,
    Version = 5,
    WorkflowState = 6,
    DateAndTime = 7,
    FreeText = 8,
    LatestRevision = 9,
    SourceVariable = 100,
};

// One line as it is stored: "destination;kind;text".
struct FileCardLine
{
    std::wstring moDestination;
    SourceKind meKind;
    std::wstring moText; // the free text, or the name of the source file's variable
};

// One line with its names resolved against the vault.
struct FileCardEntry
{
    long miDestinationID;
    long miSourceID;
    SourceKind meKind;
    std::wstring moText;
};

// False when the line would be read back as another line, or as more than one.
[[nodiscard]] bool gbReadsBackAsItself(const FileCardLine& line);

[[nodiscard]] std::wstring goJoinFileCardData(const std::vector<FileCardLine>& lines);

// Takes any text: empty lines are skipped, and a missing field is empty or 0.
[[nodiscard]] std::vector<FileCardLine> goSplitFileCardData(std::wstring_view data);
