// The CAD application from outside: installing it, telling it how to behave, and seeing what it did.
#pragma once

#include "standins/common/TextFile.h"

#include <cstdint>

namespace cad
{
// Installs the application for this process and its children, and ends what is left of it afterwards.
class Workstation
{
public:
    struct Event
    {
        std::int64_t miTime; // by the performance counter
        std::wstring moName;
        std::wstring moDetail;
    };

    explicit Workstation(std::wstring home);
    Workstation(const Workstation&) = delete;
    Workstation& operator=(const Workstation&) = delete;
    ~Workstation();

    // Holds for the processes started from now on, and begins a new journal. See Scenario.h for the lines.
    void mvSetScenario(std::string_view lines) const;
    void mvInstallConnectedPlatform() const;
    void mvAddPrinter(const std::wstring& name) const;

    [[nodiscard]] std::vector<Event> moReadJournal() const;
    [[nodiscard]] bool mbAllFaultsHappened() const;
    [[nodiscard]] std::vector<std::wstring> moDetailsOf(std::wstring_view event) const;

    // Empties the printers' trays. Each job has a line "printer".
    [[nodiscard]] std::vector<KeyedText> moTakePrintJobs() const;

    [[nodiscard]] static std::vector<unsigned long> mzRunningProcesses();

private:
    std::wstring moHome;
};
} // namespace cad
