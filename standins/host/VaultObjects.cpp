#include "standins/host/VaultObjects.h"

#include "standins/common/TextFile.h"
#include "util/Path.h"
#include "vault/SafeArr.h"

#include <numeric>

namespace host
{
namespace
{
SAFEARRAY* gpConfigurationsOf(const Version& version)
{
    SafeArr<BSTR> names(version.moConfigurations.size() + 1);
    names[0] = goBstr(goFileConfiguration).Detach();
    std::ranges::transform(version.moConfigurations, names.begin() + 1,
                           [](const std::wstring& name) { return goBstr(name).Detach(); });
    return names.mpHandOver();
}

HRESULT glAnswerCardValue(const Card& card, const std::wstring& configuration, long variable, VARIANT* value)
{
    const auto values = card.find(configuration.empty() ? goFileConfiguration : configuration);
    if (values == card.end() || !values->second.contains(variable))
        return S_FALSE;
    return glAnswer(value, values->second.at(variable));
}

class Variable final : public ComObject<KovVariable>
{
public:
    Variable(long id, std::wstring name) : miID(id), moName(std::move(name)) {}

    STDMETHODIMP mlGetID(long* id) noexcept override { return glGive(L"Variable.GetID", id, miID); }
    STDMETHODIMP mlGetName(BSTR* name) noexcept override { return glGive(L"Variable.GetName", name, moName); }

private:
    long miID;
    std::wstring moName;
};

class VariableValue final : public ComObject<KovVariableValue>
{
public:
    VariableValue(long id, Card card) : miID(id), moCard(std::move(card)) {}

    STDMETHODIMP mlGetVariableID(long* id) noexcept override
    {
        return glGive(L"Value.GetVariableID", id, miID);
    }

    STDMETHODIMP mlGetValue(BSTR configuration, VARIANT* value) noexcept override
    {
        return glCall(L"Value.GetValue", goText(configuration),
                      [&] { return glAnswerCardValue(moCard, goText(configuration), miID, value); });
    }

private:
    long miID;
    Card moCard;
};

class File final : public ComObject<KovFile, KovLocalCopy, KovCardValues>
{
public:
    File(Vault& vault, long id) : mpVault(&vault), miID(id) {}

    STDMETHODIMP mlGetID(long* id) noexcept override { return glGive(L"File.GetID", id, miID); }

    STDMETHODIMP mlGetLocalPath(long folderId, BSTR* path) noexcept override
    {
        return glCall(L"File.GetLocalPath", {}, [&] { return glAnswer(path, moIn(folderId).moPath); });
    }

    STDMETHODIMP mlGetLatestVersion(long* version) noexcept override
    {
        return glCall(L"File.GetLatestVersion", {},
                      [&] { return glAnswer(version, moFile().miLatestVersion()); });
    }

    STDMETHODIMP mlGetLatestRevision(BSTR* revision) noexcept override
    {
        return glCall(L"File.GetLatestRevision", {},
                      [&] { return glAnswer(revision, moFile().moGetVersion().moRevision); });
    }

    STDMETHODIMP mlGetConfigurations(long version, SAFEARRAY** names) noexcept override
    {
        return glCall(L"File.GetConfigurations", {},
                      [&] { *names = gpConfigurationsOf(moFile().moGetVersion(version)); });
    }

    STDMETHODIMP mlGetCard(long, IUnknown** card) noexcept override
    {
        return glGive(L"File.GetCard", card, mpInner());
    }

    STDMETHODIMP mlIsCheckedOut(VARIANT_BOOL* checkedOut) noexcept override
    {
        return glCall(L"File.IsCheckedOut", {},
                      [&] { return glAnswer(checkedOut, !moFile().moLockComputer.empty()); });
    }

    STDMETHODIMP mlGetLockComputer(BSTR* computer) noexcept override
    {
        return glCall(L"File.GetLockComputer", {}, [&] { return glAnswer(computer, moFile().moLockComputer); });
    }

