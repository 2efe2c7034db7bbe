// A manager on the stand-in vault, with the run and the CAD application played by the test.
#pragma once

#include "tests/support/Fixtures.h"
#include "vault/KovManager.h"

// Joins the host's fixture with the two interfaces through which the manager reports, so that a
// test can pass itself as error log and trace and read the lines afterwards in moLog and moTrace.
class KovManagerTest : public HostTest, protected VaultErrorLog, protected VaultTrace
{
protected:
    void mvStart(const std::vector<host::Selection>& selection, TaskType type = TaskType::Convert,
                 bool replace = false)
    {
        // The manager must be initialised before files are fetched, and tracing is set before the
        // fetch so that its lines are caught.
        glCheck(moManager.mlInit(mpVault, type, replace));
        moManager.mvTraceTo(*this);
        mvGetFiles(selection, true);
    }

    void mvGetFiles(const std::vector<host::Selection>& selection, bool get)
    {
        host::Command command(HookRunTask, nullptr, nullptr);
        command.mvSelect(selection);
        // The list is emptied first, so a second call does not add to the sources of the first.
        moSources.clear();
        moManager.mvGetFiles(mpVault, mpInstance, command.mpFiles, moSources, get);
    }

    // Announces a file and then tries to write it.
    void mvSave(size_t source, const std::wstring& path, const std::wstring& configuration = {})
    {
        // A colon in second place marks a path with a drive, which is used as it is; other paths
        // are taken from the vault's root.
        const std::wstring full = path.find(L':') == 1 ? path : goJoinPath(moStore.moGetRoot(), path);
        // The current source is set first because the output registered next is credited to it.
        moManager.mvSetCurrentFile(moSources.at(source).get());
        moManager.mvRegisterOutput(full, configuration, false);
        glGuard([&] { gvWriteFile(full, "new"); });
    }

    HRESULT mlReturnOutputs() { return moManager.mlCheckInOutputs(mpVault, mpInstance, *this); }

    void mvLogVaultError(HRESULT, const std::wstring& text) override { moLog.push_back(text); }
    void mvTraceVault(const std::wstring& line) noexcept override { moTrace.push_back(line); }

    KovManager moManager;
    KovManager::Sources moSources;
    Texts moLog;
    Texts moTrace;
};
