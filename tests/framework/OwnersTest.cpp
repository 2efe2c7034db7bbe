#include "framework/Handle.h"
#include "tests/support/Testing.h"

namespace
{
std::vector<std::intptr_t> goClosed;

void gvRecordClose(HANDLE handle)
{
    goClosed.push_back(reinterpret_cast<std::intptr_t>(handle));
}

using Recorded = UniqueHandle<HANDLE, gvRecordClose, -1>;

HANDLE ghFake(std::intptr_t value)
{
    return reinterpret_cast<HANDLE>(value);
}

// Counts its references, without deleting itself at the end.
struct Counted final : IUnknown
{
    STDMETHODIMP QueryInterface(REFIID, void** result) noexcept override
    {
        *result = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() noexcept override { return ++miReferences; }
    STDMETHODIMP_(ULONG) Release() noexcept override { return --miReferences; }

    ULONG miReferences = 1;
};
} // namespace

TEST(UniqueHandle, ClosesEachHandleOnceWhenItsLastOwnerLetsGo)
{
    goClosed.clear();
    {
        Recorded first(ghFake(1));
        Recorded second(std::move(first));
        EXPECT_FALSE(first);
        EXPECT_EQ(second.get(), ghFake(1));

        Recorded third(ghFake(3));
        third = std::move(second); // 3 goes now, 1 moves on
        third = std::move(third);
        third.reset(ghFake(4)); // 1 goes
        EXPECT_THAT(goClosed, ElementsAre(3, 1));

        Recorded released(ghFake(5));
        EXPECT_EQ(released.release(), ghFake(5));
        const Recorded none(INVALID_HANDLE_VALUE);
        EXPECT_FALSE(none);
        EXPECT_EQ(none.get(), nullptr);
    }
    EXPECT_THAT(goClosed, ElementsAre(3, 1, 4));
}

TEST(UniqueHandle, AKernelHandleEndsWithItsOwner)
{
    HANDLE event = nullptr;
    DWORD flags = 0;
    {
        const Handle owner(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        event = owner;
        ASSERT_TRUE(GetHandleInformation(event, &flags));
    }
    EXPECT_FALSE(GetHandleInformation(event, &flags));
}

TEST(ComPtr, AnAdoptedReferenceIsReleasedButNotAdded)
{
    Counted object;
    {
        const auto adopted = ComPtr<IUnknown>::mzAdopt(&object);
        EXPECT_EQ(object.miReferences, 1u);
        const ComPtr<IUnknown> shared = adopted;
        EXPECT_EQ(object.miReferences, 2u);
    }
    EXPECT_EQ(object.miReferences, 0u);
    EXPECT_FALSE(ComPtr<IUnknown>::mzAdopt(nullptr));
}
