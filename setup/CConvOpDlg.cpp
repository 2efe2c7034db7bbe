/*
 * Carries named options between a task, a map of typed values and, where there is a window, the
 * dialog's controls. The derived dialog binds its options on the first load; stored values then
 * replace the initial ones, and the controls are filled from the map. OnOK goes the other way:
 * controls to map, a last check by the derived dialog, then map to task. An option whose stored
 * value could not be read stays marked along this path, so that storing does not overwrite it
 * unasked.
 */
#include "setup/CConvOpDlg.h"

#include "util/Text.h"
#include "vault/ErrorText.h"

CConvOpDlg::CConvOpDlg(int templateId, const wchar_t* layoutName, IUnknown* task, Window owner)
    : LayoutDialog(templateId, layoutName), mpTask(task), moOwner(owner)
{
    mvBeforeOthers(WM_COMMAND, [this](const Message& message) {
        if (HIWORD(message.miFirst) == BN_CLICKED)
            mvApplyRules();
    });
}

void CConvOpDlg::mvLoadOptions(bool reset)
{
    // Binding twice would also add the entries of a combo box twice, as moBindCombo adds them
    // without clearing the list.
    if (moOptions.empty())
        mvBindOptions();

    // A reset is also the way to replace a stored value that cannot be read.
    mlLoadResult = glGuard([&] {
        if (!reset)
            return mvReadOptions();
        for (auto& [name, option] : moOptions)
        {
            if (!option.moReset)
                continue;
            option.moValue = *option.moReset;
            option.moInPlaceOfStored.reset();
        }
    });
    if (FAILED(mlLoadResult))
        mvShowFailure(mlLoadResult);

    if (mhWindow)
    {
        // The order matters: mvAfterLoad can still change values before they are written, the
        // rules read the checks that mvWriteControls has set, and mvUpdateControls has the last
        // word on enabling.
        mvAfterLoad();
        mvWriteControls();
        mvApplyRules();
        mvUpdateControls();
    }
}

void CConvOpDlg::OnOK()
{
    // After a failed load nothing is read from the controls: glCheck passes the old failure on to
    // mlStoreResult, and no option is stored.
    mbRefused = SUCCEEDED(mlLoadResult) && !mbAcceptOptions();
    const std::wstring* writing = nullptr;
    mlStoreResult = mbRefused ? S_OK : glGuard([&] {
        glCheck(mlLoadResult);
        for (const auto& [name, option] : moOptions)
        {
            if (option.mbKeepsStored())
                continue;
            // Set before the call, so that a failure names the option it happened on. Those
            // earlier in the map are stored by then and stay so.
            writing = &name;
            gvSetTaskValue(mpTask, name.c_str(), option.moValue);
        }
    });
    if (FAILED(mlStoreResult) && writing)
        moOwner.miMessageBox(goFormat(L"The option %s could not be stored, nor were the options after it.\n%s",
                                      *writing, goText(gvGetErrorText(mlStoreResult))));
    else if (FAILED(mlStoreResult))
        mvShowFailure(mlStoreResult);
}

std::vector<CConvOpDlg::UnreadOption> CConvOpDlg::moGetUnreadOptions() const
{
    std::vector<UnreadOption> unread;
    for (const auto& [name, option] : moOptions)
    {
        // The type handed out is the one that the option wanted, not that of the stored value.
        if (option.mbKeepsStored())
            unread.push_back({name, option.moValue.vt});
    }
    return unread;
}

CConvOpDlg::OptionBinding& CConvOpDlg::moMakeBinding(const wchar_t* name, const Variant& initial,
                                                     OptionBinding::Exchange exchange)
{
    return moOptions[name] = {initial, initial, std::move(exchange), std::nullopt};
}

