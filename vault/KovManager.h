// The add-in's one layer over the vault: a task's files on their way in, and its outputs on their way back.
#pragma once

#include "util/Constants.h"
#include "util/Path.h"
#include "util/Text.h"
#include "vault/FileCardData.h"
#include "vault/VaultAccess.h"
#include "vault/VaultErrorLog.h"
#include "vault/VaultTrace.h"

#include <map>
#include <memory>
#include <set>

// What an output was made of: one configuration, sheet or flat pattern of a document, or the whole
// document when one output holds all of it. An item owns the path that it claims first.
struct OutputItem
{
    enum class Kind
    {
        Whole, // its name is the label of all that the output holds, if any
        Configuration,
        Sheet,
        FlatPattern,
        Unread, // the application did not say which: any one item of its document
    };

    Kind meKind = Kind::Whole;
    std::wstring moName;
    std::wstring moDocument; // empty for the source itself; else another document, a virtual component
    std::wstring moConfiguration = {}; // of a flat pattern: each configuration has its own

    bool operator==(const OutputItem&) const = default;
};

// An operation that answers an HRESULT never raises; one that raises what fails answers no HRESULT.
class KovManager
{
public:
    using Item = OutputItem;

    // One file of a run: a source, an output, a printed document or the kept error log.
    struct File
    {
        std::wstring moPath;
        std::wstring moCanonicalPath; // an output's or a kept file's, as the vault is asked about it
        std::wstring moRevision;
        std::wstring moLatestRevision;
        std::wstring moState;
        std::wstring moOutputText; // the configuration or sheet that an output was made of
        Item moItem;               // and what the error log calls it
        std::wstring moExtra;      // a printed document's path, or the "extra" of a file list
        int miDocID = 0;           // 0 until the file is in the vault
        int miProjID = 0;          // its folder
        int miVersion = 0;         // 0 and -1 mean the latest
        int miResolvedVersion = -1;
        std::wstring moConfiguration; // as selected at launch
        bool mbInVault = false;       // checked out by this run, which must check it in
        bool mbKeep = false;
        bool mbCadFile = false;
        bool mbPrinted = false;
        bool mbUnderVaultRoot = false;
        bool mbReplacesDeleted = false; // its earlier version was deleted from the vault to make room for it
        std::optional<FileStamp> moStampWhenAnnounced = {}; // an output's local file, when it was announced
        std::optional<FileStamp> moStampWhenDone = {};      // and when its source's macro had ended
        std::wstring moAsidePath;   // where its file waits while a later source writes to the same path
        bool mbOverwritten = false; // its file may hold what a later source wrote, so it is not returned
        File* mpSource = nullptr;   // owned by the caller of mvGetFiles

        [[nodiscard]] int miVersionInHand() const { return miVersion > 0 ? miVersion : miResolvedVersion; }
    };

    // Outputs point to their sources, so these must not move.
    using Sources = std::vector<std::unique_ptr<File>>;

    // Forgets the earlier run, also when it fails: without a vault, with E_POINTER.
    [[nodiscard]] HRESULT mlInit(KovVaultEx* vault, TaskType type, bool replaceOutput) noexcept;

    // Until the manager is replaced. Without one, what the trace would hear is dropped.
    void mvTraceTo(VaultTrace& trace) { mpTrace = &trace; }

    [[nodiscard]] static HRESULT miReadTaskType(IKovTaskInstance* instance, TaskType& type) noexcept;
    [[nodiscard]] static bool mbIsCadFile(std::wstring_view path);
    [[nodiscard]] static bool mbIsSupportedExtension(std::wstring_view path, TaskType type);

    // Puts the vault's root into the path. Only a refusal by the vault gives false.
    [[nodiscard]] bool mbCanAccessFile(std::wstring& path) const;

    // Sources. What was appended before a failure stays.
    void mvGetFiles(IKovVault5* vault, IKovTaskInstance* instance, SAFEARRAY* files, Sources& sources,
                    bool get);
    [[nodiscard]] HRESULT mlQueryFileVersions(std::vector<File>& records) const noexcept;

