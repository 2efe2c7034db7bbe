// The CAD application misbehaves at each of its calls in turn, the polite close among them.
#include "tests/journeys/FaultSweep.h"

using namespace std::string_view_literals;

namespace
{
struct CadFault
{
    const char* mpName;
    const wchar_t* mpScenario; // after "fault = *; <calls to pass>; "
    int miShards;              // a fault that holds the application until a time-out costs a second a call
};

// A box of the application's own title is answered by the watchdog; one of another stays until a time-out.
constexpr CadFault oCadFaults[] = {
    {"Dies", L"crash", 4},
    {"NeverReturns", L"hang", 8},
    {"Refuses", L"fail; 0x80070005", 4},
    {"OpensItsBox", L"pop-up; Qorvane", 4},
    {"OpensAStrangeBox", L"pop-up; Export", 8},
    {"PretendsToWrite", L"ignore", 4}, // at a write: an output announced and never written
    {"WritesQuietly", L"mute", 4},     // at a save: an output written and never announced
};

struct CadSweep
{
    const SweptTask* mpTask;
    std::optional<size_t> moFault; // when there is none, the faults take turns from call to call
    int miShard;                   // each process costs time, so the calls are shared out between shards
    int miShards;
};

std::vector<CadSweep> goCadSweeps()
{
    std::vector<CadSweep> sweeps;
    const auto add = [&](const SweptTask& task, std::optional<size_t> fault, int shards) {
        for (int shard = 0; shard < shards; ++shard)
            sweeps.push_back({&task, fault, shard, shards});
    };
    for (size_t fault = 0; fault < std::size(oCadFaults); ++fault)
        add(goConvertKeeping, fault, oCadFaults[fault].miShards);
    add(goPrint, std::nullopt, 6);
    add(goScript, std::nullopt, 4);
    return sweeps;
}
} // namespace

class CadFaultSweepTest : public FaultSweepTest, public testing::WithParamInterface<CadSweep>
{
};

TEST_P(CadFaultSweepTest, TheApplicationMayMisbehaveAtAnyCall)
{
    const auto& [task, onlyFault, shard, shards] = GetParam();
    const Texts calls = moCallsOfAnUntroubledRun(*task);
    ASSERT_EQ(calls.back(), L"QuitSession") << "the polite close is not swept";

    int runs = 0;
    for (int failing = shard + 1; failing <= static_cast<int>(calls.size()); failing += shards, ++runs)
    {
        const CadFault& fault = oCadFaults[onlyFault.value_or((failing - 1) % std::size(oCadFaults))];
        mbHurryAtFault = fault.mpScenario == L"hang"sv || fault.mpScenario == L"pop-up; Export"sv;
        mbPrinterLies = fault.mpScenario == L"ignore"sv && calls[failing - 1] == L"WriteOutput";
        SCOPED_TRACE(goEncode(goFormat(L"application call %d, %s: ", failing, calls[failing - 1])) +
                     fault.mpName);
        // On a busy machine, a watch that time has sped up may end the application before the call that fails;
        // such a run must be sound too, and is made again.
        for (int attempt = 0; attempt < 3 && (attempt == 0 || !moWorkstation.mbAllFaultsHappened()); ++attempt)
        {
            moWorkstation.mvSetScenario(
                goEncode(goFormat(L"fault = *; %d; %s", failing - 1, fault.mpScenario)));
            static_cast<void>(mlRun(*task, failing));
            mvExpectSound(*task);
        }
        ASSERT_TRUE(moWorkstation.mbAllFaultsHappened()) << "the application made fewer calls than before";
    }
    std::printf("Swept %d runs of %zu calls\n", runs, calls.size());
}

INSTANTIATE_TEST_SUITE_P(, CadFaultSweepTest, testing::ValuesIn(goCadSweeps()), [](const auto& sweep) {
    return std::string(sweep.param.mpTask->mpName) + "_" +
           (sweep.param.moFault ? oCadFaults[*sweep.param.moFault].mpName : "MisbehavesInEveryWay") + "_" +
           std::to_string(sweep.param.miShard + 1) + "Of" + std::to_string(sweep.param.miShards);
});
