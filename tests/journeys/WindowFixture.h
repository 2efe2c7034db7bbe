// The built library, loaded through COM, with a user in front of its windows.
#pragma once

#include "res/Resource.h"
#include "standins/host/Client.h"
#include "tests/support/User.h"

// Makes the maker's libraries answer to the user too.
inline void gvSeatUserAtAddIn()
{
    User::mzSitAt(GetModuleHandleW(host::goAddInFile));
    for (const wchar_t* library : {LR"(ledra\Phrasebook.dll)", LR"(ledra\Smudgepad.dll)"})
        User::mzSitAt(LoadLibraryW(host::goBuiltPath(library).c_str()));
}

class WindowTest : public HostTest
{
protected:
    WindowTest() { gvSeatUserAtAddIn(); }

    ComPtr<IKovAddIn5> mpAddIn = host::goLoadAddIn();
    User moUser;
};
