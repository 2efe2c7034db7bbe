// The base of the dialogs for a format's export options. A dialog only declares its options and its rules.
//
// It also works without a window: loading and storing then completes a task with the options that it lacks.
#pragma once

#include "setup/TaskPage.h"

class CConvOpDlg : public LayoutDialog
{
public:
    void mvSetVault(KovVaultEx* vault) { mpVault = vault; }

    // A stored value that could not be read as its option's type.
    struct UnreadOption
    {
        std::wstring moName;
        VARTYPE miType;
    };

    // A reset shows the defaults and reads nothing. A stored value that cannot be read is no failure of the
    // load: the option shows its default, and keeps its stored value until it is given another.
    void mvLoadOptions(bool reset);

    // Stores every option but those that keep their stored values, or none when the input is refused or could
    // not be loaded.
    void OnOK() override;

    [[nodiscard]] bool mbValidationFailed() const { return mbRefused; }

    // The failure of the last load or store, which the user has been shown.
    [[nodiscard]] HRESULT mlGetResult() const { return FAILED(mlLoadResult) ? mlLoadResult : mlStoreResult; }

    // Those of the last load that still keep their stored values, which the user has not been shown.
    [[nodiscard]] std::vector<UnreadOption> moGetUnreadOptions() const;

protected:
    struct OptionBinding
    {
        using Exchange = std::function<void(const DataExchange&, Variant&)>;

        Variant moValue;                // its type is the option's
        std::optional<Variant> moReset; // nothing: a reset leaves the value alone
        Exchange moExchange;            // empty: the option has no control

        // What stands in for a stored value that could not be read, and is not stored over it.
        std::optional<Variant> moInPlaceOfStored;

        [[nodiscard]] bool mbKeepsStored() const;
    };

    // Loaded and stored in the order of the names.
    using OptionMap = std::map<std::wstring, OptionBinding>;
    using Choices = std::vector<std::pair<std::wstring, int>>;

    CConvOpDlg(int templateId, const wchar_t* layoutName, IUnknown* task, Window owner);

    // Declares the options and the rules, once. The initial value serves for a new task and for a reset.
    virtual void mvBindOptions() = 0;
    OptionBinding& moMakeBinding(const wchar_t* name, const Variant& initial,
                                 OptionBinding::Exchange exchange = {});
    OptionBinding& moBindInteger(const wchar_t* name, const Variant& initial,
                                 std::function<void(const DataExchange&, int&)> exchange);
    OptionBinding& moBindCheck(const wchar_t* name, int id, const Variant& initial);
    OptionBinding& moBindCombo(const wchar_t* name, int id, int initial, const Choices& choices);
    OptionBinding& moBindUnit(const wchar_t* name);
    void mvBindRadios(const wchar_t* name, std::vector<std::pair<int, int>> buttons, const Variant& initial);
    void mvEnableWhileChecked(int button, std::vector<int> ids) { moRules[button] = std::move(ids); }

    [[nodiscard]] Variant& moOption(const wchar_t* name) { return moOptions.at(name).moValue; }

    virtual void mvAfterLoad() {}
    virtual void mvUpdateControls() {}

    // May still change the values, or refuse them as a data exchange does.
    virtual void mvBeforeStore() {}

    void OnInitDialog() override;

    ComPtr<KovVaultEx> mpVault;
    bool mbRefused = false;

private:
    void mvExchangeData(const DataExchange& exchange) override;
    void mvShowFailure(HRESULT code) override;
    void mvReadOptions();
    [[nodiscard]] bool mbAcceptOptions();
    void mvApplyRules() const;

    ComPtr<IUnknown> mpTask;
    Window moOwner; // of messages, as there may be no window
    OptionMap moOptions;
    std::map<int, std::vector<int>> moRules;
    HRESULT mlLoadResult = S_OK;
    HRESULT mlStoreResult = S_OK;
};
