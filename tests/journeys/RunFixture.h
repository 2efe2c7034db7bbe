// The built library, loaded through COM, running tasks with its own macros.
#pragma once

#include "tests/support/CadFixture.h"

#include <filesystem>
#include <map>
#include <set>

using FileStates = std::map<std::wstring, std::wstring>; // path: size and time of the last write

// Every file below the folder, by its path relative to it; the folders left out, named so too, are not entered.
inline FileStates goFilesBelow(const std::filesystem::path& folder,
                               const std::set<std::wstring, LessNoCase>& leftOut)
{
    FileStates files;
    std::error_code error;
    for (auto entry = std::filesystem::recursive_directory_iterator(folder, error);
         entry != std::filesystem::recursive_directory_iterator(); entry.increment(error))
    {
        const std::wstring path = entry->path().lexically_relative(folder).native();
        if (leftOut.contains(path))
            entry.disable_recursion_pending();
        else if (!entry->is_directory())
            files[path] = goFormat(L"%llu at %lld", entry->file_size(error),
                                   entry->last_write_time(error).time_since_epoch().count());
    }
    return files;
}

class RunTest : public CadTest
{
protected:
    RunTest() { FastClock::mzAttach(GetModuleHandleW(host::goAddInFile)); }

    // A new instance of a task that has only these variables besides its type and macro.
    void mvNewTask(TaskType type, host::Variables variables)
    {
        variables.insert({{L"__type", static_cast<int>(type)}, {L"__script", host::goGetBuiltInMacro(type)}});
        mpInstance = goCreate<host::TaskInstance>(variables);
    }

    HRESULT mlRun(const std::vector<host::Selection>& selection)
    {
        host::Command command(HookRunTask, mpVault->mpUnknown(), mpInstance);
        command.mvSelect(selection);
        const HRESULT result = command.mlSendTo(mpAddIn);
        mbCancelField = command.moRecord.mbCancel;

        mvExpectNothingLeft();
        EXPECT_THAT(moCheckedOutFiles(), IsEmpty());
        return result;
    }

    HRESULT mlRunOn(const Texts& paths)
    {
        std::vector<host::Selection> selection;
        for (const std::wstring& path : paths)
            selection.push_back(mpVault->moSelect(path));
        return mlRun(selection);
    }

    // The instance's error log as it was checked in, with the vault's root left out.
    [[nodiscard]] std::wstring moErrorLog() const
    {
        std::wstring log;
        for (const std::wstring& path : moVaultFiles())
            log += path.ends_with(mpInstance->moGuid + L".log")
                       ? goDecode(moStored(path).moGetVersion().moContent)
                       : L"";
        giReplaceAll(log, moStore.moGetRoot() + L'\\', {});
        return log;
    }

    void mvExpectOutcome(long status, const std::wstring& message = {}) const
    {
        EXPECT_EQ(mpInstance->miStatus, status)
            << goEncode(moErrorLog()) << testing::PrintToString(moWorkstation.moDetailsOf(L"MacroError"));
        EXPECT_EQ(mpInstance->moMessage, message);
    }

    void mvExpectLog(const std::wstring& log) const
    {
        EXPECT_EQ(moErrorLog(), log.empty() ? log : log + L"\r\n");
        if (log.empty())
            mvExpectOutcome(TaskStatus::Succeeded);
        else
            mvExpectOutcome(TaskStatus::Failed,
                            L"Task finished with errors. Please see the log-file for more details.");
    }

    // Each expectation is "key = value".
    static void mzExpectLines(const KeyedText& file, const Texts& lines)
    {
        for (const std::wstring& line : lines)
        {
            const std::wstring key = line.substr(0, line.find(L" ="));
            EXPECT_EQ(key + L" = " + file.moFirst(key, L"none"), line);
        }
    }

    ComPtr<IKovAddIn5> mpAddIn = host::goLoadAddIn();
    bool mbCancelField = false;
};