    // Outputs, announced before they are written; a new one in the vault gets its folder there. A failure is
    // kept for mlCheckInOutputs to report. A path that an earlier source or item has is refused to a later
    // one, and so is the path of another source of the run, which keeps its own content.
    void mvSetCurrentFile(File* source);
    void mvRegisterOutput(const std::wstring& path, const std::wstring& outputText, bool keep, Item item = {});
    // A later item of the same write, for which the application makes one file with an earlier item's, as it
    // does for two flat patterns whose names differ only in case: refused, and the earlier keeps the file.
    void mvRefuseOutput(const std::wstring& path, Item item);
    void mvAddOutputRecord(const std::wstring& path, const std::wstring& outputText);
    void mvNoteUnpreparedOutput(const std::wstring& path, HRESULT code);
    // Also when what it announced was refused.
    [[nodiscard]] bool mbHasOutputsOf(const File& source) const;

    // Adds, cards, links and checks in as much as it can. Logs every failure and returns the first.
    [[nodiscard]] HRESULT mlCheckInOutputs(IKovVault5* vault, IKovTaskInstance* instance,
                                           VaultErrorLog& log) noexcept;

    // An error log, checked out before the run writes to it, once however often it is named. S_FALSE when
    // there is no such file. A log that the run did not write counts as no kept file, and only goes back to the
    // vault if the run checked it out.
    void mvCheckOutFile(const std::wstring& path);
    [[nodiscard]] HRESULT mlAddAndCheckInFile(const std::wstring& path) noexcept;

    // Every error log named to mvCheckOutFile, in that order, and the one in hand at the end, which may be
    // named only now. The first failure is answered; every log is tried.
    [[nodiscard]] HRESULT mlAddAndCheckInKeptFiles(const std::wstring& inHand) noexcept;

    // What the final status asks.
    [[nodiscard]] unsigned miCountOutputsPresent(bool includeKept, bool includeOutsideRoot) const;
    [[nodiscard]] bool mbAnyKeptFileExists() const;
    [[nodiscard]] HRESULT mlCollectOutputIDs(std::vector<StatusFileRecord>& list,
                                             bool includeKept) const noexcept;

    // The file lists of a task instance: the selection when sources are given, else the outputs.
    [[nodiscard]] HRESULT mlWriteFileLists(IKovTaskInstance* instance, TaskType type,
                                           const Sources* sources) const noexcept;
    [[nodiscard]] static HRESULT mlReadFileLists(IKovTaskInstance* instance, std::vector<File>& records,
                                                 bool preferOutputs) noexcept;

    // Tells the vault's local service, if there is one, about a local file; not when another process keeps the
    // service's mutex for longer than a run may wait.
    static void mvNotifyPipe(int code, std::wstring_view path) noexcept;

private:
    class FailureReport;
    using VariableIDs = std::map<std::wstring, long>;

    void mvAddFolderFiles(KovFolder* folder, Sources& sources) const;
    void mvFetch(IKovTaskInstance* instance, const Sources& sources) const;
    void mvResolveVersions(const Sources& sources) const;

    [[nodiscard]] bool mbIsUnderRoot(const std::wstring& canonicalPath) const;
    // False, with a trace line, when the service was too busy to be told.
    bool mbAnnounceLocalFile(const std::wstring& path) const;
    void mvAnnounceOutput(File& output) const;
    [[nodiscard]] bool mbPrepareOutput(File& output) const;
    [[nodiscard]] bool mbIsOtherSource(const std::wstring& canonicalPath) const;
    void mvRefuseSourceAsOutput(const std::wstring& path, const std::wstring& canonicalPath);
    [[nodiscard]] Item moOfCurrentSource(Item item) const;
    void mvShareOutput(size_t index, const Item& item, const std::wstring& outputText);
    void mvTakeBackPutAside(FailureReport& report);
    void mvReportSharedOutputs(FailureReport& report) const;
    struct SharedOutput;
    void mvReportOtherSourcesOutput(const SharedOutput& shared, const std::wstring& deleted,
                                    FailureReport& report) const;
    void mvReportSourcesKept(FailureReport& report) const;
    [[nodiscard]] std::optional<VaultFile> moFindOutput(const File& output) const;
    void mvCreateVaultFolders(const File& output) const;
    [[nodiscard]] FileIdRecord moAddKeptFile(const std::wstring& path) const;
    void mvReleaseAsItWas(const std::wstring& path) const;

