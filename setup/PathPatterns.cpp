/*
 * Supplies the insert menus, example lines and stored form of path patterns. Placeholders are
 * fixed tags, and card variables are names between percent signs. The examples replace tags in a
 * copy of the edit's text, whereas contraction writes a changed text back to the edit.
 * UsedVariables looks for the same percent references in a page's output paths and gathers the
 * names that it finds.
 */
#include "setup/PathPatterns.h"

#include "util/Date.h"
#include "util/Path.h"
#include "util/Text.h"
#include "vault/VaultAccess.h"

#include <map>

namespace
{
using namespace Placeholders;

// Sorts card variables into one sub-menu for each first letter that several neighbours share.
class VarMenuHelper
{
public:
    // Walks through runs of neighbouring names with the same first letter. Approver, Author and
    // Date give the label "App - Aut" for A and none for D, so Author is placed under "App -
    // Aut\Author" and Date directly under its own name. The names should come sorted: if a letter
    // has several runs of two or more, the last one's label serves for all its names.
    explicit VarMenuHelper(const VariableNames& names)
    {
        for (auto first = names.begin(); first != names.end();)
        {
            const wchar_t letter = mzLetterOf(*first);
            const auto end =
                std::find_if(first, names.end(), [&](const auto& name) { return mzLetterOf(name) != letter; });
            if (end - first > 1)
                moLabels[letter] = goFormat(L"%s - %s", first->substr(0, 3), (end - 1)->substr(0, 3));
            first = end;
        }
    }

    [[nodiscard]] std::wstring moGetSubMenuPath(const std::wstring& name) const
    {
        const auto label = moLabels.find(mzLetterOf(name));
        return label == moLabels.end() ? name : label->second + L'\\' + name;
    }

private:
    static wchar_t mzLetterOf(const std::wstring& name)
    {
        // An empty name gives the null character here, which std::wstring allows, so it needs no
        // check.
        wchar_t letter = name[0];
        // Upper case puts "author" and "Author" in the same run.
        CharUpperBuffW(&letter, 1);
        return letter;
    }

    std::map<wchar_t, std::wstring> moLabels;
};

std::wstring goReferenceTo(const std::wstring& variable)
{
    return L'%' + variable + L'%';
}

// Empty when the vault cannot say.
std::wstring goAskVault(KovVaultEx* vault, HRESULT (IKovVault5::*question)(BSTR*))
{
    // Checked outside the guard, so that a missing vault raises an error and does not pass for a
    // vault without an answer.
    glCheck(vault ? S_OK : E_POINTER);
    std::wstring answer;
    glGuard([&] { answer = goGet(vault, question); });
    return answer;
}

// Without a backslash at its end.
std::wstring goGetVaultRoot(KovVaultEx* vault)
{
    return goWithoutTrailingBackslashes(goAskVault(vault, &IKovVault5::mlGetRootPath));
}

std::wstring goExampleLine(const std::wstring& path)
{
    return goLocalText(123, L"Example") + L": " + path;
}
} // namespace

void gvGetCardVariableNames(KovVaultEx* vault, VariableNames& names)
{
    names.clear();
    for (CardVariable& variable :
         goListCardVariables(goCreateUtility<KovVariableList>(vault, KovUtility::VariableList)))
        names.push_back(std::move(variable.moName));
}

void gvAddPlaceholderPatterns(Blob& edit)
{
    // InstanceGuid and FilePath also have tags but are not offered in this menu.
    for (const Placeholder& placeholder : {FileName, FileExtension, Configuration, Folder, VaultPath, Revision,
                                           LatestRevision, Version, WorkflowState, Today})
    {
        const std::wstring text = goLocalText(placeholder.moMenuText);
        edit.mvAddPattern(placeholder.mpTag, false, text.c_str(), nullptr, text.c_str());
    }
}

