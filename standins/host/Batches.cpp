#include "standins/host/Batches.h"

#include "standins/host/CallGate.h"
#include "util/Path.h"
#include "vault/SafeArr.h"

#include <deque>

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
            glCheck(goAskAddIn([&] { return callback->mlBegin(moQueue.size()); }));
            for (size_t index = 0; index < moQueue.size(); ++index)
            {
                const auto [id, version] = moQueue[index];
                const StoredFile& file = moStore.moGetFile(id);
                if (!goAskAddIn([&] {
                        return goGet(callback, &IKovGetOpCallback::mlStep, index, id, goBstr(file.moPath));
                    }))
                    return E_KOV_CANCELLED_BY_USER;
                mvFetch(file, version, callback);
                mvQueueReferences(file.moGetVersion(version));
            }
            return goAskAddIn([&] { return callback->mlEnd(); });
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
            glCheck(goAskAddIn(
                [&] { return callback->mlAskLockedFile(file.miID, goBstr(file.moPath), &overwrite); }));

        const HRESULT code = overwrite ? glGuard([&] { moStore.mvFetch(file, version); }) : S_OK;
        if (FAILED(code))
            goAskAddIn([&] {
                goGet(callback, &IKovGetOpCallback::mlReportError, file.miID, goBstr(file.moPath), code,
                      nullptr);
            });
    }

    std::vector<std::pair<long, long>> moQueue; // file id and version
    std::set<long> moQueued;
    bool mbAsBuilt = false;
};

// Lists the files that were added, and as the options ask, each configuration, the references in the
// version that was referred to or in the latest, and the drawings of every listed file. A file is gone
// through once; a file that several refer to, or that refers back, is listed again below each.
class BatchListing final : public Batch<KovBatchListing>
{
    // Owns one row's values.
    struct ValueArray
    {
        explicit ValueArray(SAFEARRAY* array) : mpArray(array) {}
        ValueArray(const ValueArray&) = delete;
        ValueArray& operator=(const ValueArray&) = delete;
        ~ValueArray() { SafeArrayDestroy(mpArray); }
        operator SAFEARRAY*() const { return mpArray; }
        SAFEARRAY* mpArray;
    };

public:
    using Batch::Batch;

    STDMETHODIMP mlAddFile(VARIANT pathOrId, DATE, long, BSTR, long) noexcept override
    {
        return glCall(L"Listing.AddFile", {}, [&] {
            if (const StoredFile* file = moStore.mpFindFile(Variant(pathOrId).moAsText()))
                moAdded.push_back(file->miID);
        });
    }

    STDMETHODIMP mlAddFolder(VARIANT id, long, long) noexcept override
    {
        return glCall(L"Listing.AddFolder", {}, [&] {
            const StoredFolder& folder = moStore.moGetFolder(Variant(id).miAsInt());
            moAdded.insert(moAdded.end(), folder.moFiles.begin(), folder.moFiles.end());
        });
    }

    STDMETHODIMP mlRun(BSTR columns, long options, SAFEARRAY** described) noexcept override
    {
        return glCall(L"Listing.Run", goFormat(L"%d", options), [&] {
            moColumns.clear();
            for (const std::wstring& name : goSplit(goText(columns), L'\n'))
                moColumns.push_back(mzColumnType(name));
            miOptions = options;
            moRows.clear();
            moGoneThrough.clear();
            mvFindDrawings();
            for (const long id : moAdded)
                mvList(moStore.moGetFile(id), 0, 0, {}, false);

            SafeArr<ListingColumnRecord> records(moColumns.size());
            for (size_t index = 0; index < moColumns.size(); ++index)
                records[index].miType = moColumns[index];
            *described = records.mpHandOver();
        });
    }

    STDMETHODIMP mlGetRows(SAFEARRAY** rows) noexcept override
    {
        return glCall(L"Listing.GetRows", {}, [&] {
            SafeArr<ListingRowRecord> records(moRows.size());
            for (size_t index = 0; index < moRows.size(); ++index)
            {
                const Row& row = moRows[index];
                records[index].miFileID = row.miFileID;
                records[index].miFolderID = row.miFolderID;
                records[index].miVersion = row.miVersion;
                records[index].miFlags = row.miFlags;
                SafeArr<BSTR> values(moColumns.size());
                for (size_t column = 0; column < moColumns.size(); ++column)
                    values[column] =
                        goBstr(row.moValues.contains(moColumns[column]) ? row.moValues.at(moColumns[column])
                                                                        : L"")
                            .Detach();
                moValueArrays.emplace_back(values.mpHandOver());
                records[index].mpValues =
                    reinterpret_cast<LONG64>(static_cast<SAFEARRAY*>(moValueArrays.back()));
            }
            *rows = records.mpHandOver();
        });
    }

private:
    struct Row
    {
        long miFileID;
        long miFolderID;
        long miVersion;
        short miFlags;
        std::map<long, std::wstring> moValues; // by column type
    };

