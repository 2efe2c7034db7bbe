// The host's side of talking to an add-in: the hooks it registers, and one command sent to it.
#pragma once

#include "framework/ComObject.h"
#include "sdk/Kov.h"
#include "standins/host/CallGate.h"

#include <string>
#include <vector>

namespace host
{
class CmdManager final : public ComObject<KovCmdManager>
{
public:
    STDMETHODIMP mlAddHook(long commandType, long flags) noexcept override;

    std::vector<std::pair<long, long>> moHooks; // command type and flags
};

// One entry of a command's file array.
struct Selection
{
    long miKind = SelectionKind::File;
    long miID = 0;
    long miFolderID = 0;
    std::wstring moPath = {};
    long miVersion = 0;
    std::wstring moConfiguration = {};
};

// Owns the record and the file array, whatever a hook puts into them.
class Command
{
public:
    Command(long type, IUnknown* vault, IUnknown* object, std::wstring_view comment = {},
            HWND parent = nullptr);
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;
    ~Command();

    void mvSelect(const std::vector<Selection>& files);
    [[nodiscard]] std::vector<Selection> moGetSelection() const;

    HRESULT mlSendTo(IKovAddIn5* addIn)
    {
        return goAskAddIn([&] { return addIn->mlOnCommand(&moRecord, &mpFiles); });
    }

    KovCmd moRecord{};
    SAFEARRAY* mpFiles = nullptr;
};
} // namespace host
