// Every host call of a conversion fails in its turn, and the CAD application dies at each of its calls in
// turn. However a run breaks, the worker must find the vault, the registry and the machine as they should be.
#include "tests/journeys/RunFixture.h"

#include <map>

namespace
{
struct Sweep
{
    const char* mpName;
    host::Variables moVariables;
};

const Sweep oSweeps[] = {
    {"KeepingOutputs", {}},
    {"ReplacingOutputs", {{L"ReplaceOutput", true}}},
};

// What the application writes down besides its calls.
constexpr std::wstring_view oNotes[] = {L"Answered", L"Ended", L"Launcher", L"MacroEnded", L"MacroError"};

using Settings = std::map<std::wstring, Registry::Value>;

void gvReadSettings(HKEY root, const std::wstring& path, Settings& settings)
{
    Registry key(root, path);
    wchar_t name[256];
    for (DWORD index = 0, length = std::size(name), type = 0, size = 0;
         RegEnumValueW(key, index, name, &length, nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
         ++index, length = std::size(name))
        settings[path + L'|' + name] = key.moRead(name).value_or(Registry::Value());
    for (const std::wstring& subKey : key.moListSubKeys())
        gvReadSettings(root, path + L'\\' + subKey, settings);
}

// All that the application, its add-ins and the vault keep for this user and machine.
Settings goReadSettings()
{
    Settings settings;
    for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
    {
        for (const wchar_t* path : {LR"(Software\Qorvane)", LR"(Software\Brannvik Werke)"})
            gvReadSettings(root, path, settings);
    }
    return settings;
}
} // namespace

class FaultSweepTest : public RunTest
{
protected:
    FaultSweepTest()
    {
        // The angle is missing, so that putting it back means deleting it.
        goKey(HKEY_CURRENT_USER, LR"(SOFTWARE\Qorvane\Qorvane 2025\Export Settings)")
            .mbWriteDword(L"STL Tessellation Number", 30);
        goKey(HKEY_CURRENT_USER, LR"(Software\Qorvane\AddInsStartup\Toolbox)").mbWriteDword(nullptr, 1);
        for (const std::wstring& source : moSources)
            moStore.moPutFile(source, oSourceContent);
    }

    // A conversion into a folder of its own, where the vault has the first source's output already.
    HRESULT mlConvert(int round)
    {
        moFolder = goFormat(L"Out%d", round);
        moStore.moPutFile(moFolder + L"\\a.stl", "old");
        host::Variables variables = moVariables;
        variables.insert({{L"FileFormat", 19},
                          {L"StlQuality", 3},
                          {L"StlCustomDeviation", 1.5},
                          {L"StlCustomAngle", 30.0},
                          {L"OutputPath", LR"(<VaultPath>\)" + moFolder + LR"(\<Filename>)"}});
        mvNewTask(TaskType::Convert, variables);

        moSettings = goReadSettings();
        moCheckedOut = moCheckedOutFiles();
        miHostObjects = ModuleLock::mzCount();
        host::Command command(HookRunTask, mpVault->mpUnknown(), mpInstance);
        std::vector<host::Selection> selection;
        for (const std::wstring& source : moSources)
            selection.push_back(mpVault->moSelect(source));
        command.mvSelect(selection);
        return command.mlSendTo(mpAddIn);
    }

