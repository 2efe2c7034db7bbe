// Returning the outputs and the error log to the vault.
#include "vault/KovManager.h"

#include "framework/FirstFailure.h"
#include "util/Path.h"
#include "vault/CheckInCallback.h"
#include "vault/TaskValues.h"

#include <algorithm>

namespace
{
constexpr long iPlainCheckIn = 1;
// Holds the bit of iPlainCheckIn and one more, so it replaces the plain option and need not be
// combined with it.
constexpr long iCheckInWithReferences = 0x10001;
constexpr wchar_t oAddError[] = L"Error adding a file to the vault.";

std::wstring goAddingText(const std::wstring& path)
{
    return goFormat(L"Adding file '%s' from path.", path);
}

// Comment, files and options are all set before the run. The callback may be null, as it is for
// the logs and for files released as they were.
void gvCheckIn(const ComPtr<KovBatchCheckIn>& batch, IKovVault5* vault, const std::vector<FileIdRecord>& files,
               long options, IKovUnlockOpCallback* callback)
{
    glCheck(batch->mlSetComment(goBstr(L"Qorvane Task Add-in")));
    glCheck(batch->mlAddFiles(vault, gpCopyToArray(files)));
    glCheck(batch->mlSetOptions(0, options, 0));
    glCheck(batch->mlRun(callback));
}

bool gbWantsReferences(IKovTaskInstance* instance)
{
    return goGetTaskValue(instance, TaskVariable::RefToSource).mbAsBool();
}

std::wstring goPathOf(const KovManager::File* source)
{
    return source ? source->moPath : std::wstring();
}

// As the error log names it, such as "the configuration '1/2'".
std::wstring goDescribe(const KovManager::Item& item)
{
    using Kind = KovManager::Item::Kind;
    std::wstring described =
        item.meKind == Kind::Configuration ? goFormat(L"the configuration '%s'", item.moName)
        : item.meKind == Kind::Sheet       ? goFormat(L"the sheet '%s'", item.moName)
        : item.meKind == Kind::FlatPattern ? goFormat(L"the flat pattern '%s'", item.moName)
        : item.moName.empty()              ? std::wstring(L"the document")
                                           : goFormat(L"'%s'", item.moName);
    // The parts are appended from the inside out, as in "the flat pattern 'F1' of the
    // configuration 'A' of 'Box'".
    if (item.meKind == Kind::FlatPattern && !item.moConfiguration.empty())
        described += goFormat(L" of the configuration '%s'", item.moConfiguration);
    if (!item.moDocument.empty())
        described += goFormat(L" of '%s'", item.moDocument);
    return described;
}

// Where two sources meet, a configuration, sheet or flat pattern is named before its file, as in "the sheet
// 'A' of ".
std::wstring goOfNamedItem(const KovManager::Item& item)
{
    using Kind = KovManager::Item::Kind;
    // Whole and Unread give an empty text, so that the message goes straight on to "the file
    // '...'".
    const bool named = item.meKind != Kind::Whole && item.meKind != Kind::Unread;
    return named ? goDescribe(item) + L" of " : std::wstring();
}
} // namespace

// Logs each failure and remembers the first, so that the work can go on.
class KovManager::FailureReport
{
public:
    // The log is held by reference and must outlive the report.
    explicit FailureReport(VaultErrorLog& log) : moLog(log) {}

    // True when the code is a success.
    bool mbCheck(HRESULT code, const std::wstring& text) noexcept
    {
        if (!mbNote(code, text))
            mvKeep(code);
        return SUCCEEDED(code);
    }

    // For a step of many tries, each of which is logged, and whose code is that of the last that failed.
    bool mbNoteOneOfMany(HRESULT code, const std::wstring& text) noexcept
    {
        if (mbNote(code, text))
            return true;
        // Overwritten by each later failure, and kept apart from mlFirstFailure until
        // mvKeepTheLastOfMany hands it over.
        mlLastOfMany = code;
        return false;
    }
    // The exchange clears the code for the next series. Without a failure it passes on S_OK, which
    // changes nothing, and a failure kept earlier still wins.
    void mvKeepTheLastOfMany() noexcept { mvKeep(std::exchange(mlLastOfMany, S_OK)); }

