// File paths as text, of any length, and the few things the add-in asks of the disk.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// A path with single backslashes and none at its end.
class Path
{
public:
    explicit Path(std::wstring_view text);

    [[nodiscard]] const std::wstring& moGet() const { return moText; }

private:
    std::wstring moText;
};

// Absolute, with backslashes, and with "." and ".." resolved as the file system would. Empty stays empty.
[[nodiscard]] std::wstring goCanonicalPath(const std::wstring& path);

// The path less its last component. Only a drive's root keeps its backslash.
[[nodiscard]] std::wstring goFolderOf(std::wstring_view path);
[[nodiscard]] std::wstring goFileNameOf(std::wstring_view path);

// What follows the last dot of the last component; empty without a dot.
[[nodiscard]] std::wstring goExtensionOf(std::wstring_view path);
[[nodiscard]] bool gbHasExtension(std::wstring_view path, std::wstring_view extension);

// The executable with which a command line begins, quoted or not.
[[nodiscard]] std::wstring goProgramOf(std::wstring_view commandLine);

// A name that Windows takes for a device, with any extension and with blanks before it, in any case.
[[nodiscard]] bool gbIsReservedName(std::wstring_view name);

// A value made fit to stand in a path as a name or part of one: it names no other folder, drive or device.
// The convert template's AsPathName follows the same rule, and the two must agree.
[[nodiscard]] std::wstring goAsPathName(std::wstring_view value);

// Values that are harmless one by one may spell a device or end in a dot when joined, so every folder and
// file name of a filled path is made harmless as a value is; the root, "." and ".." stay. The convert
// template's AsHarmlessPath follows the same rule.
[[nodiscard]] std::wstring goWithHarmlessNames(std::wstring_view path);

// A path in the system's own namespaces, \\.\ or \\?\: it may be a device, and lies in no vault.
[[nodiscard]] bool gbIsDevicePath(std::wstring_view path);

[[nodiscard]] std::wstring goWithoutTrailingBackslashes(std::wstring_view path);
[[nodiscard]] std::wstring goJoinPath(std::wstring_view folder, std::wstring_view more);

// True for the root itself and for all below it, ignoring case; never for a device path. Both paths must be
// canonical.
[[nodiscard]] bool gbIsUnder(std::wstring_view path, std::wstring_view root);

// What the system's own form of a path can hold, its prefix and the closing null counted.
constexpr size_t giLongestSystemPath = 32767;

// The form that Windows accepts beyond MAX_PATH.
[[nodiscard]] std::wstring goSystemPath(const std::wstring& path);

// Each of these refuses a path longer than the system can use, with ERROR_FILENAME_EXCED_RANGE.
[[nodiscard]] bool gbFileExists(const std::wstring& path);

// What changes whenever a file is written.
struct FileStamp
{
    unsigned long long miSize = 0;
    unsigned long long miLastWrite = 0;

    bool operator==(const FileStamp&) const = default;
};

// Nothing when there is no such file.
[[nodiscard]] std::optional<FileStamp> goFileStampOf(const std::wstring& path);

// Deletes a read-only file too. True when the file is gone or never was there.
bool gbDeleteFile(const std::wstring& path);

// Moves a file to a name that no file has. False when it could not; then GetLastError tells why.
bool gbMoveFile(const std::wstring& from, const std::wstring& to);

// Makes the folder and its missing parents. True when the folder exists afterwards; else GetLastError tells
// why.
bool gbCreateFolders(const std::wstring& folder);

// Makes the file when it is missing. Others may read it meanwhile, but not write.
bool gbAppendToFile(const std::wstring& path, std::string_view bytes);
