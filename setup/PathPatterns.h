// The patterns from which paths are made: their placeholders and card variables, and examples of them.
#pragma once

#include "sdk/Kov.h"
#include "sdk/Smudgepad.h"
#include "util/Constants.h"
#include "util/LocalText.h"

#include <vector>

struct Placeholder
{
    const wchar_t* mpTag;
    TextId moMenuText;
};

namespace Placeholders
{
constexpr Placeholder FileName{L"<Filename>", {23, L"Source File Name"}};
constexpr Placeholder FileExtension{L"<Extension>", {24, L"Source File Extension"}};
constexpr Placeholder Configuration{L"<Configuration>", {25, L"Configuration Name"}};
constexpr Placeholder Folder{L"<Path>", {26, L"Source Folder Path"}};
constexpr Placeholder VaultPath{goVaultPathTag, {27, L"Vault Root Folder Path"}};
constexpr Placeholder Revision{L"<Revision>", {130, L"Source File Revision"}};
constexpr Placeholder LatestRevision{L"<LatestRevision>", {195, L"Source File Latest Revision"}};
constexpr Placeholder Version{L"<Version>", {131, L"Source File Version"}};
constexpr Placeholder WorkflowState{L"<WorkflowState>", {132, L"Source File Workflow State"}};
constexpr Placeholder Today{L"<Today>", {133, L"Todays Date"}};
constexpr Placeholder InstanceGuid{L"<TaskInstanceGuid>", {88, L"Task Instance GUID"}};
constexpr Placeholder FilePath{L"<Filepath>", {160, L"Source File Path"}};
} // namespace Placeholders

using VariableNames = std::vector<std::wstring>;

// In the vault's order.
void gvGetCardVariableNames(KovVaultEx* vault, VariableNames& names);

// The two halves of an output path's insert menu.
void gvAddPlaceholderPatterns(Blob& edit);
void gvAddVariablePatterns(Blob& edit, const VariableNames& names);

// The line under an edit. The extension follows a pattern that is not empty.
[[nodiscard]] std::wstring goGetOutputPathExample(Blob& edit, KovVaultEx* vault, const std::wstring& extension);
[[nodiscard]] std::wstring goGetVaultPathExample(Blob& edit, KovVaultEx* vault);

// The path with a leading vault root turned into its placeholder, so that the task works on every computer.
// Only the root folder itself is turned, never a folder beside it whose name begins with the root's (Vault2).
[[nodiscard]] std::wstring goContractVaultPath(const std::wstring& path, const std::wstring& root);

// Contracts the edit's text. A root that ends it may be the beginning of a longer name that is still being
// typed, as Vault2 is: the root as typed is kept in typedRoot while the text is its placeholder, and is put
// back as soon as the text goes on with anything but a backslash.
void gvContractVaultPath(Blob& edit, KovVaultEx* vault, std::wstring& typedRoot);

// The card variables that a page's output paths have referred to. One that was used once stays listed.
class UsedVariables
{
public:
    // Gives the value of the task variable.
    [[nodiscard]] std::wstring moUpdate(const VariableNames& names, const std::wstring& primary,
                                        const std::wstring& secondary);

private:
    VariableNames moUsed;
};
