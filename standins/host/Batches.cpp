#include "standins/host/Batches.h"

#include "standins/host/CallGate.h"
#include "util/Path.h"
#include "vault/SafeArr.h"

namespace host
{
namespace
{
template <class Interface>
class Batch : public ComObject<Interface>
{
public:
    explicit Batch(Vault& vault) : moStore(vault.moStore), mpVault(&vault) {}

protected:
    VaultStore& moStore;

private:
    ComPtr<Vault> mpVault;
};

class BatchGet final : public Batch<KovBatchGet>
{
public:
    using Batch::Batch;

    STDMETHODIMP mlAddFile(IKovVault5*, long fileId, long, VARIANT version) noexcept override
    {
        return glCall(L"Get.AddFile", {}, [&] {
            const long number = Variant(version).miAsInt();
            static_cast<void>(moStore.moGetFile(fileId).moGetVersion(number));
            mvQueue(fileId, number);
        });
    }

    STDMETHODIMP mlSetOptions(long, VARIANT_BOOL referencesAsBuilt) noexcept override
    {
        return glCall(L"Get.SetOptions", {}, [&] { mbAsBuilt = referencesAsBuilt; });
    }

    STDMETHODIMP mlRun(long, IKovGetOpCallback* callback) noexcept override
    {
        return glCall(L"Get.Run", {}, [&] {
            glCheck(callback->mlBegin(moQueue.size()));
            for (size_t index = 0; index < moQueue.size(); ++index)
            {
                const auto [id, version] = moQueue[index];
                const StoredFile& file = moStore.moGetFile(id);
                if (!goGet(callback, &IKovGetOpCallback::mlStep, index, id, goBstr(file.moPath)))
                    return E_KOV_CANCELLED_BY_USER;
                mvFetch(file, version, callback);
                mvQueueReferences(file.moGetVersion(version));
            }
            return callback->mlEnd();
        });
    }

private:
    void mvQueue(long id, long version)
    {
        if (moQueued.insert(id).second)
            moQueue.emplace_back(id, version);
    }

    void mvQueueReferences(const Version& version)
    {
        for (const Reference& reference : version.moReferences)
        {
            if (const StoredFile* file = moStore.mpFindFile(reference.moPath))
                mvQueue(file->miID, mbAsBuilt ? reference.miVersion : 0);
        }
    }

    // The failure of one file goes to the callback alone.
    void mvFetch(const StoredFile& file, long version, IKovGetOpCallback* callback)
    {
        VARIANT_BOOL overwrite = VARIANT_TRUE;
        if (!file.moLockComputer.empty())
            glCheck(callback->mlAskLockedFile(file.miID, goBstr(file.moPath), &overwrite));

        const HRESULT code = overwrite ? glGuard([&] { moStore.mvFetch(file, version); }) : S_OK;
        if (FAILED(code))
            goGet(callback, &IKovGetOpCallback::mlReportError, file.miID, goBstr(file.moPath), code, nullptr);
    }

    std::vector<std::pair<long, long>> moQueue; // file id and version
    std::set<long> moQueued;
    bool mbAsBuilt = false;
};

class BatchListing final : public Batch<KovBatchListing>
{
public:
    using Batch::Batch;

    STDMETHODIMP mlAddFile(VARIANT pathOrId, DATE, long, BSTR, long) noexcept override
    {
        return glCall(L"Listing.AddFile", {}, [&] {
            if (const StoredFile* file = moStore.mpFindFile(Variant(pathOrId).moAsText()))
                moFiles.push_back(file->miID);
        });
    }

    STDMETHODIMP mlRun(BSTR, long, SAFEARRAY** described) noexcept override
    {
        return glCall(L"Listing.Run", {}, [&] { *described = SafeArr<ListingColumnRecord>(0).mpHandOver(); });
    }

    STDMETHODIMP mlGetRows(SAFEARRAY** rows) noexcept override
    {
        return glCall(L"Listing.GetRows", {}, [&] {
            SafeArr<ListingRowRecord> records(moFiles.size());
            for (size_t index = 0; index < moFiles.size(); ++index)
            {
                const StoredFile& file = moStore.moGetFile(moFiles[index]);
                records[index].miFileID = file.miID;
                records[index].miFolderID = file.miFolderID;
                records[index].miVersion = file.miLatestVersion();
            }
            *rows = records.mpHandOver();
        });
    }

private:
    std::vector<long> moFiles;
};

class BatchAdd final : public Batch<KovUtil_BatchAdd>
{
public:
    using Batch::Batch;

    STDMETHODIMP mlAddFile(BSTR path, BSTR folderPath, long, BSTR, long) noexcept override
    {
        return glCall(L"Add.AddFile", goText(path), [&] {
            if (!gbIsUnder(goText(folderPath), moStore.moGetRoot()) ||
                goFolderOf(goText(path)) != goText(folderPath))
                gvRaise(E_KOV_FOLDER_NOT_FOUND);
            moPaths.push_back(goText(path));
        });
    }

    STDMETHODIMP mlCommit(long fileCount, SAFEARRAY** results) noexcept override
    {
        return glCall(L"Add.Commit", {}, [&] {
            if (fileCount != std::ssize(moPaths))
                gvRaise(E_INVALIDARG);

            SafeArr<AddResultRecord> records(moPaths.size());
            for (size_t index = 0; index < moPaths.size(); ++index)
            {
                AddResultRecord& record = records[index];
                record.moPath = goBstr(moPaths[index]).Detach();
                record.mlResult = glGuard([&] {
                    const StoredFile& file = moStore.moAdd(moPaths[index]);
                    record.miFileID = file.miID;
                    record.miFolderID = file.miFolderID;
                });
            }
            *results = records.mpHandOver();
        });
    }

private:
    std::vector<std::wstring> moPaths;
};

class BatchCardUpdate final : public Batch<KovBatchCardUpdate>
{
public:
    using Batch::Batch;