    template <class Step>
    bool mbTry(const std::wstring& text, Step step) noexcept
    {
        // The guard turns what the step throws into a code, so a failed step is logged and the
        // caller carries on.
        return mbCheck(glGuard(step), text);
    }

    HRESULT mlFirstFailure = S_OK;

private:
    bool mbNote(HRESULT code, const std::wstring& text) noexcept
    {
        if (SUCCEEDED(code))
            return true;
        // A failure to write the log is dropped here; the code being reported still reaches the
        // caller.
        glGuard([&] { moLog.mvLogVaultError(code, text); });
        return false;
    }

    void mvKeep(HRESULT code) noexcept
    {
        // With failures A and then B, A stays: once a failure is held, no later code replaces it.
        if (SUCCEEDED(mlFirstFailure))
            mlFirstFailure = code;
    }

    VaultErrorLog& moLog;
    HRESULT mlLastOfMany = S_OK;
};

// A failed step does not end the run: the steps report to one FailureReport, and its first failure
// becomes the result. Their order matters, because each relies on flags that earlier ones set on
// the outputs, above all mbOverwritten and mbInVault.
HRESULT KovManager::mlCheckInOutputs(IKovVault5* vault, IKovTaskInstance* instance, VaultErrorLog& log) noexcept
{
    return glGuard([&] {
        FailureReport report(log);
        moSourcesAside.mvBringBack();
        for (const auto& [path, code] : moUnpreparedOutputs)
            report.mbCheck(code, goFormat(L"Preparing the output file '%s'.", path));
        // Must come before the reports and the adding, which read the mbOverwritten that it sets.
        mvTakeBackPutAside(report);
        mvReportSourcesKept(report);
        mvReportSharedOutputs(report);
        mvReportOutputsNotWritten(report);

        if (!moOutputs.empty())
            report.mbTry(oAddError, [&] { mvAddOutputs(goRequire<KovVaultEx>(vault), report); });
        // With no output in the vault, there are no cards to fill, no references to add and
        // nothing to check in. This also holds for an empty list.
        if (std::ranges::none_of(moOutputs, &File::mbInVault))
            return report.mlFirstFailure;

        if (meTaskType == TaskType::Convert)
        {
            constexpr wchar_t text[] = L"Error creating references from source to destination file.";
            // Cards and references are tried separately, so a failure of the first does not keep
            // the second from running.
            report.mbCheck(mlUpdateOutputCards(instance), text);
            report.mbCheck(mlAddReferencesToSource(instance), text);
        }
        // Comes last because the check-in gives up the hold on the files, and the cards and
        // references have to be in place by then.
        mvCheckInHeldOutputs(vault, instance, report);
        return report.mlFirstFailure;
    });
}

// The later sources have written over the paths, and the earlier ones' files come back. A file that cannot
// come back is lost to its source too, and a file of the vault that the source held goes back as it was.
void KovManager::mvTakeBackPutAside(FailureReport& report)
{
    for (File& output : moOutputs)
    {
        const std::wstring& path = output.moCanonicalPath;
        // Emptying moAsidePath as it is read means that a second pass would not try to move the
        // same file again.
        if (const std::wstring aside = std::exchange(output.moAsidePath, {}); !aside.empty())
        {
            // The later source's file has to go before the earlier one can take its path. If
            // either step fails, the output counts as overwritten and the copy put aside is
            // deleted as well.
            output.mbOverwritten = !gbDeleteFile(path) || !gbMoveFile(aside, path);
            if (output.mbOverwritten)
                gbDeleteFile(aside);
        }
        // mbInVault is cleared only for an overwritten output. That keeps it out of the cards, the
        // references and mvCheckInHeldOutputs, so it is released here instead.
        if (output.mbOverwritten && std::exchange(output.mbInVault, false))
            report.mbTry(L"Unlocking files.", [&] {
                // Deleting the local file first makes mvReleaseAsItWas fetch the vault's own copy;
                // otherwise the later source's content would be checked in.
                gbDeleteFile(path);
                mvReleaseAsItWas(path);
            });
    }
}

