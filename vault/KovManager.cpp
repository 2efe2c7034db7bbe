// The manager's state, and the questions asked about paths and outputs.
#include "vault/KovManager.h"

#include "util/FileExtensions.h"
#include "util/Path.h"
#include "vault/TaskValues.h"

namespace
{
bool gbIsPresent(const KovManager::File& output, bool includeKept, bool includeOutsideRoot)
{
    return !output.mbPrinted && !output.mbOverwritten && (includeKept || !output.mbKeep) &&
           (includeOutsideRoot || output.mbUnderVaultRoot) && !gbIsDevicePath(output.moCanonicalPath) &&
           gbFileExists(output.moPath);
}
} // namespace

HRESULT KovManager::mlInit(KovVaultEx* vault, TaskType type, bool replaceOutput) noexcept
{
    moSourcesAside.mvBringBack();
    mpCurrentSource = nullptr;
    moOutputs.clear();
    moOutputIndexes.clear();
    moSourcePaths.clear();
    moUnpreparedOutputs.clear();
    moSharedOutputs.clear();
    moOutputsOnSources.clear();
    moKeptFilesBefore.clear();
    mpVault = vault;
    meTaskType = type;
    mbReplaceOutput = replaceOutput;

    return glGuard([&] {
        _bstr_t root;
        glCheck(mpVault->mlGetRootPath(root.GetAddress()));
        moVaultRoot = goWithoutTrailingBackslashes(goCanonicalPath(goText(root)));
    });
}

HRESULT KovManager::miReadTaskType(IKovTaskInstance* instance, TaskType& type) noexcept
{
    return glGuard([&] { type = geGetTaskType(instance); });
}

bool KovManager::mbIsCadFile(std::wstring_view path)
{
    return gbHasExtension(path, Extension::Part) || gbHasExtension(path, Extension::Assembly) ||
           gbHasExtension(path, Extension::Drawing);
}

bool KovManager::mbIsSupportedExtension(std::wstring_view path, TaskType type)
{
    return (type != TaskType::Convert && type != TaskType::Print) || gbIsSourceFileType(path);
}

bool KovManager::mbCanAccessFile(std::wstring& path) const
{
    constexpr long readRight = 1;
    giReplaceAll(path, goVaultPathTag, moVaultRoot);

    VaultFile found;
    const HRESULT code = mpVault->mlGetFileFromPath(goBstr(path), found.mpFolder.mpPut(), found.mpFile.mpPut());
    if (FAILED(code) || !found.mpFolder || !found.mpFile)
        return code != E_KOV_PERMISSION_DENIED;
    return goGet(found.mpFolder, &KovFolder::mlHasAccess, readRight, goGet(found.mpFile, &KovFile::mlGetID));
}

bool KovManager::mbIsUnderRoot(const std::wstring& canonicalPath) const
{
    return gbIsUnder(canonicalPath, moVaultRoot);
}

unsigned KovManager::miCountOutputsPresent(bool includeKept, bool includeOutsideRoot) const
{
    return std::ranges::count_if(
        moOutputs, [&](const File& output) { return gbIsPresent(output, includeKept, includeOutsideRoot); });
}

bool KovManager::mbAnyKeptFileExists() const
{
    return std::ranges::any_of(moOutputs,
                               [](const File& output) { return output.mbKeep && gbFileExists(output.moPath); });
}

HRESULT KovManager::mlCollectOutputIDs(std::vector<StatusFileRecord>& list, bool includeKept) const noexcept
{
    return glGuard([&] {
        for (const File& output : moOutputs)
        {
            if (!gbIsPresent(output, includeKept, false))
                continue;
            if (const auto found = goFindVaultFile(mpVault, output.moCanonicalPath))
            {
                const FileIdRecord ids = found->moGetIDs();
                const long version = goGet(found->mpFile, &KovFile::mlGetLatestVersion);
                list.push_back({ids.miFileID, SelectionKind::File, ids.miFolderID, version});
            }
        }
    });
}
