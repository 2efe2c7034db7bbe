#include "util/Path.h"

#include "framework/Handle.h"
#include "util/Text.h"

#include <algorithm>

namespace
{
constexpr wchar_t oSeparators[] = L"\\/";
constexpr std::wstring_view oNotInNames = LR"(\/:<>*?|")"; // besides the control characters

bool gbIsBareDrive(std::wstring_view path)
{
    return path.size() == 2 && path[1] == L':';
}

// "COM" and "LPT" with these after them are devices too.
constexpr std::wstring_view oPortDigits = L"0123456789\u00B9\u00B2\u00B3";

// Where a path's own names begin: after its drive, or after the server and share of a network path.
size_t giRootLength(std::wstring_view path)
{
    if (path.size() >= 2 && path[1] == L':')
        return 2;
    if (!path.starts_with(LR"(\\)") && !path.starts_with(L"//"))
        return 0;
    const size_t share = path.find_first_of(oSeparators, 2);
    return share == path.npos ? path.size() : std::min(path.find_first_of(oSeparators, share + 1), path.size());
}

std::wstring goAsHarmlessName(std::wstring_view name)
{
    // Windows drops the dots and blanks at a name's end, so ".." would be the folder above and "a." be "a".
    std::wstring harmless(name);
    const size_t kept = harmless.find_last_not_of(L". ") + 1; // 0 when there is nothing else
    std::fill(harmless.begin() + static_cast<ptrdiff_t>(kept), harmless.end(), L'_');

    if (gbIsReservedName(harmless))
        harmless.insert(0, 1, L'_');
    return harmless;
}

bool gbIsNavigation(std::wstring_view name)
{
    return name == L"." || name == L"..";
}

// The system cuts a longer path short, and would act on another file.
bool gbFitsSystem(const std::wstring& systemPath)
{
    if (systemPath.size() < giLongestSystemPath)
        return true;
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return false;
}

bool gbExistsAs(const std::wstring& path, bool folder)
{
    const std::wstring systemPath = goSystemPath(path);
    if (!gbFitsSystem(systemPath))
        return false;
    const DWORD attributes = GetFileAttributesW(systemPath.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) == folder;
}
} // namespace

Path::Path(std::wstring_view text)
{
    if (text.starts_with(LR"(\\)"))
        moText = LR"(\\)";
    else if (text.starts_with(L'\\'))
        text.remove_prefix(1);

    for (const wchar_t character : text)
    {
        if (character != L'\\' && character != L'/')
            moText += character;
        else if (!moText.ends_with(L'\\'))
            moText += L'\\';
    }

    if (moText.ends_with(L'\\'))
        moText.pop_back();
    if (gbIsBareDrive(moText))
        moText += L'\\';
}

