#include "vault/TaskValues.h"
#include "tests/support/Fixtures.h"

TEST(TaskValues, BehaveAlikeOnBothHostObjects)
{
    const ComPtr<IUnknown> tasks[] = {goCreate<host::TaskProperties>(), goCreate<host::TaskInstance>()};
    for (IUnknown* task : tasks)
    {
        Variant value = L"stale";
        EXPECT_FALSE(gbGetTaskValue(task, L"Name", &value));
        EXPECT_EQ(value.vt, VT_EMPTY);

        gvSetTaskValue(task, L"Name", 1.5);
        EXPECT_TRUE(gbGetTaskValue(task, L"Name", &value));
        EXPECT_EQ(value, Variant(1.5));

        const auto failing = goFailCalls(L"Task.", E_KOV_PERMISSION_DENIED);
        EXPECT_RAISES(gbGetTaskValue(task, L"Name", &value), E_KOV_PERMISSION_DENIED);
        EXPECT_RAISES(gvSetTaskValue(task, L"Name", 1), E_KOV_PERMISSION_DENIED);
    }
}

TEST(TaskValues, RefuseAnObjectThatIsNoTask)
{
    EXPECT_RAISES(goFindTaskValue(goCreate<host::CmdManager>(), L"Name"), E_POINTER);
    EXPECT_RAISES(gvSetTaskValue(nullptr, L"Name", 1), E_POINTER);
}