void KovManager::mvReportSharedOutputs(FailureReport& report) const
{
    for (const SharedOutput& shared : moSharedOutputs)
    {
        const File& first = moOutputs[shared.miIndex];
        const std::wstring deleted =
            first.mbReplacesDeleted ? L", and its earlier version is deleted from the vault" : L"";
        // Two items of one source are told apart by item, two sources by file, hence the separate
        // wording.
        if (first.mpSource != shared.mpLater)
        {
            mvReportOtherSourcesOutput(shared, deleted, report);
            continue;
        }

        const std::wstring source = goPathOf(shared.mpLater);
        const std::wstring firstItem = goDescribe(first.moItem);
        const std::wstring laterItem = goDescribe(shared.moLaterItem);
        report.mbCheck(E_KOV_NAME_ALREADY_EXISTS,
                       goFormat(L"The output file '%s' of %s of the file '%s' was not checked in: it is the "
                                L"output of %s.",
                                first.moPath, laterItem, source, firstItem));
        // The first item is reported only when its file was lost. If sheets 'A' and 'B' write the
        // same path and the file of 'A' came back, 'B' alone is named; if it did not, both are.
        if (first.mbOverwritten)
            report.mbCheck(
                E_KOV_NAME_ALREADY_EXISTS,
                goFormat(L"The output file '%s' of %s of the file '%s' was not checked in: %s wrote it "
                         L"too%s.",
                         first.moPath, firstItem, source, laterItem, deleted));
    }
}

void KovManager::mvReportOtherSourcesOutput(const SharedOutput& shared, const std::wstring& deleted,
                                            FailureReport& report) const
{
    const File& first = moOutputs[shared.miIndex];
    report.mbCheck(E_KOV_NAME_ALREADY_EXISTS,
                   goFormat(L"The output file '%s' of %sthe file '%s' was not checked in: it is the output "
                            L"of the file '%s'.",
                            first.moPath, goOfNamedItem(shared.moLaterItem), goPathOf(shared.mpLater),
                            goPathOf(first.mpSource)));

    // Once for the later source, however many of its items it had.
    const bool firstOfLater = &*std::ranges::find_if(moSharedOutputs, [&](const SharedOutput& other) {
        // The search finds at least the entry itself. Comparing addresses works because shared
        // refers to an element of moSharedOutputs; with a copy, the test would never be true. If
        // three items of a later source hit one output, the later source is reported three times
        // and the loss of the first source once.
        return other.miIndex == shared.miIndex && other.mpLater == shared.mpLater;
    }) == &shared;
    if (first.mbOverwritten && firstOfLater)
        report.mbCheck(E_KOV_NAME_ALREADY_EXISTS,
                       goFormat(L"The output file '%s' of %sthe file '%s' was not checked in: the file '%s' "
                                L"wrote it too%s.",
                                first.moPath, goOfNamedItem(first.moItem), goPathOf(first.mpSource),
                                goPathOf(shared.mpLater), deleted));
}

// The source keeps its content, and is converted from it.
void KovManager::mvReportSourcesKept(FailureReport& report) const
{
    for (const auto& [path, source] : moOutputsOnSources)
        report.mbCheck(
            E_KOV_NAME_ALREADY_EXISTS,
            goFormat(L"The output file '%s' of the file '%s' was not checked in: it is another source "
                     L"of the run, which keeps its own content.",
                     path, goPathOf(source)));
}

