// A task being defined in the host's properties dialog.
#pragma once

#include "tests/journeys/WindowFixture.h"
#include "util/Text.h"

class SetupTest : public WindowTest
{
protected:
    static constexpr wchar_t moConversion[] = L"Conversion Settings";
    static constexpr wchar_t moOutput[] = L"Output File Details";
    static constexpr wchar_t moFailure[] = L"An unspecified error occurred.";

    SetupTest() { moVariables[L"__type"] = 1; }

    host::PropertiesDialog moOpen() { return {mpAddIn, *mpVault, *mpTask}; }

    // Opens the dialog, works on one page and confirms.
    void mvEdit(const wchar_t* page, const std::function<void(Window)>& work)
    {
        auto dialog = moOpen();
        work(dialog.moShowPage(page));
        dialog.mvPressOk();
        EXPECT_TRUE(dialog.mbAccepted);
    }

    // Opens the dialog once for each call of the host that opening it makes, failing that call, and confirms;
    // the variables and the menu command must then be what they were. The last round fails nothing.
    void mvExpectEachFailedLoadStoresNothing()
    {
        moOpen().mvPressOk();
        const Texts before = mzDescribe(moVariables);
        int calls = 0;
        for (int failing = 0; failing == 0 || calls >= failing; ++failing)
        {
            calls = 0;
            std::optional<host::CallObserver> observer(
                [&](const host::Call&) { return calls++ == failing ? E_FAIL : S_OK; });
            auto dialog = moOpen();
            observer.reset();
            if (dialog.mbIsOpen())
                dialog.mvPressOk();
            EXPECT_EQ(mzDescribe(moVariables), before) << "call " << failing;
            EXPECT_THAT(mpTask->moMenuCommands, SizeIs(1)) << "call " << failing;
        }
        EXPECT_GT(calls, 40) << "too few calls to be swept";
    }

    // A value with its type: 3, 3.0f, 3.0, true or "3".
    static std::wstring mzDescribe(const Variant& value)
    {
        switch (value.vt)
        {
        case VT_I4:
            return value.moAsText();
        case VT_R4:
            return goFormatFixed(value.fltVal, 1) + L'f';
        case VT_R8:
            return goFormatFixed(value.dblVal, 1);
        case VT_BOOL:
            return value.boolVal == VARIANT_TRUE ? L"true" : value.boolVal ? L"?" : L"false";
        case VT_BSTR:
            return L'"' + value.moAsText() + L'"';
        default:
            return L"?";
        }
    }

    static Texts mzDescribe(const host::Variables& variables)
    {
        Texts lines;
        for (const auto& [name, value] : variables)
            lines.push_back(name + L'=' + mzDescribe(value));
        return lines;
    }

    // For a list such as "A=1 B=true".
    void mvExpectStored(std::wstring_view settings) const
    {
        for (const std::wstring& setting : goSplit(settings, L' '))
        {
            const std::wstring name = setting.substr(0, setting.find(L'='));
            EXPECT_EQ(moVariables.contains(name) ? name + L'=' + mzDescribe(moVariables.at(name)) : L"absent",
                      setting);
        }
    }

    // The shown dialog inside a page or a frame; null when there is none.
    static Window mzPanelOf(Window parent)
    {
        Window panel = FindWindowExW(parent, nullptr, WC_DIALOG, nullptr);
        while (panel && !panel.mbIsShown())
            panel = FindWindowExW(parent, panel, WC_DIALOG, nullptr);
        return panel;
    }

    static void mzClickAll(Window dialog, std::initializer_list<int> ids)
    {
        for (const int id : ids)
            User::mzClick(dialog.moItem(id));
    }

    ComPtr<host::TaskProperties> mpTask = goCreate<host::TaskProperties>();
    host::Variables& moVariables = mpTask->moVariables;
};
