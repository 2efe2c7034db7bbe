#include "standins/host/Vault.h"

#include "framework/ScopeExit.h"
#include "framework/Window.h"
#include "standins/host/Batches.h"
#include "standins/host/VaultObjects.h"
#include "util/Path.h"
#include "vault/ErrorText.h"

#include <commdlg.h>
#include <shlobj.h>

namespace host
{
namespace
{
std::vector<std::wstring> goAskForFolder(HWND parent, const std::wstring& title, const std::wstring& root)
{
    BROWSEINFOW dialog{};
    dialog.hwndOwner = parent;
    dialog.lpszTitle = title.c_str();
    dialog.pidlRoot = ILCreateFromPathW(root.c_str());
    ITEMIDLIST* chosen = SHBrowseForFolderW(&dialog);
    const ScopeExit freeLists([&] {
        ILFree(chosen);
        ILFree(const_cast<ITEMIDLIST*>(dialog.pidlRoot));
    });

    wchar_t path[MAX_PATH];
    if (!chosen || !SHGetPathFromIDListW(chosen, path))
        return {};
    return {path};
}

std::vector<std::wstring> goAskForFiles(HWND parent, const std::wstring& title, const std::wstring& root,
                                        std::wstring filter)
{
    std::ranges::replace(filter, L'|', L'\0');
    std::wstring names(32768, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = parent;
    dialog.lpstrTitle = title.c_str();
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrInitialDir = root.c_str();
    dialog.lpstrFile = names.data();
    dialog.nMaxFile = static_cast<DWORD>(names.size());
    dialog.Flags = OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameW(&dialog))
        return {};

    // One file comes as its path; several come as their folder and their names.
    std::vector<std::wstring> paths = goSplit(names, L'\0');
    if (paths.size() > 1)
    {
        for (size_t index = 1; index < paths.size(); ++index)
            paths[index] = goJoinPath(paths.front(), paths[index]);
        paths.erase(paths.begin());
    }
    return paths;
}
} // namespace

Vault::Vault(const std::wstring& root) : moStore(root) {}

Selection Vault::moSelect(const std::wstring& path, long version, std::wstring configuration)
{
    if (const StoredFolder* folder = moStore.mpFindFolder(path))
        return {SelectionKind::Folder, folder->miID, 0, folder->moPath};

    const StoredFile* file = moStore.mpFindFile(path);
    if (!file)
        gvRaise(E_KOV_FILE_NOT_FOUND);
    return {SelectionKind::File, file->miID, file->miFolderID, file->moPath, version, std::move(configuration)};
}

STDMETHODIMP Vault::mlGetName(BSTR* name) noexcept
{
    return glGive(L"Vault.GetName", name, moStore.moName);
}

STDMETHODIMP Vault::mlGetRootPath(BSTR* path) noexcept
{
    return glGive(L"Vault.GetRootPath", path, moStore.moGetRoot());
}

STDMETHODIMP Vault::mlGetRootFolder(KovFolder** folder) noexcept
{
    return glCall(L"Vault.GetRootFolder", {},
                  [&] { return glAnswer(folder, goMakeFolder(*this, moStore.mpFindFolder({})->miID)); });
}

STDMETHODIMP Vault::mlGetFileFromPath(BSTR path, KovFolder** folder, KovFile** file) noexcept
{
    return glCall(L"Vault.GetFileFromPath", goText(path), [&] {
        const StoredFile* found = moStore.mpFindFile(goText(path));
        if (!found)
            return S_FALSE;
        if (!moStore.moGetFolder(found->miFolderID).mbReadable)
            return E_KOV_PERMISSION_DENIED;
        if (folder)
            glCheck(glAnswer(folder, goMakeFolder(*this, found->miFolderID)));
        return glAnswer(file, goMakeFile(*this, found->miID));
    });
}

STDMETHODIMP Vault::mlGetFolderFromPath(BSTR path, KovFolder** folder) noexcept
{
    return glCall(L"Vault.GetFolderFromPath", goText(path), [&] {
        const StoredFolder* found = moStore.mpFindFolder(goText(path));
        return found ? glAnswer(folder, goMakeFolder(*this, found->miID)) : S_FALSE;
    });
}

STDMETHODIMP Vault::mlGetErrorText(long code, BSTR* name, BSTR* description) noexcept
{
    return glCall(L"Vault.GetErrorText", {}, [&] {
        if (HRESULT_FACILITY(code) != FACILITY_ITF)
            gvRaise(E_INVALIDARG);
        *name = goBstr(goFormat(L"Vault error %X", HRESULT_CODE(code))).Detach();
        *description = gvGetErrorText(code).Detach();
    });
}

STDMETHODIMP Vault::mlCreateUtility(long id, IUnknown** utility) noexcept
{
    return glCall(L"Vault.CreateUtility", std::to_wstring(id), [&] {
        return glAnswer(utility,
                        id == KovUtility::VariableList ? goMakeVariableList(*this) : goMakeBatch(*this, id));
    });
}

STDMETHODIMP Vault::mlChooseFolder(long parentWindow, BSTR title, KovFolder** folder) noexcept
{
    return glCall(L"Vault.ChooseFolder", goText(title), [&] {
        const auto paths =
            moPickFolder ? moPickFolder(ghWindowFromLong(parentWindow), goText(title))
                         : goAskForFolder(ghWindowFromLong(parentWindow), goText(title), moStore.moGetRoot());
        if (paths.empty())
            return S_FALSE;
        const StoredFolder* found = moStore.mpFindFolder(paths.front());
        return found ? glAnswer(folder, goMakeFolder(*this, found->miID)) : E_KOV_FOLDER_NOT_FOUND;
    });
}

STDMETHODIMP Vault::mlBrowseFiles(long parentWindow, long, BSTR filter, BSTR, BSTR, BSTR, BSTR caption,
                                  KovPathList** paths) noexcept
{
    return glCall(L"Vault.BrowseFiles", goText(filter), [&] {
        auto picked = moPickFiles ? moPickFiles(ghWindowFromLong(parentWindow), goText(caption))
                                  : goAskForFiles(ghWindowFromLong(parentWindow), goText(caption),
                                                  moStore.moGetRoot(), goText(filter));
        for (std::wstring& path : picked)
            path = moStore.moFullPath(path);
        return picked.empty() ? S_FALSE : glAnswer(paths, goMakePathList(std::move(picked)));
    });
}

STDMETHODIMP Vault::mlGetFirstPosition(KovPosition** position) noexcept
{
    return glCall(L"Variables.GetFirstPosition", {},
                  [&] { return glAnswer(position, Position::mzCounting(1, moStore.moGetVariables().size())); });
}

STDMETHODIMP Vault::mlGetNextVariable(KovPosition* position, KovVariable** variable) noexcept
{
    return glCall(L"Variables.GetNext", {}, [&] {
        const long id = Position::mzAdvance(position);
        return glAnswer(variable, goMakeVariable(id, moStore.moGetVariables().at(id - 1)));
    });
}

IUnknown* Vault::mpFindInterface(REFIID iid) noexcept
{
    if (iid == __uuidof(KovVariableList) && !mbListsVariablesItself)
        return nullptr;
    return ComObject::mpFindInterface(iid == IID_IKovVault5 ? IID_KovVaultEx : iid);
}
} // namespace host