std::wstring goCanonicalPath(const std::wstring& path)
{
    std::wstring full(GetFullPathNameW(path.c_str(), 0, nullptr, nullptr), L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    return length > 0 && length < full.size() ? full.substr(0, length) : path;
}

std::wstring goFolderOf(std::wstring_view path)
{
    const size_t last = path.find_last_of(oSeparators);
    const std::wstring folder(path.substr(0, last == path.npos ? 0 : last));
    return gbIsBareDrive(folder) ? folder + L'\\' : folder;
}

std::wstring goFileNameOf(std::wstring_view path)
{
    return std::wstring(path.substr(path.find_last_of(oSeparators) + 1));
}

std::wstring goExtensionOf(std::wstring_view path)
{
    const std::wstring name = goFileNameOf(path);
    const size_t dot = name.rfind(L'.');
    return dot == name.npos ? std::wstring() : name.substr(dot + 1);
}

bool gbHasExtension(std::wstring_view path, std::wstring_view extension)
{
    return gbEqualNoCase(goExtensionOf(path), extension);
}

std::wstring goProgramOf(std::wstring_view commandLine)
{
    if (commandLine.starts_with(L'"'))
        return std::wstring(commandLine.substr(1, commandLine.find(L'"', 1) - 1));

    size_t end = commandLine.find(L' ');
    while (end != commandLine.npos && !gbHasExtension(commandLine.substr(0, end), L"exe"))
        end = commandLine.find(L' ', end + 1);
    return std::wstring(commandLine.substr(0, end));
}

bool gbIsReservedName(std::wstring_view name)
{
    std::wstring_view stem = name.substr(0, name.find(L'.'));
    stem = stem.substr(0, stem.find_last_not_of(L' ') + 1);

    const auto isPort = [&](std::wstring_view port) {
        return stem.size() == 4 && gbStartsWithNoCase(stem, port) && oPortDigits.find(stem[3]) != stem.npos;
    };
    constexpr std::wstring_view devices[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
    return isPort(L"COM") || isPort(L"LPT") ||
           std::ranges::any_of(devices, [&](std::wstring_view device) { return gbEqualNoCase(stem, device); });
}

std::wstring goAsPathName(std::wstring_view value)
{
    std::wstring name;
    for (const wchar_t character : value)
    {
        if (character >= L' ' && oNotInNames.find(character) == oNotInNames.npos)
            name += character;
    }
    return goAsHarmlessName(name);
}

std::wstring goWithHarmlessNames(std::wstring_view path)
{
    const size_t root = giRootLength(path);
    std::wstring result(path.substr(0, root));
    for (size_t start = root; start <= path.size();)
    {
        const size_t end = std::min(path.find_first_of(oSeparators, start), path.size());
        const std::wstring_view name = path.substr(start, end - start);
        result += name.empty() || gbIsNavigation(name) ? std::wstring(name) : goAsHarmlessName(name);
        if (end < path.size())
            result += path[end];
        start = end + 1;
    }
    return result;
}

bool gbIsDevicePath(std::wstring_view path)
{
    constexpr std::wstring_view prefixes[] = {LR"(\\.\)", LR"(\\?\)", L"//./", L"//?/", LR"(\??\)"};
    return std::ranges::any_of(prefixes, [&](std::wstring_view prefix) { return path.starts_with(prefix); });
}

std::wstring goWithoutTrailingBackslashes(std::wstring_view path)
{
    return std::wstring(path.substr(0, path.find_last_not_of(L'\\') + 1));
}

std::wstring goJoinPath(std::wstring_view folder, std::wstring_view more)
{
    if (more.starts_with(L'\\'))
        more.remove_prefix(1);
    return (goWithoutTrailingBackslashes(folder) + L'\\').append(more);
}

bool gbIsUnder(std::wstring_view path, std::wstring_view root)
{
    if (gbIsDevicePath(path) || gbIsDevicePath(root))
        return false;
    const std::wstring base = goWithoutTrailingBackslashes(root);
    return !base.empty() && gbStartsWithNoCase(path, base) &&
           (path.size() == base.size() || path[base.size()] == L'\\');
}

std::wstring goSystemPath(const std::wstring& path)
{
    constexpr size_t longestPlainFolder = MAX_PATH - 13;
    if (path.size() <= longestPlainFolder || path.starts_with(LR"(\\?\)"))
        return path;

    const std::wstring full = goCanonicalPath(path);
    return full.starts_with(LR"(\\)") ? LR"(\\?\UNC)" + full.substr(1) : LR"(\\?\)" + full;
}

bool gbFileExists(const std::wstring& path)
{
    return gbExistsAs(path, false);
}

std::optional<FileStamp> goFileStampOf(const std::wstring& path)
{
    const std::wstring file = goSystemPath(path);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!gbFitsSystem(file) || !GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return std::nullopt;

    const auto join = [](DWORD high, DWORD low) { return (static_cast<unsigned long long>(high) << 32) | low; };
    return FileStamp{join(data.nFileSizeHigh, data.nFileSizeLow),
                     join(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime)};
}

bool gbDeleteFile(const std::wstring& path)
{
    const std::wstring file = goSystemPath(path);
    if (!gbFitsSystem(file))
        return false;
    if (DeleteFileW(file.c_str()) || !gbFileExists(file))
        return true;
    return SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL) && DeleteFileW(file.c_str());
}

bool gbMoveFile(const std::wstring& from, const std::wstring& to)
{
    const std::wstring source = goSystemPath(from);
    const std::wstring target = goSystemPath(to);
    return gbFitsSystem(source) && gbFitsSystem(target) && MoveFileExW(source.c_str(), target.c_str(), 0);
}

bool gbCreateFolders(const std::wstring& folder)
{
    if (folder.empty() || !gbFitsSystem(goSystemPath(folder)))
        return false;

    // Climbs to the first folder that exists, then makes the others on the way down. A loop, for a path may
    // hold thousands of folders. Each is the given path cut short, so only its length is kept.
    std::vector<size_t> missing;
    for (size_t length = folder.size(); !gbExistsAs(folder.substr(0, length), true);)
    {
        missing.push_back(length);
        const size_t parent = goFolderOf(std::wstring_view(folder).substr(0, length)).size();
        if (parent == 0 || parent >= length)
            break;
        length = parent;
    }

    std::reverse(missing.begin(), missing.end());
    for (const size_t length : missing)
    {
        const std::wstring path = folder.substr(0, length);
        if (CreateDirectoryW(goSystemPath(path).c_str(), nullptr))
            continue;
        const DWORD error = GetLastError();
        if (!gbExistsAs(path, true))
        {
            SetLastError(error);
            return false;
        }
    }
    return true;
}

bool gbAppendToFile(const std::wstring& path, std::string_view bytes)
{
    const std::wstring systemPath = goSystemPath(path);
    if (!gbFitsSystem(systemPath))
        return false;
    const Handle file(CreateFileW(systemPath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return file && WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}