    struct KeptFileBefore;
    [[nodiscard]] const KeptFileBefore* mpFindKeptFile(const std::wstring& canonicalPath) const;

    void mvReportOutputsNotWritten(FailureReport& report) const;
    void mvAddOutputs(KovVaultEx* vault, FailureReport& report);
    void mvTakeAddResult(const AddResultRecord& result, const std::wstring& canonicalPath);
    void mvCheckInHeldOutputs(IKovVault5* vault, IKovTaskInstance* instance, FailureReport& report) const;
    [[nodiscard]] HRESULT mlAddReferencesToSource(IKovTaskInstance* instance) const noexcept;

    [[nodiscard]] HRESULT mlUpdateOutputCards(IKovTaskInstance* instance) const noexcept;
    [[nodiscard]] HRESULT mlParseFileCardData(IKovTaskInstance* instance,
                                              std::vector<FileCardEntry>& entries) const noexcept;
    [[nodiscard]] HRESULT mlGetVariableIDs(VariableIDs& ids) const noexcept;
    void mvFillCard(KovBatchCardUpdate* batch, const File& output,
                    const std::vector<FileCardEntry>& entries) const;
    [[nodiscard]] static bool mbGetSourceValue(const File& output, const FileCardEntry& entry, Variant& value);
    [[nodiscard]] static bool mbGetSourceVariable(const SafeArr<VARIANT>& cardValues, long variableId,
                                                  const File& output, Variant& value);

    File* mpCurrentSource = nullptr;
    VaultTrace* mpTrace = nullptr;
    std::vector<File> moOutputs;
    ComPtr<KovVaultEx> mpVault;
    std::wstring moVaultRoot;
    TaskType meTaskType = TaskType::Unknown;
    bool mbReplaceOutput = false;

    // By canonical path.
    std::map<std::wstring, size_t, LessNoCase> moOutputIndexes;
    std::set<std::wstring, LessNoCase> moSourcePaths;
    std::vector<std::pair<std::wstring, HRESULT>> moUnpreparedOutputs;
    // An output, and a later source or item that announced its path too.
    struct SharedOutput
    {
        size_t miIndex;
        const File* mpLater;
        Item moLaterItem;

        bool operator==(const SharedOutput&) const = default;
    };
    std::vector<SharedOutput> moSharedOutputs;

    // The files of sources whose paths another source's output announced. Each waits aside while that one's
    // macro runs, and comes back when the next begins, or when the run is over or forgotten.
    class SourcesAside
    {
    public:
        SourcesAside() = default;
        SourcesAside(SourcesAside&& other) noexcept : moAside(std::exchange(other.moAside, {})) {}
        SourcesAside& operator=(SourcesAside&& other) noexcept;
        ~SourcesAside() { mvBringBack(); }

        void mvKeep(const std::wstring& path);
        void mvBringBack() noexcept;

    private:
        std::map<std::wstring, std::wstring, LessNoCase> moAside; // by the source's canonical path
    };
    SourcesAside moSourcesAside;
    std::vector<std::pair<std::wstring, const File*>> moOutputsOnSources; // with their sources, for the log

    // The error logs as the run found them, in the order in which they were first named.
    struct KeptFileBefore
    {
        std::wstring moPath; // canonical
        std::optional<FileStamp> moStamp = {};
        bool mbCheckedOut = false; // by this run
    };
    std::vector<KeptFileBefore> moKeptFilesBefore;
};