    STDMETHODIMP mlCheckOut(long folderId, long, long) noexcept override
    {
        return glCall(L"File.CheckOut", {}, [&] { mpVault->moStore.mvCheckOut(moIn(folderId)); });
    }

    STDMETHODIMP mlGetLocalState(VARIANT version, VARIANT_BOOL* current, long* localVersion) noexcept override
    {
        return glCall(L"File.GetLocalState", {}, [&] {
            const StoredFile& file = moFile();
            const Version& wanted = file.moGetVersion(Variant(version).miAsInt());
            *current = giVariantBool(gbFileExists(file.moPath) && goReadFile(file.moPath) == wanted.moContent);
            *localVersion = *current ? file.miLatestVersion() : -1;
        });
    }

    STDMETHODIMP mlFetchLocalCopy(long, long, VARIANT version, long, BSTR) noexcept override
    {
        return glCall(L"File.FetchLocalCopy", {},
                      [&] { mpVault->moStore.mvFetch(moFile(), Variant(version).miAsInt()); });
    }

    STDMETHODIMP mlGetVersionValues(VARIANT version, long folderId, SAFEARRAY** values,
                                    SAFEARRAY** configurations, RevisionRecord* revision) noexcept override
    {
        return glCall(L"Card.GetVersionValues", {}, [&] {
            const long number = std::max(Variant(version).miAsInt(), 0);
            const Version& data = moIn(folderId).moGetVersion(number);

            SafeArr<VARIANT> variables(mpVault->moStore.moGetVariables().size());
            long id = 0;
            for (VARIANT& variable : variables)
                variable = Variant(goCreate<VariableValue>(++id, data.moCard)->mpInner()).moDetach();

            *values = variables.mpHandOver();
            *configurations = gpConfigurationsOf(data);
            *revision = {0, number > 0 ? number : moFile().miLatestVersion(), goBstr(data.moRevision).Detach(),
                         goBstr(data.moState).Detach()};
        });
    }

    STDMETHODIMP mlGetValue(BSTR variable, BSTR configuration, long folderId, VARIANT* value,
                            VARIANT_BOOL* found) noexcept override
    {
        return glCall(L"Card.GetValue", goText(variable), [&] {
            const auto& names = mpVault->moStore.moGetVariables();
            const long id = std::ranges::find(names, goText(variable)) - names.begin() + 1;
            const Card& card = moIn(folderId).moGetVersion().moCard;
            return glAnswer(found, glCheck(glAnswerCardValue(card, goText(configuration), id, value)) == S_OK);
        });
    }

private:
    StoredFile& moFile() const { return mpVault->moStore.moGetFile(miID); }

    StoredFile& moIn(long folderId) const
    {
        if (moFile().miFolderID != folderId)
            gvRaise(E_KOV_FOLDER_NOT_FOUND);
        return moFile();
    }

    ComPtr<Vault> mpVault;
    long miID;
};

class Folder final : public ComObject<KovFolder>
{
public:
    Folder(Vault& vault, long id) : mpVault(&vault), miID(id) {}

    STDMETHODIMP mlGetID(long* id) noexcept override { return glGive(L"Folder.GetID", id, miID); }

    STDMETHODIMP mlGetLocalPath(BSTR* path) noexcept override
    {
        return glGive(L"Folder.GetLocalPath", path, moFolder().moPath);
    }

    STDMETHODIMP mlGetFirstFilePosition(KovPosition** position) noexcept override
    {
        const std::set<long>& files = moFolder().moFiles;
        return glGive(L"Folder.GetFirstFilePosition", position,
                      goCreate<Position>(std::vector(files.begin(), files.end())));
    }

    STDMETHODIMP mlGetNextFile(KovPosition* position, KovFile** file) noexcept override
    {
        return glCall(L"Folder.GetNextFile", {},
                      [&] { return glAnswer(file, goMakeFile(*mpVault, Position::mzAdvance(position))); });
    }

    STDMETHODIMP mlGetFirstSubFolderPosition(KovPosition** position) noexcept override
    {
        return glGive(L"Folder.GetFirstSubFolderPosition", position,
                      goCreate<Position>(moFolder().moSubFolders));
    }