    static long mzColumnType(const std::wstring& name)
    {
        const std::pair<const wchar_t*, KovColType> names[] = {
            {L"#KovCol_Name", KovCol_Name},
            {L"#KovCol_Path", KovCol_Path},
            {L"#KovCol_Configuration", KovCol_Configuration},
            {L"#KovCol_ParentFileID", KovCol_ParentFileID},
            {L"#KovCol_ParentFileConfiguration", KovCol_ParentFileConfiguration},
            {L"#KovCol_KovListRetFileFlag", KovCol_KovListRetFileFlag},
            {L"#KovCol_AttachedVersion", KovCol_AttachedVersion},
        };
        for (const auto& [known, type] : names)
        {
            if (name == known)
                return type;
        }
        gvRaise(E_INVALIDARG);
    }

    // Version 0 is the latest.
    void mvList(const StoredFile& file, long version, long parent,
                const std::vector<std::wstring>& parentConfigurations, bool drawing)
    {
        const Version& listed = file.moGetVersion(version);
        const long attached = version == 0 ? file.miLatestVersion() : version;
        std::vector<std::wstring> configurations = listed.moConfigurations;
        if (!(miOptions & ListingOption::Configurations) || configurations.empty())
            configurations = {L""};

        const int flags = (drawing || gbHasExtension(file.moPath, L"qvndrw") ? ListedFile::Drawing : 0) |
                          (attached < file.miLatestVersion() ? ListedFile::Outdated : 0) |
                          (file.moLockComputer.empty() ? 0 : ListedFile::CheckedOut);
        for (const std::wstring& parentConfiguration :
             parent ? parentConfigurations : std::vector<std::wstring>{L""})
        {
            for (const std::wstring& configuration : configurations)
                moRows.push_back({file.miID,
                                  file.miFolderID,
                                  file.miLatestVersion(),
                                  ListingRow::Listed | ListingRow::InVault,
                                  {{KovCol_Name, goFileNameOf(file.moPath)},
                                   {KovCol_Path, file.moPath},
                                   {KovCol_Configuration, configuration},
                                   {KovCol_ParentFileID, std::to_wstring(parent)},
                                   {KovCol_ParentFileConfiguration, parentConfiguration},
                                   {KovCol_KovListRetFileFlag, std::to_wstring(flags)},
                                   {KovCol_AttachedVersion, std::to_wstring(attached)}}});
        }
        if (!moGoneThrough.insert(file.miID).second)
            return;

        for (const Reference& reference :
             miOptions& ListingOption::References ? listed.moReferences : oNoReferences)
        {
            if (const StoredFile* target = moStore.mpFindFile(reference.moPath))
                mvList(*target, miOptions & ListingOption::AsBuilt ? reference.miVersion : 0, file.miID,
                       configurations, false);
            else
                moRows.push_back(
                    {0, 0, 0, ListingRow::Listed, {{KovCol_Name, goFileNameOf(reference.moPath)}}});
        }
        if (const auto drawings = moDrawingsOf.find(file.moPath); drawings != moDrawingsOf.end())
        {
            for (const long shown : drawings->second)
                mvList(moStore.moGetFile(shown), 0, file.miID, configurations, true);
        }
    }

    // The drawings that the latest version of each drawing refers to.
    void mvFindDrawings()
    {
        moDrawingsOf.clear();
        for (const auto& [id, file] : miOptions& ListingOption::Drawings ? moStore.moGetFiles() : oNoFiles)
        {
            if (!gbHasExtension(file.moPath, L"qvndrw"))
                continue;
            for (const Reference& reference : file.moGetVersion().moReferences)
                moDrawingsOf[reference.moPath].push_back(id);
        }
    }

    static inline const std::map<long, StoredFile> oNoFiles;
    static inline const std::vector<Reference> oNoReferences;

    std::vector<long> moAdded;
    std::vector<long> moColumns;
    long miOptions = 0;
    std::vector<Row> moRows;
    std::set<long> moGoneThrough;
    std::map<std::wstring, std::vector<long>, LessNoCase> moDrawingsOf; // by the path of what they show
    std::deque<ValueArray> moValueArrays;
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
                record.mlResult = glCall(L"Add.Result", moPaths[index], [&] {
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
            HRESULT result =
                callback ? glCheck(goAskAddIn([&] { return callback->mlBegin(moFiles.size()); })) : S_OK;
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
        if (callback && !goAskAddIn([&] {
                return goGet(callback, &IKovUnlockOpCallback::mlAskUnlock, confirmCheckIn, file.miID,
                             file.miFolderID, goBstr(file.moPath), nullptr);
            }))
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