// A switch is exchanged as 0 or 1, and stays a switch.
CConvOpDlg::OptionBinding& CConvOpDlg::moBindInteger(const wchar_t* name, const Variant& initial,
                                                     std::function<void(const DataExchange&, int&)> exchange)
{
    return moMakeBinding(name, initial,
                         [exchange = std::move(exchange)](const DataExchange& controls, Variant& value) {
                             int number = value.vt == VT_BOOL ? value.mbAsBool() : value.miAsInt();
                             exchange(controls, number);
                             // Going back through the value's own type keeps it: a VT_BOOL true is
                             // shown as 1, comes back as 0 when unticked, and is kept as a VT_BOOL
                             // false.
                             value = Variant(number).moAs(value.vt);
                         });
}

CConvOpDlg::OptionBinding& CConvOpDlg::moBindCheck(const wchar_t* name, int id, const Variant& initial)
{
    return moBindInteger(name, initial, [id](auto& controls, int& value) { controls.mvCheck(id, value); });
}

CConvOpDlg::OptionBinding& CConvOpDlg::moBindCombo(const wchar_t* name, int id, int initial,
                                                   const Choices& choices)
{
    for (const auto& [text, value] : choices)
        ComboBox(moItem(id)).miAdd(text, value);
    return moBindInteger(name, initial, [id](auto& controls, int& value) { controls.mvCombo(id, value); });
}

CConvOpDlg::OptionBinding& CConvOpDlg::moBindUnit(const wchar_t* name)
{
    return moBindCombo(name, IDC_UNIT, 0,
                       {{goLocalText(28, L"Millimeters"), 0},
                        {goLocalText(29, L"Centimeters"), 1},
                        {goLocalText(30, L"Meters"), 2},
                        {goLocalText(31, L"Inches"), 3},
                        {goLocalText(32, L"Feets"), 4}});
}

void CConvOpDlg::mvBindRadios(const wchar_t* name, std::vector<std::pair<int, int>> buttons,
                              const Variant& initial)
{
    moBindInteger(name, initial, [buttons = std::move(buttons)](auto& controls, int& value) {
        controls.mvRadio(buttons, value);
    });
}

void CConvOpDlg::OnInitDialog()
{
    LayoutDialog::OnInitDialog();
    mvLoadOptions(false);
}

void CConvOpDlg::mvExchangeData(const DataExchange& exchange)
{
    for (auto& [name, option] : moOptions)
    {
        if (option.moExchange)
            option.moExchange(exchange, option.moValue);
    }
}

void CConvOpDlg::mvShowFailure(HRESULT code)
{
    moOwner.miMessageBox(goText(gvGetErrorText(code)));
}

// A host that cannot answer ends the load; a value that cannot be read ends nothing.
void CConvOpDlg::mvReadOptions()
{
    for (auto& [name, option] : moOptions)
    {
        option.moInPlaceOfStored.reset();
        const auto stored = goFindTaskValue(mpTask, name.c_str());
        // Without a stored value the present one stays, which is the initial value on a first
        // load.
        if (!stored)
            continue;

        const VARTYPE type = option.moValue.vt;
        Variant value;
        // The conversion has a guard of its own, so its failure marks this option and the loop
        // goes on. goFindTaskValue stands outside it, so a failure there ends the load.
        const HRESULT read =
            glGuard([&] { value = type == VT_BOOL ? Variant(stored->mbAsBool()) : stored->moAs(type); });
        if (SUCCEEDED(read))
            option.moValue = value;
        else
            option.moInPlaceOfStored = option.moValue;
    }
}

bool CConvOpDlg::mbAcceptOptions()
{
    if (!mbReadControls())
        return false;

    try
    {
        mvBeforeStore();
        return true;
    }
    catch (const DataExchange::Refusal& refusal)
    {
        moOwner.miMessageBox(refusal.moMessage);
        if (mhWindow)
            mvFocus(refusal.miControl);
        return false;
    }
}

// Until the user changes the value, or a reset replaces it.
bool CConvOpDlg::OptionBinding::mbKeepsStored() const
{
    return moInPlaceOfStored && moValue.vt == moInPlaceOfStored->vt &&
           moValue.moAsText() == moInPlaceOfStored->moAsText();
}

void CConvOpDlg::mvApplyRules() const
{
    for (const auto& [button, ids] : moRules)
    {
        for (const int id : ids)
            moItem(id).mvEnable(mbIsChecked(button));
    }
}