    STDMETHODIMP mlGetNextSubFolder(KovPosition* position, KovFolder** folder) noexcept override
    {
        return glCall(L"Folder.GetNextSubFolder", {},
                      [&] { return glAnswer(folder, goMakeFolder(*mpVault, Position::mzAdvance(position))); });
    }

    STDMETHODIMP mlDeleteFile(long, long fileId, VARIANT_BOOL localCopyToo) noexcept override
    {
        return glCall(L"Folder.DeleteFile", {}, [&] {
            if (!moFolder().moFiles.contains(fileId))
                gvRaise(E_KOV_FILE_NOT_FOUND);
            mpVault->moStore.mvDelete(mpVault->moStore.moGetFile(fileId), localCopyToo);
        });
    }

    STDMETHODIMP mlCreateFolderPath(BSTR relativePath, long) noexcept override
    {
        return glCall(L"Folder.CreateFolderPath", goText(relativePath), [&] {
            mpVault->moStore.moCreateFolder(goJoinPath(moFolder().moPath, goText(relativePath)));
        });
    }

    STDMETHODIMP mlHasAccess(long, long, VARIANT_BOOL* granted) noexcept override
    {
        return glGive(L"Folder.HasAccess", granted, moFolder().mbReadable);
    }

private:
    StoredFolder& moFolder() const { return mpVault->moStore.moGetFolder(miID); }

    ComPtr<Vault> mpVault;
    long miID;
};

class PathList final : public ComObject<KovPathList>
{
public:
    explicit PathList(std::vector<std::wstring> paths) : moPaths(std::move(paths)) {}

    STDMETHODIMP mlGetFirstPosition(KovPosition** position) noexcept override
    {
        return glGive(L"Paths.GetFirstPosition", position, Position::mzCounting(0, moPaths.size()));
    }

    STDMETHODIMP mlGetNextPath(KovPosition* position, BSTR* path) noexcept override
    {
        return glCall(L"Paths.GetNext", {},
                      [&] { return glAnswer(path, moPaths.at(Position::mzAdvance(position))); });
    }

private:
    std::vector<std::wstring> moPaths;
};

class VariableList final : public ComObject<KovVariableList>
{
public:
    explicit VariableList(Vault& vault) : mpVault(&vault) {}

    STDMETHODIMP mlGetFirstPosition(KovPosition** position) noexcept override
    {
        return mpVault->mlGetFirstPosition(position);
    }

    STDMETHODIMP mlGetNextVariable(KovPosition* position, KovVariable** variable) noexcept override
    {
        return mpVault->mlGetNextVariable(position, variable);
    }

private:
    ComPtr<Vault> mpVault;
};
} // namespace

ComPtr<KovPosition> Position::mzCounting(long first, size_t count)
{
    std::vector<long> ids(count);
    std::iota(ids.begin(), ids.end(), first);
    return goCreate<Position>(std::move(ids));
}

long Position::mzAdvance(KovPosition* position)
{
    auto* own = dynamic_cast<Position*>(position);
    if (!own || own->miNext == own->moIDs.size())
        gvRaise(E_KOV_END_OF_LIST);
    return own->moIDs[own->miNext++];
}

STDMETHODIMP Position::mlIsEnd() noexcept
{
    return glCall(L"Position.IsEnd", {}, [&] { return miNext == moIDs.size() ? S_OK : S_FALSE; });
}

ComPtr<KovFile> goMakeFile(Vault& vault, long id)
{
    return goCreate<File>(vault, id);
}

ComPtr<KovFolder> goMakeFolder(Vault& vault, long id)
{
    return goCreate<Folder>(vault, id);
}

ComPtr<KovVariable> goMakeVariable(long id, std::wstring name)
{
    return goCreate<Variable>(id, std::move(name));
}

ComPtr<KovPathList> goMakePathList(std::vector<std::wstring> paths)
{
    return goCreate<PathList>(std::move(paths));
}

ComPtr<KovVariableList> goMakeVariableList(Vault& vault)
{
    return goCreate<VariableList>(vault);
}
} // namespace host
