// The margins tab of the print prompt: margins, header and footer, as far as the task leaves them to the user.
#pragma once

#include "framework/ComPtr.h"
#include "framework/Variant.h"
#include "print/CDllDlg.h"
#include "sdk/Kov.h"

#include <array>
#include <optional>

class PrintUIMarginsDlg final : public CDllDlg
{
public:
    static constexpr TextId moTitle{15, L"Margins"};

    PrintUIMarginsDlg();

    // Reads what the task leaves open, and what the page offers at first. Before the window is made.
    void mvLoadTaskValues(IKovTaskInstance* instance);

    // Without a window, what an untouched page would store. False, after telling the user, when the task
    // instance refuses a value.
    [[nodiscard]] bool mbStoreTaskValues(Window owner);

private:
    // Margins, header and footer
    enum Group
    {
        Margins,
        Header,
        Footer,
    };

    void OnInitDialog() override;
    void mvExchangeData(const DataExchange& exchange) override;
    void mvStore() const;
    void mvStoreValue(const wchar_t* name, const Variant& value, int control) const;
    void mvEnableGroups() const;
    void mvLayOut() const;

    ComPtr<IKovTaskInstance> mpInstance;
    std::array<int, 3> moTypes = {1, 1, 1}; // as read at loading: only those that ask are shown and stored
    std::array<bool, 3> moCustom = {};      // custom margins, a header, a footer
    std::array<std::optional<int>, 4> moMargins;
    std::array<std::wstring, 6> moSections;
};