// Nothing else would tell that an announced output never came, and that the vault may have lost its file.
void KovManager::mvReportOutputsNotWritten(FailureReport& report) const
{
    for (const File& output : moOutputs)
    {
        // Printed outputs and those outside the vault root are not expected in the vault, and
        // overwritten ones are left to the reports on shared outputs.
        if (output.mbPrinted || !output.mbUnderVaultRoot || output.mbOverwritten)
            continue;
        const std::optional<FileStamp> now = goFileStampOf(output.moCanonicalPath);
        // A file counts as written when it exists and its stamp differs from the one taken at the
        // announcement. A file that is missing, or still has the old stamp, is reported.
        if (now && now != output.moStampWhenAnnounced)
            continue;
        report.mbCheck(E_KOV_LOCAL_FILE_NOT_FOUND,
                       output.mbReplacesDeleted
                           ? goFormat(L"The output file '%s' was not written, and its earlier version is "
                                      L"deleted from the vault.",
                                      output.moPath)
                           : goFormat(L"The output file '%s' was not written.", output.moPath));
    }
}

// Works in two rounds: queue the files and commit them together, then match the answers with the
// queued paths. mvTakeAddResult sets mbInVault for the files that made it, which the later steps
// go by.
void KovManager::mvAddOutputs(KovVaultEx* vault, FailureReport& report)
{
    ComPtr<KovUtil_BatchAdd> batch;
    if (!report.mbTry(L"Creating KovUtil_BatchAdd interface.",
                      [&] { batch = goCreateUtility<KovUtil_BatchAdd>(vault, KovUtility::Add); }))
        return;

    // Holds the paths still without an answer. Case is ignored, as the vault may spell a path
    // differently.
    std::set<std::wstring, LessNoCase> awaited;
    for (const File& output : moOutputs)
    {
        if (output.mbPrinted || output.mbInVault || output.mbOverwritten || !output.mbUnderVaultRoot ||
            !gbFileExists(output.moPath))
            continue;
        const std::wstring& path = output.moCanonicalPath;
        // A file that the batch refuses is logged and left out of awaited, so that no answer is
        // expected for it and the others still go on.
        if (report.mbNoteOneOfMany(batch->mlAddFile(goBstr(path), goBstr(goFolderOf(path)), 0, nullptr, 1),
                                   goAddingText(path)))
            awaited.insert(path);
    }
    // Called once after the loop, so a series of refused files adds a single code to the report.
    report.mvKeepTheLastOfMany();
    if (awaited.empty())
        return;

    SafeArr<AddResultRecord> results;
    // The code is kept rather than checked at once, because the results are read even after a
    // failure.
    const HRESULT committed = batch->mlCommit(static_cast<long>(awaited.size()), results.moOut());
    report.mbCheck(committed,
                   L"Adding files to the vault. No permission to add files to the destination folder?");

    // Even a commit that failed may name files that it added, and those must not stay checked out.
    for (const AddResultRecord& result : results)
    {
        // Brought to the same form as the keys of awaited; otherwise the erase would miss and an
        // added file would be reported as failed.
        const std::wstring path = goCanonicalPath(goText(result.moPath));
        awaited.erase(path);
        report.mbTry(oAddError, [&] { mvTakeAddResult(result, path); });
    }
    // After a failed commit, the missing answers are already explained by its own error. After a
    // success, each path without an answer is a failure of its own: with three files awaited and
    // two answered, one is reported.
    if (SUCCEEDED(committed))
    {
        for (const std::wstring& path : awaited)
            report.mbCheck(E_UNEXPECTED, goAddingText(path));
    }
}

