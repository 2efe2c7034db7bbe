// The host's calls that take several steps, each as one function. Failures are raised.
#pragma once

#include "framework/ComCall.h"
#include "sdk/Kov.h"
#include "vault/SafeArr.h"

#include <optional>
#include <vector>

struct VaultFile
{
    ComPtr<KovFolder> mpFolder;
    ComPtr<KovFile> mpFile;

    [[nodiscard]] FileIdRecord moGetIDs() const;
};

// Nothing when the vault answers that it has no such file.
[[nodiscard]] std::optional<VaultFile> goFindVaultFile(IKovVault5* vault, const std::wstring& path);

// For a file that must be there.
[[nodiscard]] VaultFile goGetVaultFile(IKovVault5* vault, const std::wstring& path);

[[nodiscard]] ComPtr<KovCardValues> goGetCard(KovFile* file);

// What a card holds for one version of its file.
struct VersionValues
{
    VersionValues(KovFile* file, int version, int folderId);

    SafeArr<VARIANT> moValues;
    int miVersion = 0;
    std::wstring moRevision;
    std::wstring moState;
};

struct CardVariable
{
    long miID;
    std::wstring moName;
};

// In the vault's order.
[[nodiscard]] std::vector<CardVariable> goListCardVariables(KovVariableList* list);

// Whether this computer is the one that holds a checked-out file.
[[nodiscard]] bool gbIsHeldHere(KovFile* file);

template <class Utility>
[[nodiscard]] ComPtr<Utility> goCreateUtility(KovVaultEx* vault, long id)
{
    return goRequire<Utility>(goGet(vault, &KovVaultEx::mlCreateUtility, id));
}

// Walks one of the host's lists from its first position to its end.
template <class List, class Element, class Visit>
void gvForEach(std::type_identity_t<List>* list, HRESULT (List::*first)(KovPosition**),
               HRESULT (List::*next)(KovPosition*, Element*), Visit visit)
{
    const ComPtr<KovPosition> position = goGet(list, first);
    while (glCheck(position->mlIsEnd()) == S_FALSE)
        visit(goGet(list, next, position));
}
