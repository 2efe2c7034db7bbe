/*
 * Prepares the machine for each test and cleans it up afterwards, reads back what the vault holds,
 * and makes observers that fail or note host calls. Folder and settings are cleared before the
 * host is installed as well as at the end, because a destructor doesn't run when its constructor
 * raises.
 */
#include "tests/support/Fixtures.h"

namespace
{
// Works depth first, because RemoveDirectoryW takes only empty folders. For a folder that doesn't
// exist the search handle is invalid and the loop doesn't run.
void gvRemoveTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW(goSystemPath(folder + LR"(\*)").c_str(), &entry);
    for (bool more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileW(search, &entry))
    {
        const std::wstring name = entry.cFileName;
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            gbDeleteFile(goJoinPath(folder, name));
        else if (name != L"." && name != L"..")
            gvRemoveTree(goJoinPath(folder, name));
    }
    FindClose(search);
    RemoveDirectoryW(goSystemPath(folder).c_str());
}

void gvForgetSettings()
{
    for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
    {
        RegDeleteTreeW(root, LR"(Software\Qorvane)");
        RegDeleteTreeW(root, LR"(Software\Brannvik Werke)");
    }
}
} // namespace

// Must be called from a handler: the bare throw needs an exception in flight and ends the program
// without one. Anything but a _com_error passes through unchanged.
void gvRethrowForGoogleTest()
{
    try
    {
        throw;
    }
    catch (const _com_error& error)
    {
        throw std::runtime_error(goEncode(
            goFormat(L"The set-up raised 0x%08lX: %s", static_cast<unsigned long>(error.Error()),
                     error.Description().length() ? goText(error.Description()) : error.ErrorMessage())));
    }
}

MachineTest::MachineTest()
try : moFolder(LR"(C:\Scratch)")
{
    // A test that was killed has left its traces.
    gvRemoveTree(moFolder);
    gvForgetSettings();

    gvCheckWin32(gbCreateFolders(moFolder));
    host::gvInstall();
}
catch (...)
{
    gvRethrowForGoogleTest();
}

MachineTest::~MachineTest()
{
    gvForgetSettings();
    gvRemoveTree(moFolder);
}

void MachineTest::mvTranslate(std::string_view lines) const
{
    gvCheckWin32(CopyFileW(host::goBuiltPath(LR"(ledra\Phrasebook.dll)").c_str(),
                           moScratch(L"Phrasebook.dll").c_str(), FALSE));
    gvWriteFile(moScratch(L"QVTaskAddIn.lang"), lines);
    goKey(HKEY_LOCAL_MACHINE, goProductKey).mbWriteString(L"Location", moFolder);
}

host::StoredFile& HostTest::moStored(const std::wstring& path) const
{
    host::StoredFile* file = moStore.mpFindFile(path);
    if (!file)
        throw std::runtime_error("not in the vault: " + goEncode(path));
    return *file;
}

Variant HostTest::moCardValue(const std::wstring& path, const std::wstring& variable) const
{
    host::Card card = moStored(path).moGetVersion().moCard;
    return card[goFileConfiguration][moStore.miDefineVariable(variable)];
}

Texts HostTest::moVaultFiles() const
{
    Texts paths;
    // Cuts off the root and the separator after it: with the root C:\V, C:\V\a.txt loses five
    // characters and becomes a.txt.
    for (const auto& [id, file] : moStore.moGetFiles())
        paths.push_back(file.moPath.substr(moStore.moGetRoot().size() + 1));
    return paths;
}

Texts HostTest::moCheckedOutFiles() const
{
    Texts paths = moVaultFiles();
    std::erase_if(paths, [&](const std::wstring& path) { return moStored(path).moLockComputer.empty(); });
    return paths;
}

Registry goKey(HKEY root, const std::wstring& path)
{
    return {root, path, KEY_ALL_ACCESS, true};
}

host::CallObserver goFailCalls(std::wstring name, HRESULT code, std::wstring detail)
{
    // Both comparisons are by prefix, so an empty detail matches every call whose name fits. The
    // lambda holds copies and doesn't depend on the arguments' lifetime.
    return host::CallObserver([=](const host::Call& call) {
        return call.moName.starts_with(name) && call.moDetail.starts_with(detail) ? code : S_OK;
    });
}

host::CallObserver goRecordCalls(std::wstring name, Texts& details)
{
    // The list is held by reference and must outlive the observer. Here the name has to match
    // whole, and the answer is S_OK for every call.
    return host::CallObserver([name, &details](const host::Call& call) {
        if (call.moName == name)
            details.emplace_back(call.moDetail);
        return S_OK;
    });
}
