#include "framework/ComModule.h"

#include "framework/Module.h"
#include "framework/ScopeExit.h"

HRESULT ComModule::mlCanUnloadNow() const noexcept
{
    return ModuleLock::mzCount() == 0 ? S_OK : S_FALSE;
}

HRESULT ComModule::mlGetClassObject(REFCLSID id, REFIID iid, void** result) const noexcept
{
    if (!result)
        return E_POINTER;
    *result = nullptr;

    for (const Class& entry : moClasses)
    {
        if (entry.moId == id)
            return glGuard([&] { return entry.mpCreateFactory()->QueryInterface(iid, result); });
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT ComModule::mlRegisterServer() const noexcept
{
    return mlRunScripts(&Registrar::mvRegister);
}

HRESULT ComModule::mlUnregisterServer() const noexcept
{
    return mlRunScripts(&Registrar::mvUnregister);
}

HRESULT ComModule::mlRunScripts(void (Registrar::*run)(std::string_view) const) const noexcept
{
    // A registration holds for the whole machine, so the caller's language must not choose its resources.
    const ScopeExit restoreLocale([locale = GetThreadLocale()] { SetThreadLocale(locale); });
    SetThreadLocale(LOCALE_SYSTEM_DEFAULT);

    return glGuard([&] {
        Registrar registrar;
        registrar.mvAddReplacement("MODULE", goGetModulePath());
        mvAddCommonReplacements(registrar);
        for (const Class& entry : moClasses)
            (registrar.*run)(goLoadResource(L"REGISTRY", entry.miScript));
    });
}
