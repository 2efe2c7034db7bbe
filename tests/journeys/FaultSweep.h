// A run of each task type, over and over, while the host or the CAD application fails at one call after
// another. However a run breaks, it must end with a status that tells the truth, and leave the vault, the
// registry and the machine as they were.
#pragma once

#include "tests/journeys/RunFixture.h"

#include <chrono>
#include <map>
#include <thread>

struct SweptTask
{
    const char* mpName;
    TaskType meType;
    host::Variables moVariables;
    Texts moSources;
};

// Convert, print and script runs of two files each.
extern const SweptTask goConvertKeeping, goConvertReplacing, goPrint, goScript;

// What the host refused of a run.
struct Refusals
{
    Texts moCalls;
    bool mbFinalStatus = false;  // the last call that read or set the status refused, or the read of the type
    bool mbLog = false;          // a call that brings the error log into the vault
    std::wstring_view moSubject; // what the last call that named a path was about

    void mvNote(const host::Call& call, bool refused);
};

// How a run that overstayed a minute ended: by one of the add-in's time-outs, or held until the sweep ended it.
struct Overstay
{
    bool mbOverdue = false;
    bool mbHeld = false;
};

using Settings = std::map<std::wstring, Registry::Value>;

class FaultSweepTest : public RunTest
{
protected:
    FaultSweepTest();

    // Runs the task afresh, with outputs into a folder of the round's own. A run that has not ended after a
    // minute is given the add-in's own time-outs fast; one that even they leave held is failed, and the
    // application ended, so that the sweep goes on. Round 0 is the run without faults: nothing should keep it
    // a minute, so when something does, what each thread waits for is written down before time flies.
    HRESULT mlRun(const SweptTask& task, int round);

    // What a run without faults leaves.
    void mvExpectUntroubled(const SweptTask& task);

    // The application's calls in a run without faults, which also sets the baselines of the sweep.
    Texts moCallsOfAnUntroubledRun(const SweptTask& task);

    // What must hold after any run, whatever failed in it.
    void mvExpectSound(const SweptTask& task, const Refusals& refused = {}) const;

    // Faults that keep the application busy until its time-out are waited out fast.
    bool mbHurryAtFault = false;

    // A printer that takes a job and prints nothing is beyond what the add-in can see.
    bool mbPrinterLies = false;

private:
    void mvExpectStatusTellsTheTruth(const SweptTask& task) const;
    void mvExpectWorkDone(const SweptTask& task) const;
    void mvExpectLogsInVault(bool statusSet, bool logRefused) const;
    [[nodiscard]] Texts moLogsOfTheRun() const;
    [[nodiscard]] std::wstring moLastCalls() const;
    [[nodiscard]] FileStates moFilesOutsideTheVault() const;

    std::wstring moOutputFolder; // of the round's outputs
    Settings moSettings;
    FileStates moOutside;
    Texts moCheckedOut; // by an earlier run that failed to check in
    long miHostObjects = 0;
    Overstay moOverstay;
    std::chrono::steady_clock::duration moTook{};
};
