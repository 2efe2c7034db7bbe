// Finding the installed application, and the way to start it.
#include "cad/QVManager.h"

#include "cad/Trace.h"
#include "framework/Registrar.h"
#include "util/Path.h"
#include "util/SettingsLight.h"

namespace
{
constexpr wchar_t oProgId[] = L"Qorvapp.Application";
constexpr long iYearOfMajorZero = 1992;
constexpr wchar_t oSetupKey[] = LR"(SOFTWARE\Qorvane\Qorvane %d\Setup)";
constexpr wchar_t oLastRunKey[] = LR"(SOFTWARE\Qorvane\Qorvane %d\GeneralLast Run Qorvane)"; // sic

std::wstring goReadInstallationFolder(long year)
{
    for (const REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY})
    {
        Registry setup(HKEY_LOCAL_MACHINE, goFormat(oSetupKey, year), KEY_READ | view);
        for (const wchar_t* name : {L"Qorvane Folder", L"Qorvane Location"})
        {
            if (std::wstring folder = setup.moStringOrEmpty(name); !folder.empty())
                return folder;
        }
    }
    return {};
}

std::wstring goReadClassValue(const wchar_t* keyFormat, const CLSID& id)
{
    return Registry(HKEY_LOCAL_MACHINE, goFormat(keyFormat, goGuidText(id))).moStringOrEmpty(nullptr);
}

std::optional<DWORD> goReadPlainDword(HKEY root, const std::wstring& path, const wchar_t* name)
{
    Registry key(root, path);
    const auto value = key.moRead(name);
    DWORD number = 0;
    return value && value->miType == REG_DWORD && key.mbGetDword(name, number) ? std::optional(number)
                                                                               : std::nullopt;
}

std::optional<CadRevision> goReadFileVersion(const std::wstring& path)
{
    std::string block(GetFileVersionInfoSizeW(path.c_str(), nullptr), '\0');
    void* fixed = nullptr;
    UINT size = 0;
    if (block.empty() ||
        !GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(block.size()), block.data()) ||
        !VerQueryValueW(block.data(), L"\\", &fixed, &size) || size < sizeof(VS_FIXEDFILEINFO))
        return std::nullopt;

    const DWORD version = static_cast<const VS_FIXEDFILEINFO*>(fixed)->dwFileVersionMS;
    return CadRevision{HIWORD(version), LOWORD(version)};
}
} // namespace

bool gbNeedsRegressionMode(int package, std::optional<CadRevision> version)
{
    return package == 0 && !(version > CadRevision{21, 2});
}

HRESULT QVManager::mlFindClass(CLSID& id) noexcept
{
    return glGuard([&] {
        const std::wstring progId =
            mlQVVersion == 0 ? oProgId : goFormat(L"%s.%d", oProgId, mlQVVersion - iYearOfMajorZero);
        HRESULT code = CLSIDFromProgID(progId.c_str(), &id);
        if (FAILED(code) && mlQVVersion > 0)
        {
            code = CLSIDFromProgID(oProgId, &id);
            mlQVVersion = SUCCEEDED(code) ? 0 : mlQVVersion;
        }
        gvTrace(L"mlQVVersion : %ld && hRes : %ld", mlQVVersion, code);
        return code;
    });
}

// From the class registration it comes as it stands there: perhaps quoted, perhaps with arguments.
std::wstring QVManager::moGetAppExePath(const CLSID& id)
{
    if (const std::wstring folder = mlQVVersion == 0 ? L"" : goReadInstallationFolder(mlQVVersion);
        !folder.empty())
        return goJoinPath(folder, LR"(\QORVAPP.EXE)");

    const std::wstring progId = goReadClassValue(LR"(SOFTWARE\Classes\CLSID\%s\ProgID)", id);
    if (const size_t dot = progId.rfind(L'.'); dot != progId.npos)
        mlQVVersion = giLeadingNumber(progId.substr(dot + 1)) + iYearOfMajorZero;
    return goReadClassValue(LR"(SOFTWARE\Classes\CLSID\%s\LocalServer32)", id);
}

std::wstring QVManager::moGetDirectCommandLine(const CLSID& id)
{
    std::wstring command = moGetAppExePath(id);
    if (command.empty())
        return command;

    // Unquoted, "C:\Program Files\..." would let Windows try "C:\Program.exe" first.
    const std::wstring program = goProgramOf(command);
    if (command.starts_with(program) && program.find(L' ') != program.npos)
        command = L'"' + program + L'"' + command.substr(program.size());

    mvDecideRegressionMode(program);
    return command + (mbRegressionMode ? L" /R" : L" /B");
}

void QVManager::mvDecideRegressionMode(const std::wstring& exePath)
{
    const auto version = exePath.empty() ? std::nullopt : goReadFileVersion(exePath);
    moRevision = version.value_or(moRevision);
    mbRegressionMode = mbForcedRegression || goUserSettings().miDwordOr(L"ForceRegressionMode", 0) != 0 ||
                       gbNeedsRegressionMode(miGetProductPackage(), version);
}

int QVManager::miGetProductPackage() const
{
    if (const auto level =
            goReadPlainDword(HKEY_CURRENT_USER, goFormat(oLastRunKey, mlQVVersion), L"Highest Package"))
        return static_cast<int>(*level);

    constexpr int levels[] = {0, 1, 2, 4, 8};
    const auto office =
        goReadPlainDword(HKEY_LOCAL_MACHINE, goFormat(oSetupKey, mlQVVersion), L"Qorvane Office Installed");
    return office && *office < std::size(levels) ? levels[*office] : 0;
}
