// A task as the administrator defines it, and one launched instance of it.
#pragma once

#include "framework/ComObject.h"
#include "framework/Variant.h"
#include "sdk/Kov.h"

#include <map>
#include <optional>
#include <vector>

namespace host
{
using Variables = std::map<std::wstring, Variant>;

class TaskProperties final : public ComObject<KovTaskProperties>
{
public:
    struct Page
    {
        std::wstring moName;
        HWND mhWindow;
        ComPtr<IUnknown> mpAddIn;
    };

    struct MenuCommand
    {
        long miCommandID;
        std::wstring moMenuText;
        long miFlags;
        std::wstring moStatusText;

        bool operator==(const MenuCommand&) const = default;
    };

    STDMETHODIMP mlGetValue(BSTR name, VARIANT* value) noexcept override;
    STDMETHODIMP mlSetValue(BSTR name, VARIANT value) noexcept override;
    STDMETHODIMP mlGetTaskName(BSTR* name) noexcept override;
    STDMETHODIMP mlSetFlags(long flags) noexcept override;
    STDMETHODIMP mlSetSetupPages(SAFEARRAY* pages) noexcept override;
    STDMETHODIMP mlGetMenuCommands(SAFEARRAY** commands) noexcept override;
    STDMETHODIMP mlSetMenuCommands(SAFEARRAY* commands) noexcept override;
    STDMETHODIMP mlGetTaskCardVariable(long id, VARIANT* value) noexcept override;
    STDMETHODIMP mlSetTaskCardVariable(long id, VARIANT value) noexcept override;

    std::wstring moName = L"Task";
    Variables moVariables;
    std::map<long, Variant> moCardVariables;
    long miFlags = 0;
    std::vector<Page> moPages;
    std::vector<MenuCommand> moMenuCommands;
};

class TaskInstance final : public ComObject<IKovTaskInstance>
{
public:
    struct CardVariable
    {
        long miID;
        std::wstring moName;
        Variant moValue;
    };

    explicit TaskInstance(Variables variables = {});

    STDMETHODIMP mlGetValue(BSTR name, VARIANT* value) noexcept override;
    STDMETHODIMP mlSetValue(BSTR name, VARIANT value) noexcept override;
    STDMETHODIMP mlGetName(BSTR* name) noexcept override;
    STDMETHODIMP mlGetInstanceGuid(BSTR* guid) noexcept override;
    STDMETHODIMP mlGetCardVariable(VARIANT nameOrId, VARIANT* value) noexcept override;
    STDMETHODIMP mlGetStatus(long* status) noexcept override;
    STDMETHODIMP mlSetStatus(long status, long code, BSTR message, VARIANT files, long) noexcept override;
    STDMETHODIMP mlSetProgressRange(long total, long position, BSTR text) noexcept override;
    STDMETHODIMP mlSetProgressPos(long position, BSTR text) noexcept override;

    std::wstring moName = L"Task";
    std::wstring moGuid;
    Variables moVariables;
    std::vector<CardVariable> moCardVariables;

    long miStatus = TaskStatus::Running;
    HRESULT mlResult = S_OK;
    std::wstring moMessage;
    std::optional<std::vector<StatusFileRecord>> moProcessedFiles; // comes with the final status only
    long miProgressTotal = 0;
};
} // namespace host
