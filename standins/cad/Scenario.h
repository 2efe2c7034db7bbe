// The one point that every call to the application passes, where it is written down and can go wrong.
//
// The folder named by QORVAPP_HOME holds the journal, the printers and scenario.txt, whose lines are
//     revision = 21.2                  what the application says it is
//     moniker = Qorvane_X_%d           the name under which it registers
//     fault = SaveAs; 2; crash         let two calls of that name (* for any) pass, then misbehave once
//     announce = after writing         SaveAs tells of its file once it is written, not before
//     launcher = leaves a process      the connected launcher leaves a process of its own running, for a minute
// The faults: crash, hang, fail [; <code>], ignore (succeed and do nothing), mute (do the call and fire no
// event), grow; <MiB>, pop-up; <title>, stray pop-up; <title>.
// "Start" and "Register" count as calls. A fault that has happened is struck out, so that a restart gets on.
#pragma once

#include "framework/ComCall.h"
#include "standins/common/TextFile.h"

namespace cad
{
constexpr wchar_t goHomeVariable[] = L"QORVAPP_HOME";
constexpr wchar_t goScenarioFile[] = L"scenario.txt";
constexpr wchar_t goJournalFile[] = L"journal.txt";

class Scenario
{
public:
    [[nodiscard]] static Scenario& mzGet();

    [[nodiscard]] std::wstring moSetting(std::wstring_view name, std::wstring_view absent) const;
    [[nodiscard]] const std::wstring& moGetHome() const { return moHome; }

    void mvNote(std::wstring_view event, std::wstring detail = {}) const;

    // S_OK lets the call go on; S_FALSE has it do nothing and succeed.
    [[nodiscard]] HRESULT mlPass(std::wstring_view call, std::wstring detail);

    HWND mhMainWindow = nullptr;
    bool mbMuted = false; // while a call runs that reports nothing of what it does

private:
    struct Fault
    {
        std::wstring moCall;
        int miToPass;
        std::wstring moLine;
    };

    Scenario();
    HRESULT mlMisbehave(const std::wstring& action, const std::wstring& argument);

    std::wstring moHome;
    KeyedText moText;
    std::vector<Fault> moFaults;
};

// Runs the body of a method as a call of the method's name.
template <class Body>
HRESULT glCall(Body&& body, std::wstring detail = {}, std::string_view name = __builtin_FUNCTION()) noexcept
{
    Scenario& scenario = Scenario::mzGet();
    const bool muted = scenario.mbMuted;
    const HRESULT verdict =
        glGuard([&] { return scenario.mlPass(std::wstring(name.begin(), name.end()), std::move(detail)); });
    const HRESULT result = verdict == S_OK ? glGuard(body) : FAILED(verdict) ? verdict : S_OK;
    scenario.mbMuted = muted;
    return result;
}

// A call that only gives a value.
template <class T, class Value>
HRESULT glGive(T* result, const Value& value, std::string_view name = __builtin_FUNCTION()) noexcept
{
    return glCall([&] { return glAnswer(result, value); }, {}, name);
}

// A call that is only written down.
inline HRESULT glNote(std::wstring detail, std::string_view name = __builtin_FUNCTION()) noexcept
{
    return glCall([] {}, std::move(detail), name);
}
} // namespace cad
