// The vault as an add-in sees it.
#pragma once

#include "framework/ComObject.h"
#include "sdk/Kov.h"
#include "standins/host/Command.h"
#include "standins/host/VaultStore.h"

#include <functional>

namespace host
{
class Vault final : public ComObject<KovVaultEx, KovVariableList>
{
public:
    // What the user picks in a browser; nothing for Cancel.
    using Picker = std::function<std::vector<std::wstring>(HWND parent, const std::wstring& title)>;

    explicit Vault(const std::wstring& root);

    [[nodiscard]] IUnknown* mpUnknown() { return mpInner(); }

    // The entry by which the host names a file or folder in a command.
    [[nodiscard]] Selection moSelect(const std::wstring& path, long version = 0,
                                     std::wstring configuration = {});

    // KovVaultEx
    STDMETHODIMP mlGetName(BSTR* name) noexcept override;
    STDMETHODIMP mlGetRootPath(BSTR* path) noexcept override;
    STDMETHODIMP mlGetRootFolder(KovFolder** folder) noexcept override;
    STDMETHODIMP mlGetFileFromPath(BSTR path, KovFolder** folder, KovFile** file) noexcept override;
    STDMETHODIMP mlGetFolderFromPath(BSTR path, KovFolder** folder) noexcept override;
    STDMETHODIMP mlGetErrorText(long code, BSTR* name, BSTR* description) noexcept override;
    STDMETHODIMP mlCreateUtility(long id, IUnknown** utility) noexcept override;
    STDMETHODIMP mlChooseFolder(long parentWindow, BSTR title, KovFolder** folder) noexcept override;
    STDMETHODIMP mlBrowseFiles(long parentWindow, long options, BSTR filter, BSTR extension, BSTR fileName,
                               BSTR folder, BSTR caption, KovPathList** paths) noexcept override;

    // KovVariableList
    STDMETHODIMP mlGetFirstPosition(KovPosition** position) noexcept override;
    STDMETHODIMP mlGetNextVariable(KovPosition* position, KovVariable** variable) noexcept override;

    VaultStore moStore;

    // Each stands in for the user; without one, the system's own dialog is shown.
    Picker moPickFolder;
    Picker moPickFiles;

    // A vault of an older kind lists its card variables only through its utility.
    bool mbListsVariablesItself = true;

private:
    IUnknown* mpFindInterface(REFIID iid) noexcept override;
};
} // namespace host
