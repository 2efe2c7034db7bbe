#include "standins/host/Task.h"

#include "framework/Registrar.h"
#include "framework/Window.h"
#include "standins/host/CallGate.h"
#include "util/Text.h"
#include "vault/SafeArr.h"

namespace host
{
namespace
{
template <class Key>
HRESULT glAnswerIfPresent(const std::map<Key, Variant>& values, const Key& key, VARIANT* value)
{
    const auto found = values.find(key);
    return found == values.end() ? S_FALSE : glAnswer(value, found->second);
}

HRESULT glGetVariable(const Variables& variables, BSTR name, VARIANT* value)
{
    return glCall(L"Task.GetValue", goText(name),
                  [&] { return glAnswerIfPresent(variables, goText(name), value); });
}

HRESULT glSetVariable(Variables& variables, BSTR name, const VARIANT& value)
{
    return glCall(L"Task.SetValue", goText(name), [&] {
        constexpr VARTYPE storable[] = {VT_I4, VT_BOOL, VT_R4, VT_R8, VT_BSTR};
        if (std::ranges::count(storable, value.vt) == 0)
            gvRaise(DISP_E_BADVARTYPE);
        variables[goText(name)] = value;
    });
}
} // namespace

STDMETHODIMP TaskProperties::mlGetValue(BSTR name, VARIANT* value) noexcept
{
    return glGetVariable(moVariables, name, value);
}

STDMETHODIMP TaskProperties::mlSetValue(BSTR name, VARIANT value) noexcept
{
    return glSetVariable(moVariables, name, value);
}

STDMETHODIMP TaskProperties::mlGetTaskName(BSTR* name) noexcept
{
    return glGive(L"Task.GetName", name, moName);
}

STDMETHODIMP TaskProperties::mlSetFlags(long flags) noexcept
{
    return glCall(L"Task.SetFlags", {}, [&] { miFlags = flags; });
}

STDMETHODIMP TaskProperties::mlSetSetupPages(SAFEARRAY* pages) noexcept
{
    const SafeArr<SetupPageRecord> records(pages, ArrayUse::Own);
    return glCall(L"Task.SetSetupPages", {}, [&] {
        moPages.clear();
        for (const SetupPageRecord& record : records)
        {
            const auto window = ghWindowFromLong(record.miWindow);
            if (!IsWindow(window))
                gvRaise(E_INVALIDARG);
            moPages.push_back({goText(record.moName), window, static_cast<IUnknown*>(record.mpAddIn)});
        }
    });
}

STDMETHODIMP TaskProperties::mlGetMenuCommands(SAFEARRAY** commands) noexcept
{
    return glCall(L"Task.GetMenuCommands", {}, [&] {
        SafeArr<MenuCommandRecord> records(moMenuCommands.size());
        std::ranges::transform(moMenuCommands, records.begin(), [](const MenuCommand& command) {
            return MenuCommandRecord{command.miCommandID, goBstr(command.moMenuText).Detach(), command.miFlags,
                                     goBstr(command.moStatusText).Detach()};
        });
        *commands = records.mpHandOver();
    });
}

STDMETHODIMP TaskProperties::mlSetMenuCommands(SAFEARRAY* commands) noexcept
{
    const SafeArr<MenuCommandRecord> records(commands, ArrayUse::Own);
    return glCall(L"Task.SetMenuCommands", {}, [&] {
        moMenuCommands.clear();
        for (const MenuCommandRecord& record : records)
            moMenuCommands.push_back(
                {record.miCommandID, goText(record.moMenuText), record.miFlags, goText(record.moStatusText)});
    });
}

STDMETHODIMP TaskProperties::mlGetTaskCardVariable(long id, VARIANT* value) noexcept
{
    return glCall(L"Task.GetCardVariable", {}, [&] { return glAnswerIfPresent(moCardVariables, id, value); });
}

STDMETHODIMP TaskProperties::mlSetTaskCardVariable(long id, VARIANT value) noexcept
{
    return glCall(L"Task.SetCardVariable", {}, [&] { moCardVariables[id] = value; });
}

TaskInstance::TaskInstance(Variables variables) : moVariables(std::move(variables))
{
    GUID guid{};
    glCheck(CoCreateGuid(&guid));
    moGuid = goGuidText(guid);
}

STDMETHODIMP TaskInstance::mlGetValue(BSTR name, VARIANT* value) noexcept
{
    return glGetVariable(moVariables, name, value);
}

STDMETHODIMP TaskInstance::mlSetValue(BSTR name, VARIANT value) noexcept
{
    return glSetVariable(moVariables, name, value);
}

STDMETHODIMP TaskInstance::mlGetName(BSTR* name) noexcept
{
    return glGive(L"Task.GetName", name, moName);
}

STDMETHODIMP TaskInstance::mlGetInstanceGuid(BSTR* guid) noexcept
{
    return glGive(L"Task.GetInstanceGuid", guid, moGuid);
}

STDMETHODIMP TaskInstance::mlGetCardVariable(VARIANT nameOrId, VARIANT* value) noexcept
{
    return glCall(L"Task.GetCardVariable", {}, [&] {
        const auto found = std::ranges::find_if(moCardVariables, [&](const CardVariable& variable) {
            return nameOrId.vt == VT_BSTR ? variable.moName == goText(nameOrId.bstrVal)
                                          : variable.miID == Variant(nameOrId).miAsInt();
        });
        return found == moCardVariables.end() ? S_FALSE : glAnswer(value, found->moValue);
    });
}

STDMETHODIMP TaskInstance::mlGetStatus(long* status) noexcept
{
    return glGive(L"Task.GetStatus", status, miStatus);
}

STDMETHODIMP TaskInstance::mlSetStatus(long status, long code, BSTR message, VARIANT files, long) noexcept
{
    const SafeArr<StatusFileRecord> records(files.vt == VT_ARRAY ? files.parray : nullptr, ArrayUse::Own);
    return glCall(L"Task.SetStatus", goFormat(L"%d %s", status, goText(message)), [&] {
        if (files.vt == VT_ARRAY)
            moProcessedFiles.emplace(records.begin(), records.end());
        else if (files.vt != VT_EMPTY)
            gvRaise(DISP_E_BADVARTYPE);
        miStatus = status;
        mlResult = code;
        moMessage = goText(message);
    });
}

STDMETHODIMP TaskInstance::mlSetProgressRange(long total, long position, BSTR text) noexcept
{
    return glCall(L"Task.SetProgress", goFormat(L"%d of %d %s", position, total, goText(text)),
                  [&] { miProgressTotal = total; });
}

STDMETHODIMP TaskInstance::mlSetProgressPos(long position, BSTR text) noexcept
{
    return mlSetProgressRange(miProgressTotal, position, text);
}
} // namespace host