void KovManager::mvTakeAddResult(const AddResultRecord& result, const std::wstring& canonicalPath)
{
    // Only a file that was there already has its ids to be asked for, and only those the answer lacks.
    FileIdRecord ids{result.miFileID, result.miFolderID};
    // That the name exists already is accepted as a result, since the file can still be tied to
    // its output. Other failures end the step before the output is touched.
    if (result.mlResult != E_KOV_NAME_ALREADY_EXISTS)
        glCheck(result.mlResult);
    else if (ids.miFileID <= 0 || ids.miFolderID <= 0)
    {
        const FileIdRecord known = goGetVaultFile(mpVault, canonicalPath).moGetIDs();
        // An ID above 0 from the answer is preferred. An answer of file 41 and folder 0, with 41
        // and 9 known to the vault, gives 41 and 9.
        ids = {ids.miFileID > 0 ? ids.miFileID : known.miFileID,
               ids.miFolderID > 0 ? ids.miFolderID : known.miFolderID};
    }

    // A path that belongs to no output is ignored. For the rest, the IDs and mbInVault are set
    // together, because the check-in uses the IDs of every output with that flag.
    if (const auto found = moOutputIndexes.find(canonicalPath); found != moOutputIndexes.end())
    {
        File& output = moOutputs[found->second];
        output.miDocID = ids.miFileID;
        output.miProjID = ids.miFolderID;
        output.mbInVault = true;
    }
}

HRESULT KovManager::mlAddReferencesToSource(IKovTaskInstance* instance) const noexcept
{
    return glGuard([&] {
        if (!gbWantsReferences(instance))
            return;

        const auto batch = goCreateUtility<KovBatchReferences>(mpVault, KovUtility::References);
        for (const File& output : moOutputs)
        {
            // A new version of the source itself has nothing to refer to.
            const File* source = output.mpSource;
            // If source and output share a document ID, the reference would point from the file to
            // itself. Kept logs and outputs without a source are passed over too.
            if (output.mbInVault && !output.mbKeep && source && source->miDocID != output.miDocID)
                glCheck(batch->mlAddReferences(output.miDocID, gpCopyToArray(std::vector<FileIdRecord>{
                                                                   {source->miDocID, source->miProjID}})));
        }
        // The commit runs only if the build gives a nonzero answer.
        if (goGet(batch, &KovBatchReferences::mlBuild, 0))
            glCheck(batch->mlCommit());
    });
}

// Expects at least one output in the vault, which mlCheckInOutputs has made sure of. Failures go
// to the report and are not raised.
void KovManager::mvCheckInHeldOutputs(IKovVault5* vault, IKovTaskInstance* instance,
                                      FailureReport& report) const
{
    ComPtr<KovBatchCheckIn> batch;
    if (!report.mbTry(L"Checking in all checked out docs.",
                      [&] { batch = goCreateUtility<KovBatchCheckIn>(mpVault, KovUtility::CheckIn); }))
        return;

    std::vector<FileIdRecord> held;
    for (const File& output : moOutputs)
    {
        if (output.mbInVault)
            held.push_back({output.miDocID, output.miProjID});
    }

    constexpr wchar_t text[] = L"Unlocking files.";
    // The plain option stands if the task's choice cannot be read. That failure is reported, but
    // the check-in still runs, so the files do not stay held because of it.
    long options = iPlainCheckIn;
    report.mbTry(text, [&] { options = gbWantsReferences(instance) ? iCheckInWithReferences : iPlainCheckIn; });
    report.mbTry(text,
                 [&] { gvCheckIn(batch, vault, held, options, RefPtr<CheckInCallback>(new CheckInCallback)); });
}

