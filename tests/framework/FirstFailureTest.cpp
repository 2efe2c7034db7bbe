#include "framework/FirstFailure.h"
#include "tests/support/Testing.h"

#include <new>

TEST(FirstFailure, AFailureStaysAndAVerdictStaysFromItsFirstCodeThatIsNotOk)
{
    using Keeps = FirstFailure::Keeps;
    struct Case
    {
        Keeps meKeeps;
        HRESULT mlStart;
        std::vector<HRESULT> moSteps;
        HRESULT mlEnd;
    };
    const Case cases[] = {
        {Keeps::Failure, S_OK, {}, S_OK},
        {Keeps::Failure, S_FALSE, {S_OK}, S_OK}, // a cancelled run that ends well is no longer S_FALSE
        {Keeps::Failure, S_OK, {S_OK, S_FALSE}, S_FALSE},
        {Keeps::Failure, S_OK, {S_FALSE, E_FAIL, S_OK, E_ACCESSDENIED}, E_FAIL},
        {Keeps::Failure, E_ABORT, {S_OK, E_FAIL}, E_ABORT},
        {Keeps::Verdict, S_FALSE, {E_FAIL, S_OK}, S_FALSE},
        {Keeps::Verdict, S_OK, {S_OK, E_FAIL, E_ABORT}, E_FAIL},
        {Keeps::Verdict, E_ABORT, {E_FAIL}, E_ABORT},
    };
    for (const auto& [keeps, start, steps, end] : cases)
    {
        FirstFailure result(start, keeps);
        for (const HRESULT step : steps)
            result.mvTake(step);
        EXPECT_EQ(result.mlGet(), end) << static_cast<int>(keeps) << ' ' << start << ' ' << steps.size();
    }
}

TEST(FirstFailure, AGuardedStepIsTakenAfterAFailureAndWhatItRaisesIsItsCode)
{
    FirstFailure result(S_OK);
    int taken = 0;
    result.mvTakeGuarded([&] {
        ++taken;
        gvRaise(E_ACCESSDENIED);
    });
    result.mvTakeGuarded([&] { return ++taken, S_OK; });
    result.mvTakeGuarded([&] { ++taken; });
    EXPECT_EQ(taken, 3);
    EXPECT_EQ(result.mlGet(), E_ACCESSDENIED);

    FirstFailure untroubled(S_FALSE);
    untroubled.mvTakeGuarded([] { return S_FALSE; });
    untroubled.mvTakeGuarded([] {});
    EXPECT_EQ(untroubled.mlGet(), S_OK);
    untroubled.mvTakeGuarded([]() -> HRESULT { throw std::bad_alloc(); });
    EXPECT_EQ(untroubled.mlGet(), E_OUTOFMEMORY);
}