void gvAddVariablePatterns(Blob& edit, const VariableNames& names)
{
    const VarMenuHelper helper(names);
    const std::wstring root = goLocalText({3, L"Variables"}, L"TS", L"VariableMgr") + L'\\';
    for (const std::wstring& name : names)
        edit.mvAddPattern(goReferenceTo(name).c_str(), true, name.c_str(), name.c_str(),
                          (root + helper.moGetSubMenuPath(name)).c_str());
}

std::wstring goGetOutputPathExample(Blob& edit, KovVaultEx* vault, const std::wstring& extension)
{
    const std::wstring root = goAskVault(vault, &IKovVault5::mlGetRootPath);
    // Card variables have no sample and stay as typed. With the root C:\Vault and the extension
    // .pdf, the pattern <Path>\<Filename>_%Author% is shown as C:\Vault\Part_%Author%.pdf.
    const std::pair<Placeholder, std::wstring> samples[] = {
        {Folder, root},
        {FileName, L"Part"},
        {FileExtension, L"qvnprt"},
        {Configuration, L"Default"},
        {VaultPath, root},
        {Revision, L"A1"},
        {LatestRevision, L"A1"},
        {Version, L"1"},
        {WorkflowState, L"Approved"},
        {Today, goTodayForVault(goAskVault(vault, &IKovVault5::mlGetName))},
    };

    std::wstring path = edit.moGetText();
    for (const auto& [placeholder, sample] : samples)
        giReplaceAll(path, placeholder.mpTag, sample);
    return goExampleLine(path.empty() ? path : path + extension);
}

std::wstring goGetVaultPathExample(Blob& edit, KovVaultEx* vault)
{
    std::wstring path = edit.moGetText();
    giReplaceAll(path, goVaultPathTag, goAskVault(vault, &IKovVault5::mlGetRootPath));
    return goExampleLine(path);
}

std::wstring goContractVaultPath(const std::wstring& path, const std::wstring& root)
{
    if (!gbIsUnder(path, root))
        return path;
    // The root's own trailing backslash is not counted, so the separator stays in the result: with
    // the root C:\Vault\, the path C:\Vault\Out becomes the tag followed by \Out.
    return goVaultPathTag + path.substr(goWithoutTrailingBackslashes(root).size());
}

void gvContractVaultPath(Blob& edit, KovVaultEx* vault, std::wstring& typedRoot)
{
    const std::wstring tag = goVaultPathTag;
    std::wstring text = edit.moGetText();
    // When C:\vault has become the tag and the user types 2, the text is the tag followed by 2,
    // which is not under the tag. It turns back into C:\vault2, spelled as it was typed.
    if (!typedRoot.empty() && text.starts_with(tag) && !gbIsUnder(text, tag))
        text = typedRoot + text.substr(tag.size());

    const std::wstring root = goGetVaultRoot(vault);
    // While the text is just the tag, typedRoot is left alone, so it survives further refreshes.
    // Otherwise it is set only if the text is the root in any case, and emptied if not. The test
    // for an empty root keeps an empty text from matching a vault that gave no answer.
    if (text != tag)
        typedRoot = !root.empty() && gbEqualNoCase(text, root) ? text : L"";
    // Setting the edit may report a change and lead back here, so typedRoot has to be up to date
    // by now, and the edit is set only when its text really differs.
    if (const std::wstring contracted = goContractVaultPath(text, root); contracted != edit.moGetText())
        edit.mvSetText(contracted.c_str());
}

std::wstring UsedVariables::moUpdate(const VariableNames& names, const std::wstring& primary,
                                     const std::wstring& secondary)
{
    for (const std::wstring& name : names)
    {
        const std::wstring reference = goReferenceTo(name);
        // Both percent signs are part of the search, so %Revision% does not count as a use of Rev.
        const bool used =
            primary.find(reference) != primary.npos || secondary.find(reference) != secondary.npos;
        if (used && std::ranges::find(moUsed, name) == moUsed.end())
            moUsed.push_back(name);
    }

    // Names are joined in the order in which they were first found, as in "Author,Revision".
    std::wstring list;
    for (const std::wstring& name : moUsed)
        list += list.empty() ? name : L',' + name;
    return list;
}
