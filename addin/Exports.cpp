// Everything that the library exports.
#define SMUDGEPAD_INLINE __declspec(dllexport)
#include "sdk/Smudgepad.h"

#include "addin/CQVTaskAddInApp.h"
#include "addin/CQVTaskAddInModule.h"

namespace
{
const CQVTaskAddInApp oApplication;
const CQVTaskAddInModule oModule;
} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH)
        oApplication.mvInitInstance(module);
    else if (reason == DLL_PROCESS_DETACH)
        oApplication.mvExitInstance();
    return TRUE;
}

STDAPI DllCanUnloadNow()
{
    return oModule.mlCanUnloadNow();
}

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv)
{
    return oModule.mlGetClassObject(rclsid, riid, ppv);
}

STDAPI DllRegisterServer()
{
    return oModule.mlRegisterServer();
}

STDAPI DllUnregisterServer()
{
    return oModule.mlUnregisterServer();
}