    // What must hold after any run, whatever failed in it.
    void mvExpectSound(const std::wstring& fault) const
    {
        const bool refusedByInstance = fault.starts_with(L"Task.GetValue __type") ||
                                       fault.starts_with(L"Task.GetStatus") ||
                                       fault.starts_with(L"Task.SetStatus");
        EXPECT_TRUE(refusedByInstance || mpInstance->moProcessedFiles) << "no final status";
        if (mpInstance->miStatus == TaskStatus::Succeeded)
        {
            for (const wchar_t* output : {L"a.stl", L"b.stl"})
            {
                const host::StoredFile* file = moStore.mpFindFile(moFolder + L'\\' + output);
                EXPECT_TRUE(file && file->moLockComputer.empty() && file->moGetVersion().moContent != "old")
                    << "succeeded without " << goEncode(output);
            }
        }
        for (const std::wstring& source : moSources)
        {
            const host::StoredFile* file = moStore.mpFindFile(source);
            EXPECT_TRUE(file && file->moVersions.size() == 1 &&
                        file->moGetVersion().moContent == oSourceContent)
                << goEncode(source) << " changed";
        }
        const bool checkInFailed =
            fault.starts_with(L"CheckIn.") || fault.starts_with(L"Vault.CreateUtility 6");
        EXPECT_TRUE(checkInFailed || moCheckedOutFiles() == moCheckedOut) << "left checked out";
        EXPECT_EQ(goReadSettings(), moSettings);
        EXPECT_EQ(ModuleLock::mzCount(), miHostObjects) << "host objects left";
        mvExpectNothingLeft();
    }

    host::Variables moVariables; // of the sweep
    const Texts moSources = {L"a.qvnprt", L"b.qvnprt"};
    static constexpr char oSourceContent[] = "flat pattern = Flat";
    std::wstring moFolder;
    Settings moSettings;
    Texts moCheckedOut; // by an earlier run that failed to check in
    long miHostObjects = 0;
};

class HostFaultSweepTest : public FaultSweepTest, public testing::WithParamInterface<Sweep>
{
protected:
    HostFaultSweepTest() { moVariables = GetParam().moVariables; }
};

TEST_P(HostFaultSweepTest, AnyCallMayFail)
{
    for (int failing = 1;; ++failing)
    {
        int calls = 0;
        std::wstring fault;
        const host::CallObserver failingOne([&](const host::Call& call) {
            if (++calls != failing)
                return S_OK;
            fault = std::wstring(call.moName) + L' ' + std::wstring(call.moDetail);
            return E_FAIL;
        });
        const HRESULT result = mlConvert(failing);
        if (calls < failing)
        {
            EXPECT_EQ(result, S_OK);
            mvExpectOutcome(TaskStatus::Succeeded);
            EXPECT_GT(failing, 100) << "the run made too few calls to be swept";
            break;
        }
        SCOPED_TRACE(goEncode(goFormat(L"host call %d, %s", failing, fault)));
        mvExpectSound(fault);
    }
}

INSTANTIATE_TEST_SUITE_P(, HostFaultSweepTest, testing::ValuesIn(oSweeps),
                         [](const auto& sweep) { return sweep.param.mpName; });

// What the output does in the vault makes no difference to the application. Each process costs time, so the
// calls are shared out between three tests: each kills the application at every third of them.
class CadFaultSweepTest : public FaultSweepTest, public testing::WithParamInterface<int>
{
};

TEST_P(CadFaultSweepTest, TheApplicationMayDieAtAnyCall)
{
    Texts calls;
    moWorkstation.mvSetScenario({});
    ASSERT_EQ(mlConvert(0), S_OK);
    for (const cad::Workstation::Event& event : moWorkstation.moReadJournal())
    {
        if (std::ranges::find(oNotes, event.moName) == std::end(oNotes))
            calls.push_back(event.moName);
    }

    for (int dying = GetParam(); dying <= static_cast<int>(calls.size()); dying += 3)
    {
        moWorkstation.mvSetScenario(goEncode(goFormat(L"fault = *; %d; crash", dying - 1)));
        static_cast<void>(mlConvert(dying));
        ASSERT_TRUE(moWorkstation.mbAllFaultsHappened()) << "the application made fewer calls than before";
        SCOPED_TRACE(goEncode(goFormat(L"application call %d, %s", dying, calls[dying - 1])));
        mvExpectSound(L"Application." + calls[dying - 1]);
    }
}

INSTANTIATE_TEST_SUITE_P(, CadFaultSweepTest, testing::Values(1, 2, 3),
                         [](const auto& first) { return "FromCall" + std::to_string(first.param); });
