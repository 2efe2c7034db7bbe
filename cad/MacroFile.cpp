#include "cad/MacroFile.h"

#include "framework/Handle.h"
#include "framework/ScopeExit.h"
#include "util/Path.h"
#include "util/SettingsLight.h"

#include <vector>

namespace
{
constexpr int iNamesToTry = 16;
constexpr wchar_t oPrefix[] = L"TFR";
} // namespace

MacroFile::MacroFile(std::wstring_view text)
{
    const std::string bytes = goEncode(text);
    wchar_t folder[MAX_PATH + 1];
    gvCheckWin32(GetTempPathW(std::size(folder), folder) != 0);

    // A macro file left by a run that never ended keeps its name; the names tried stay held until one is free,
    // or the system would give the same one again.
    std::vector<std::wstring> tried;
    const ScopeExit freeTried([&] {
        for (const std::wstring& name : tried)
            DeleteFileW(name.c_str());
    });
    for (int attempt = 0; attempt < iNamesToTry && !mbClaimName(folder); ++attempt)
        tried.push_back(std::exchange(moReservation, {}));
    if (moPath.empty())
        gvRaise(HRESULT_FROM_WIN32(ERROR_FILE_EXISTS));

    if (!gbAppendToFile(moPath, bytes))
    {
        const HRESULT failure = glLastError();
        DeleteFileW(moPath.c_str());
        DeleteFileW(moReservation.c_str());
        gvRaise(failure);
    }
}

MacroFile::~MacroFile()
{
    // An administrator can keep the last macro to look at.
    glGuard([this] {
        if (const std::wstring copy = goUserSettings().moStringOrEmpty(L"ScriptCopyPath"); !copy.empty())
            CopyFileW(moPath.c_str(), copy.c_str(), FALSE);
    });
    DeleteFileW(moPath.c_str());
    DeleteFileW(moReservation.c_str());
}

// False when a file of the macro's name is there already; the reservation is then left to the caller.
bool MacroFile::mbClaimName(const std::wstring& folder)
{
    wchar_t reserved[MAX_PATH];
    gvCheckWin32(GetTempFileNameW(folder.c_str(), oPrefix, 0, reserved) != 0);
    moReservation = reserved;

    std::wstring path = moReservation.substr(0, moReservation.rfind(L'.')) + L".qvb";
    const Handle created(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!created)
    {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_EXISTS)
            return false;
        DeleteFileW(moReservation.c_str());
        gvRaise(HRESULT_FROM_WIN32(error));
    }
    moPath = std::move(path);
    return true;
}
