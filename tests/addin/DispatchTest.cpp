/*
 * Calls the add-in's entry points as a host would and checks the codes that come back, for missing
 * arguments, wrong objects and commands that it does not handle. A second test checks how the task
 * type is read from an instance's variables. The HostTest fixture supplies the vault and the
 * instance that both tests use.
 */
#include "addin/CQVTaskAddIn.h"
#include "tests/support/Fixtures.h"

using DispatchTest = HostTest;

TEST_F(DispatchTest, RefusesBadArgumentsAndIgnoresOtherCommands)
{
    const ComPtr<IKovAddIn5> addIn = goCreate<CQVTaskAddIn>();
    const auto manager = goCreate<host::CmdManager>();
    AddInInfo info{};
    EXPECT_EQ(addIn->mlGetAddInInfo(nullptr, nullptr, manager), E_POINTER);
    EXPECT_EQ(addIn->mlGetAddInInfo(&info, nullptr, nullptr), E_POINTER);
    // The calls with a null argument must fail before any hook is added.
    EXPECT_THAT(manager->moHooks, IsEmpty());

    host::Command command(39, mpVault->mpUnknown(), mpInstance);
    EXPECT_EQ(addIn->mlOnCommand(nullptr, &command.mpFiles), E_POINTER);
    EXPECT_EQ(addIn->mlOnCommand(&command.moRecord, nullptr), E_POINTER);
    EXPECT_EQ(command.mlSendTo(addIn), S_OK);
    EXPECT_EQ(host::Command(46, mpVault->mpUnknown(), mpInstance).mlSendTo(addIn), S_OK);
    // An object of the wrong kind in the vault's place gives E_NOINTERFACE, while none at all
    // gives E_POINTER.
    EXPECT_EQ(host::Command(HookRunTask, mpInstance, mpInstance).mlSendTo(addIn), E_NOINTERFACE);
    EXPECT_EQ(host::Command(HookRunTask, nullptr, mpInstance).mlSendTo(addIn), E_POINTER);

    // A hook that the host calls without its object is refused, never followed to nowhere.
    for (const long hook :
         {HookSetupPages, HookSetupConfirm, HookShowDetails, HookRunTask, HookPrepareLaunch, HookConfirmLaunch})
        EXPECT_EQ(host::Command(hook, mpVault->mpUnknown(), nullptr, L"OK").mlSendTo(addIn), E_POINTER) << hook;

    // A failure to add a hook has to come out as the result of mlGetAddInInfo, not be swallowed.
    const auto failing = goFailCalls(L"CmdManager.AddHook");
    EXPECT_EQ(addIn->mlGetAddInInfo(&info, nullptr, manager), E_FAIL);
}

TEST_F(DispatchTest, TheTaskTypeIsConvertedAndNotRangeChecked)
{
    // Without the variable the type is 3. The text 2 is converted, and 17 passes as it is, since
    // the range is not checked. The text print cannot be converted, and leaves the output at 0.
    const std::tuple<host::Variables, HRESULT, int> cases[] = {
        {{}, S_OK, 3},
        {{{L"__type", L"2"}}, S_OK, 2},
        {{{L"__type", 17}}, S_OK, 17},
        {{{L"__type", L"print"}}, DISP_E_TYPEMISMATCH, 0},
    };
    for (const auto& [variables, result, expected] : cases)
    {
        TaskType type{};
        EXPECT_EQ(CQVTaskAddIn::miGetTaskType(goCreate<host::TaskInstance>(variables), true, &type), result);
        EXPECT_EQ(static_cast<int>(type), expected);
    }

    TaskType type{};
    EXPECT_EQ(CQVTaskAddIn::miGetTaskType(mpInstance, false, &type), E_POINTER);
}
