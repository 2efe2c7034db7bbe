// The library as a guest in the host's process: what happens when it is loaded and unloaded.
#pragma once

#include "framework/Module.h"
#include "util/Constants.h"

// Both operations run under the loader lock, where no other library may be loaded.
class CQVTaskAddInApp
{
public:
    void mvInitInstance(HINSTANCE module) const noexcept
    {
        gvSetModuleInstance(module);
        static_cast<void>(giGetClassNameMessage());
    }

    void mvExitInstance() const noexcept { gvSetModuleInstance(nullptr); }
};
