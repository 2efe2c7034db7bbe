// Every host call of a run fails in its turn: once, or from then on, in each way that a vault can fail.
#include "tests/journeys/FaultSweep.h"

namespace
{
struct HostFault
{
    // Becomes part of the test's name, so it may hold only letters and digits and must differ from
    // row to row.
    const char* mpName;
    HRESULT miCode;
    bool mbForGood; // every call from the failing one on fails alike
};

// Single and lasting faults alternate, which the sweeps that take turns depend on, as they go
// through the rows by the number of the failing call.
constexpr HostFault oHostFaults[] = {
    {"Fails", E_FAIL, false},
    {"FailsForGood", E_FAIL, true},
    {"IsGone", RPC_E_DISCONNECTED, false},
    {"IsGoneForGood", RPC_E_DISCONNECTED, true},
    {"RunsOutOfMemory", E_OUTOFMEMORY, false},
    {"RunsOutOfMemoryForGood", E_OUTOFMEMORY, true},
    {"DeniesPermission", E_KOV_PERMISSION_DENIED, false},
    {"DeniesPermissionForGood", E_KOV_PERMISSION_DENIED, true},
    {"IsLockedByAnother", E_KOV_LOCKED, false},
    {"IsLockedByAnotherForGood", E_KOV_LOCKED, true},
};

struct HostSweep
{
    const SweptTask* mpTask;
    std::optional<size_t> moFault; // when there is none, the faults take turns from call to call
    int miShard;                   // each run costs time, so the calls are shared out between shards
};

constexpr int iShards = 2;

// The two converting tasks meet each of the ten faults in both shards, which makes 40 sweeps;
// printing and the script add two each, so there are 44.
std::vector<HostSweep> goHostSweeps()
{
    std::vector<HostSweep> sweeps;
    const auto add = [&](const SweptTask* task, std::optional<size_t> fault) {
        for (int shard = 0; shard < iShards; ++shard)
            sweeps.push_back({task, fault, shard});
    };
    for (const SweptTask* task : {&goConvertKeeping, &goConvertReplacing})
    {
        for (size_t fault = 0; fault < std::size(oHostFaults); ++fault)
            add(task, fault);
    }
    add(&goPrint, std::nullopt);
    add(&goScript, std::nullopt);
    return sweeps;
}
} // namespace

class HostFaultSweepTest : public FaultSweepTest, public testing::WithParamInterface<HostSweep>
{
};

TEST_P(HostFaultSweepTest, AnyCallMayFail)
{
    const auto& [task, onlyFault, shard] = GetParam();
    static_cast<void>(moCallsOfAnUntroubledRun(*task));
    // The first shard takes calls 1, 3, 5 and the second 2, 4, 6. The loop has no end of its own:
    // it stops at the first number that a run does not reach.
    for (int failing = shard + 1;; failing += iShards)
    {
        // When the faults take turns, call 1 has row 0 and call 11 has it again. With two shards
        // the first then meets only the single faults and the second only the lasting ones.
        const HostFault& fault = oHostFaults[onlyFault.value_or((failing - 1) % std::size(oHostFaults))];
        int calls = 0;
        Refusals refused;
        // Must exist before the run starts and is made anew for each, so that the count begins at
        // zero every time.
        const host::CallObserver failingOnes([&](const host::Call& call) {
            ++calls;
            const bool refusing = calls == failing || (calls > failing && fault.mbForGood);
            refused.mvNote(call, refusing);
            return refusing ? fault.miCode : S_OK;
        });
        const HRESULT result = mlRun(*task, failing);
        // Nothing was refused in this run, so it has to succeed. The lower bound keeps a task that
        // made hardly any calls from passing as swept. A first shard that stops at 51 has swept
        // (51 - 1) / 2 = 25 runs.
        if (calls < failing)
        {
            EXPECT_EQ(result, S_OK);
            EXPECT_GT(failing, 50) << "the run made too few calls to be swept";
            std::printf("Swept %d runs\n", (failing - 1) / iShards);
            break;
        }
        // Comes after the check above, since front() needs a noted call and only a run that
        // reached the failing one is sure to have it.
        SCOPED_TRACE(goEncode(goFormat(L"host call %d, %s: ", failing, refused.moCalls.front())) +
                     fault.mpName);
        mvExpectSound(*task, refused);
    }
}

// A name reads like "<task>_IsGone_1Of2", with the shard counted from one.
INSTANTIATE_TEST_SUITE_P(, HostFaultSweepTest, testing::ValuesIn(goHostSweeps()), [](const auto& sweep) {
    return std::string(sweep.param.mpTask->mpName) + "_" +
           (sweep.param.moFault ? oHostFaults[*sweep.param.moFault].mpName : "FailsInEveryWay") + "_" +
           std::to_string(sweep.param.miShard + 1) + "Of" + std::to_string(iShards);
});
