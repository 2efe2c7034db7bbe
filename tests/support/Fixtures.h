// A clean machine for each test, and ways to watch and disturb the host.
#pragma once

#include "standins/common/TextFile.h"
#include "standins/host/CallGate.h"
#include "standins/host/Installation.h"
#include "standins/host/Task.h"
#include "standins/host/Vault.h"
#include "tests/support/Testing.h"
#include "util/Path.h"
#include "util/SettingsLight.h"

// Google Test names no exception but those of the standard library, so a fixture whose set-up raises makes
// what it raised one of those, with its code and description, in the handler of its constructor's try.
[[noreturn]] void gvRethrowForGoogleTest();

// The host freshly installed, no other setting, and an empty folder to work in.
class MachineTest : public testing::Test
{
protected:
    MachineTest();
    ~MachineTest() override;

    [[nodiscard]] std::wstring moScratch(std::wstring_view name) const { return goJoinPath(moFolder, name); }

    // Makes the folder the product folder, with the string library and these lines as its translations.
    void mvTranslate(std::string_view lines) const;

    std::wstring moFolder;
};

// With an empty vault and a task instance without variables.
class HostTest : public MachineTest
{
protected:
    [[nodiscard]] std::wstring moInVault(const std::wstring& path) const { return moStore.moFullPath(path); }

    // Raises when the vault has no such file.
    [[nodiscard]] host::StoredFile& moStored(const std::wstring& path) const;
    [[nodiscard]] Variant moCardValue(const std::wstring& path, const std::wstring& variable) const;

    // Relative to the root.
    [[nodiscard]] Texts moVaultFiles() const;
    [[nodiscard]] Texts moCheckedOutFiles() const;

    ComPtr<host::Vault> mpVault = goCreate<host::Vault>(moScratch(L"Vault"));
    host::VaultStore& moStore = mpVault->moStore;
    ComPtr<host::TaskInstance> mpInstance = goCreate<host::TaskInstance>();
};

// A key that is made when it is missing, to be written to.
[[nodiscard]] Registry goKey(HKEY root, const std::wstring& path);

// While it exists, the host calls whose name and detail begin as given have this answer and no effect.
[[nodiscard]] host::CallObserver goFailCalls(std::wstring name, HRESULT code = E_FAIL,
                                             std::wstring detail = {});

// Notes the details of the host calls of that name.
[[nodiscard]] host::CallObserver goRecordCalls(std::wstring name, Texts& details);
