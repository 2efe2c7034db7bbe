// The files that a conversion needs besides its source: a 3D PDF theme, or a DWG/DXF map file.
#include "addin/Run.h"

#include "util/FileExtensions.h"
#include "util/OutputFormat.h"
#include "util/Path.h"
#include "vault/TaskValues.h"

namespace
{
constexpr wchar_t oNoThemePermission[] = L"No Permission to access 3dPDF Theme Path";
constexpr wchar_t oNoMapPermission[] = L"No Permission to access map file";
constexpr wchar_t oNoMapFile[] = L"Can't get map file ";

// A setting that cannot be read, or is absent though required, means that the task is broken.
Variant goReadSetting(IKovTaskInstance* instance, const wchar_t* name, bool required)
{
    std::optional<Variant> value;
    if (FAILED(glGuard([&] { value = goFindTaskValue(instance, name); })) || (required && !value))
        gvRaise(E_UNEXPECTED);
    return value.value_or(Variant());
}

void gvEnsureLocalCopy(IKovVault5* vault, const std::wstring& path, long parentWindow)
{
    const Variant latest = 0;
    const auto copy = goQuery<KovLocalCopy>(goGetVaultFile(vault, path).mpFile);
    VARIANT_BOOL current = VARIANT_FALSE;
    long localVersion = 0;
    glCheck(copy->mlGetLocalState(latest, &current, &localVersion));
    if (!current)
        glCheck(copy->mlFetchLocalCopy(parentWindow, 0, latest, 0, goBstr({})));
}
} // namespace

void CQVTaskAddIn::mvPrepareSideFiles(Run& run, const KovManager::File& file)
{
    const Variant stored = goReadSetting(run.mpInstance, TaskVariable::FileFormat, true);
    const std::wstring name =
        stored.vt == VT_BSTR ? stored.moAsText() : goGetFormatName(static_cast<OutputFormat>(stored.miAsInt()));
    const auto is = [&](OutputFormat format) { return gbEqualNoCase(name, goGetFormatName(format)); };

    if (is(OutputFormat::Pdf3D))
        mvCheckTheme(run, file);
    else if ((is(OutputFormat::Dxf) || is(OutputFormat::Dwg)) && gbHasExtension(file.moPath, Extension::Part))
        mvPrepareMapFile(run);
}

void CQVTaskAddIn::mvCheckTheme(Run& run, const KovManager::File& file)
{
    const bool assembly = gbHasExtension(file.moPath, Extension::Assembly);
    if (!assembly && !gbHasExtension(file.moPath, Extension::Part))
        return;

    const wchar_t* setting = assembly ? TaskVariable::Asm3DPDFThemePath : TaskVariable::Part3DPDFThemePath;
    std::wstring path = goReadSetting(run.mpInstance, setting, true).moAsText();
    if (!path.empty() && !moVault.mbCanAccessFile(path))
        mvFailForPermission(run, oNoThemePermission, path);
}

void CQVTaskAddIn::mvPrepareMapFile(Run& run)
{
    std::wstring path = goReadSetting(run.mpInstance, TaskVariable::MapFilePath, false).moAsText();
    if (path.empty())
        return;

    // The access test also puts the vault's root into the path.
    const bool inVault = path.find(goVaultPathTag) != path.npos;
    if (!(inVault ? moVault.mbCanAccessFile(path) : gbFileExists(path)))
        mvFailForPermission(run, oNoMapPermission, path);
    if (!inVault)
        return;

    const HRESULT fetched =
        glGuard([&] { gvEnsureLocalCopy(run.mpVault, path, run.moCommand.miParentWindow); });
    if (FAILED(fetched))
        run.mvFail(fetched, oNoMapFile);
}

void CQVTaskAddIn::mvFailForPermission(Run& run, const wchar_t* message, const std::wstring& path)
{
    glGuard([&] { moMacros.mvAppendToErrorLog(goFormat(L"%s '%s' ", message, path)); });
    run.mvFail(E_KOV_PERMISSION_DENIED, message);
}
