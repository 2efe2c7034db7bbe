#include "vault/VaultAccess.h"

#include "framework/ScopeExit.h"
#include "util/Text.h"

namespace
{
// A failure to read the name leaves the cache unset, so the next call tries again.
const std::wstring& goGetComputerName()
{
    static const std::wstring name = [] {
        wchar_t buffer[MAX_COMPUTERNAME_LENGTH + 1];
        DWORD length = std::size(buffer);
        gvCheckWin32(GetComputerNameW(buffer, &length));
        return std::wstring(buffer, length);
    }();
    return name;
}
} // namespace

FileIdRecord VaultFile::moGetIDs() const
{
    return {goGet(mpFile, &KovFile::mlGetID), goGet(mpFolder, &KovFolder::mlGetID)};
}

std::optional<VaultFile> goFindVaultFile(IKovVault5* vault, const std::wstring& path)
{
    VaultFile found;
    if (glCheck(ComPtr(vault)->mlGetFileFromPath(goBstr(path), found.mpFolder.mpPut(), found.mpFile.mpPut())) !=
        S_OK)
        return std::nullopt;
    return found;
}

VaultFile goGetVaultFile(IKovVault5* vault, const std::wstring& path)
{
    const auto found = goFindVaultFile(vault, path);
    if (!found)
        gvRaise(E_KOV_FILE_NOT_FOUND);
    return *found;
}

ComPtr<KovCardValues> goGetCard(KovFile* file)
{
    return goTryQuery<KovCardValues>(goGet(file, &KovFile::mlGetCard, 0));
}

VersionValues::VersionValues(KovFile* file, int version, int folderId)
{
    SafeArr<BSTR> configurations;
    RevisionRecord record{};
    const ScopeExit freeRecord([&] {
        SysFreeString(record.moRevision);
        SysFreeString(record.moState);
    });

    glCheck(goGetCard(file)->mlGetVersionValues(Variant(version), folderId, moValues.moOut(),
                                                configurations.moOut(), &record));
    miVersion = record.miVersion;
    moRevision = goText(record.moRevision);
    moState = goText(record.moState);
}

std::vector<CardVariable> goListCardVariables(KovVariableList* list)
{
    std::vector<CardVariable> variables;
    gvForEach(list, &KovVariableList::mlGetFirstPosition, &KovVariableList::mlGetNextVariable,
              [&](KovVariable* variable) {
                  variables.push_back(
                      {goGet(variable, &KovVariable::mlGetID), goGet(variable, &KovVariable::mlGetName)});
              });
    return variables;
}

bool gbIsHeldHere(KovFile* file)
{
    return gbEqualNoCase(goGet(file, &KovFile::mlGetLockComputer), goGetComputerName());
}
