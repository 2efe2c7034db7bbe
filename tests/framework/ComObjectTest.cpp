#include "framework/ClassFactory.h"
#include "sdk/Kov.h"
#include "tests/support/Testing.h"

namespace
{
struct Inner final : ComObject<KovPosition>
{
    STDMETHODIMP mlIsEnd() noexcept override { return S_FALSE; }
};

struct Outer final : ComObject<KovCmdManager>
{
    STDMETHODIMP mlAddHook(long, long) noexcept override { return S_OK; }
};
} // namespace

TEST(ComObject, AnAggregatedObjectTakesOnTheOuterIdentity)
{
    {
        const auto factory = ClassFactory<Inner>::mzCreate();
        const auto outer = goCreate<Outer>();
        ComPtr<KovPosition> refused;
        EXPECT_EQ(factory->CreateInstance(outer, IID_PPV_ARGS(refused.mpPut())), CLASS_E_NOAGGREGATION);

        ComPtr<IUnknown> inner;
        ASSERT_EQ(factory->CreateInstance(outer, IID_PPV_ARGS(inner.mpPut())), S_OK);
        const auto position = goQuery<KovPosition>(inner);
        EXPECT_EQ(goQuery<IUnknown>(position), goQuery<IUnknown>(outer));
        EXPECT_TRUE(goTryQuery<KovCmdManager>(position));
        EXPECT_FALSE(goTryQuery<KovCmdManager>(inner));
    }
    EXPECT_EQ(ModuleLock::mzCount(), 0);
}

TEST(ComObject, NoExceptionPassesTheBoundary)
{
    EXPECT_EQ(glGuard([] { gvRaise(E_ACCESSDENIED); }), E_ACCESSDENIED);
    EXPECT_EQ(glGuard([] { throw std::bad_alloc(); }), E_OUTOFMEMORY);
    EXPECT_EQ(glGuard([] { throw 42; }), E_UNEXPECTED);
    EXPECT_EQ(glGuard([] { return ComPtr<KovPosition>()->mlIsEnd(); }), E_POINTER);
    EXPECT_EQ(glGuard([] { return goCreate<Inner>()->mlIsEnd(); }), S_FALSE);
}