// Gives S_FALSE when there is no log file, and S_OK when it is unchanged, recorded outside the
// vault root or checked in.
HRESULT KovManager::mlAddAndCheckInFile(const std::wstring& path) noexcept
{
    return glGuard([&] {
        // A log of an earlier run may be there already, and only what this run adds to it counts.
        const std::wstring canonical = goCanonicalPath(path);
        const KeptFileBefore* before = mpFindKeptFile(canonical);
        const auto now = goFileStampOf(canonical);
        // The stamp decides: a log with the same stamp as before gained nothing in this run and is
        // not recorded as an output.
        if (!now || (before && now == before->moStamp))
        {
            // An unchanged or missing log that was checked out would otherwise stay so after the
            // run.
            if (before && before->mbCheckedOut)
                mvReleaseAsItWas(canonical);
            return now ? S_OK : S_FALSE;
        }

        // Recorded first: that the log was written is what marks the run as failed.
        File& kept = moOutputs.emplace_back();
        kept.moPath = path;
        kept.moCanonicalPath = canonical;
        kept.mbKeep = true;
        kept.mbUnderVaultRoot = mbIsUnderRoot(canonical);
        // Outside the vault root, the entry in moOutputs is all that is needed; the vault is not
        // asked.
        if (!kept.mbUnderVaultRoot)
            return S_OK;

        const auto existing = goFindVaultFile(mpVault, canonical);
        // A log that the vault knows keeps its IDs; a new one is added first, since the check-in
        // needs IDs.
        const FileIdRecord ids = existing ? existing->moGetIDs() : moAddKeptFile(canonical);
        kept.miDocID = ids.miFileID;
        kept.miProjID = ids.miFolderID;
        gvCheckIn(goCreateUtility<KovBatchCheckIn>(mpVault, KovUtility::CheckIn), mpVault, {ids}, iPlainCheckIn,
                  nullptr);
        return S_OK;
    });
}

HRESULT KovManager::mlAddAndCheckInKeptFiles(const std::wstring& inHand) noexcept
{
    // What the end of the run reported went to the log in hand, which no file may have named yet.
    FirstFailure result(glGuard([&] {
        // Added to the list before the loop, so that the log in hand is handled like the others,
        // and not twice if it is listed already.
        if (const std::wstring canonical = goCanonicalPath(inHand);
            !inHand.empty() && !mpFindKeptFile(canonical))
            moKeptFilesBefore.push_back({canonical});
    }));
    // Every log is tried, whatever became of the one before it. The called method must not add to
    // moKeptFilesBefore, which would upset this loop.
    for (const KeptFileBefore& log : moKeptFilesBefore)
        result.mvTake(mlAddAndCheckInFile(log.moPath));
    return result.mlGet();
}

// Gives null if the path is not listed. The pointer leads into moKeptFilesBefore and is good only
// until that list changes.
const KovManager::KeptFileBefore* KovManager::mpFindKeptFile(const std::wstring& canonicalPath) const
{
    const auto found = std::ranges::find_if(
        moKeptFilesBefore, [&](const KeptFileBefore& log) { return gbEqualNoCase(log.moPath, canonicalPath); });
    return found == moKeptFilesBefore.end() ? nullptr : &*found;
}

// Back as it was, also when its local copy has gone meanwhile: the vault takes in no file that is missing.
void KovManager::mvReleaseAsItWas(const std::wstring& path) const
{
    const VaultFile held = goGetVaultFile(mpVault, path);
    const FileIdRecord ids = held.moGetIDs();
    // A local copy that exists is checked in with the content it has. A caller that wants the
    // vault's content back must delete the file first, as mvTakeBackPutAside does.
    if (!gbFileExists(path))
        glCheck(
            goQuery<KovLocalCopy>(held.mpFile)->mlFetchLocalCopy(0, ids.miFolderID, Variant(0), 0, goBstr({})));
    gvCheckIn(goCreateUtility<KovBatchCheckIn>(mpVault, KovUtility::CheckIn), mpVault, {ids}, iPlainCheckIn,
              nullptr);
}

FileIdRecord KovManager::moAddKeptFile(const std::wstring& path) const
{
    const auto batch = goCreateUtility<KovUtil_BatchAdd>(mpVault, KovUtility::Add);
    SafeArr<AddResultRecord> results;
    glCheck(batch->mlAddFile(goBstr(path), goBstr(goFolderOf(path)), 0, nullptr, 0));
    glCheck(batch->mlCommit(1, results.moOut()));
    // The commit may succeed and the file still fail, so its own result is checked too, and no
    // answer at all counts as a failure. A name that exists already is not accepted here, since
    // the caller has looked for the file before.
    glCheck(results.miCount() > 0 ? results[0].mlResult : E_UNEXPECTED);
    return {results[0].miFileID, results[0].miFolderID};
}