    STDMETHODIMP mlSetValue(long fileId, long variableId, VARIANT value, BSTR configuration,
                            long) noexcept override
    {
        return glCall(L"CardUpdate.SetValue", {}, [&] {
            if (variableId < 1 || variableId > std::ssize(moStore.moGetVariables()))
                gvRaise(E_KOV_VARIABLE_NOT_FOUND);
            moChanges.emplace_back(fileId, configuration ? configuration : goFileConfiguration, variableId,
                                   value);
        });
    }

    STDMETHODIMP mlCommit() noexcept override
    {
        return glCall(L"CardUpdate.Commit", {}, [&] {
            for (const auto& [file, configuration, variable, value] : moChanges)
                moStore.moGetHeldFile(file).moWorking.moCard[configuration][variable] = value;
        });
    }

private:
    std::vector<std::tuple<long, std::wstring, long, Variant>> moChanges;
};

class BatchReferences final : public Batch<KovBatchReferences>
{
public:
    using Batch::Batch;

    STDMETHODIMP mlAddReferences(long fileId, SAFEARRAY* referenced) noexcept override
    {
        const SafeArr<FileIdRecord> records(referenced, ArrayUse::Own);
        return glCall(L"References.Add", {}, [&] {
            for (const FileIdRecord& record : records)
            {
                if (record.miFileID == fileId)
                    gvRaise(E_KOV_CIRCULAR_XREF);
                const StoredFile& target = moStore.moGetFile(record.miFileID);
                moLinks.push_back({fileId, {target.moPath, target.miLatestVersion()}});
            }
        });
    }

    STDMETHODIMP mlBuild(long, VARIANT_BOOL* anyNew) noexcept override
    {
        return glGive(L"References.Build", anyNew, !moLinks.empty());
    }

    STDMETHODIMP mlCommit() noexcept override
    {
        return glCall(L"References.Commit", {}, [&] {
            for (const auto& [file, reference] : moLinks)
            {
                auto& references = moStore.moGetHeldFile(file).moWorking.moReferences;
                std::erase_if(references, [&](const Reference& old) { return old.moPath == reference.moPath; });
                references.push_back(reference);
            }
        });
    }

private:
    std::vector<std::pair<long, Reference>> moLinks;
};

class BatchCheckIn final : public Batch<KovBatchCheckIn>
{
public:
    using Batch::Batch;

    STDMETHODIMP mlSetComment(BSTR comment) noexcept override
    {
        return glCall(L"CheckIn.SetComment", {}, [&] { moComment = goText(comment); });
    }

    STDMETHODIMP mlAddFiles(IKovVault5*, SAFEARRAY* files) noexcept override
    {
        const SafeArr<FileIdRecord> records(files, ArrayUse::Own);
        return glCall(L"CheckIn.AddFiles", {},
                      [&] { moFiles.insert(moFiles.end(), records.begin(), records.end()); });
    }

    STDMETHODIMP mlSetOptions(long, long options, long) noexcept override
    {
        return glCall(L"CheckIn.SetOptions", goFormat(L"%X", options), [] {});
    }

    // Checks in what it can, and answers the last refusal.
    STDMETHODIMP mlRun(IKovUnlockOpCallback* callback) noexcept override
    {
        return glCall(L"CheckIn.Run", {}, [&] {
            HRESULT result = callback ? glCheck(callback->mlBegin(moFiles.size())) : S_OK;
            for (const FileIdRecord& record : moFiles)
            {
                const HRESULT code = glGuard([&] { mvCheckIn(record, callback); });
                result = FAILED(code) ? code : result;
            }
            return result;
        });
    }

private:
    void mvCheckIn(const FileIdRecord& record, IKovUnlockOpCallback* callback)
    {
        constexpr long confirmCheckIn = 1;
        StoredFile& file = moStore.moGetFile(record.miFileID);
        if (file.miFolderID != record.miFolderID)
            gvRaise(E_KOV_FOLDER_NOT_FOUND);
        if (callback && !goGet(callback, &IKovUnlockOpCallback::mlAskUnlock, confirmCheckIn, file.miID,
                               file.miFolderID, goBstr(file.moPath), nullptr))
            gvRaise(E_KOV_CANCELLED_BY_USER);
        moStore.mvCheckIn(file, moComment);
    }

    std::vector<FileIdRecord> moFiles;
    std::wstring moComment;
};
} // namespace

ComPtr<IUnknown> goMakeBatch(Vault& vault, long utility)
{
    switch (utility)
    {
    case KovUtility::Get:
        return goCreate<BatchGet>(vault);
    case KovUtility::Listing:
        return goCreate<BatchListing>(vault);
    case KovUtility::Add:
        return goCreate<BatchAdd>(vault);
    case KovUtility::CardUpdate:
        return goCreate<BatchCardUpdate>(vault);
    case KovUtility::References:
        return goCreate<BatchReferences>(vault);
    case KovUtility::CheckIn:
        return goCreate<BatchCheckIn>(vault);
    default:
        gvRaise(E_INVALIDARG);
    }
}
} // namespace host
