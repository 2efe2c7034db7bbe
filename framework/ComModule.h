// An in-process COM server: a table of classes behind the four standard exports.
#pragma once

#include "framework/ComPtr.h"
#include "framework/Registrar.h"

#include <span>

class ComModule
{
public:
    struct Class
    {
        const CLSID& moId;
        ComPtr<IClassFactory> (*mpCreateFactory)();
        int miScript; // id of the registration script, a resource of type "REGISTRY"
    };

    [[nodiscard]] HRESULT mlCanUnloadNow() const noexcept;
    [[nodiscard]] HRESULT mlGetClassObject(REFCLSID id, REFIID iid, void** result) const noexcept;
    [[nodiscard]] HRESULT mlRegisterServer() const noexcept;
    [[nodiscard]] HRESULT mlUnregisterServer() const noexcept;

protected:
    explicit ComModule(std::span<const Class> classes) noexcept : moClasses(classes) {}
    ~ComModule() = default;

    // Defines the names that every script of the module may use besides MODULE.
    virtual void mvAddCommonReplacements(Registrar& registrar) const = 0;

private:
    HRESULT mlRunScripts(void (Registrar::*run)(std::string_view) const) const noexcept;

    std::span<const Class> moClasses;
};
