#include "cad/MacroFile.h"

#include "util/Path.h"
#include "util/SettingsLight.h"

MacroFile::MacroFile(std::wstring_view text)
{
    const std::string bytes = goEncode(text);
    wchar_t folder[MAX_PATH + 1];
    wchar_t path[MAX_PATH];
    gvCheckWin32(GetTempPathW(std::size(folder), folder) && GetTempFileNameW(folder, L"TFR", 0, path));

    const HRESULT written = glGuard([&] {
        moPath = path;
        gvCheckWin32(gbAppendToFile(moPath, bytes));
    });
    if (FAILED(written))
        DeleteFileW(path);
    glCheck(written);
}

MacroFile::~MacroFile()
{
    // An administrator can keep the last macro to look at.
    glGuard([this] {
        if (const std::wstring copy = goUserSettings().moStringOrEmpty(L"ScriptCopyPath"); !copy.empty())
            CopyFileW(moPath.c_str(), copy.c_str(), FALSE);
    });
    DeleteFileW(moPath.c_str());
}

HRESULT MacroFile::mlGiveMacroExtension()
{
    std::wstring macroPath = moPath.substr(0, moPath.rfind(L'.')) + L".qvb";
    if (!MoveFileExW(moPath.c_str(), macroPath.c_str(), MOVEFILE_REPLACE_EXISTING))
        return glLastError();
    moPath = std::move(macroPath);
    return S_OK;
}
