// Keeps the user's add-ins, which may open dialogs, from starting with the CAD application, for as long as it
// exists: it switches every start-up entry that is on off, and puts each back exactly as it was.
#pragma once

#include "util/Registry.h"

#include <map>

class StartupEntries
{
public:
    StartupEntries();
    StartupEntries(const StartupEntries&) = delete;
    StartupEntries& operator=(const StartupEntries&) = delete;
    ~StartupEntries() { mvRestoreStartupEntries(); }

    // Once: what is put back is forgotten. An entry that cannot be opened any more stays as it is.
    void mvRestoreStartupEntries() noexcept;

private:
    void mvDisableStartupEntries(const std::wstring& parentPath);

    std::map<std::wstring, Registry::Value> moSwitchedOff; // by key
};
