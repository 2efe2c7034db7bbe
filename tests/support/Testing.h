// What every test includes.
#pragma once

#include "framework/ComCall.h"

#include <gmock/gmock.h>

#include <thread>

using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::Pair;
using testing::SizeIs;
using testing::UnorderedElementsAre;
using testing::UnorderedElementsAreArray;

using Texts = std::vector<std::wstring>;

#define EXPECT_RAISES(statement, code) EXPECT_EQ(glGuard([&] { static_cast<void>(statement); }), code)

// Equal in type as well as in value.
inline bool operator==(const Variant& left, const Variant& right)
{
    return left.vt == right.vt && left.moAsText() == right.moAsText();
}

inline void PrintTo(const Variant& value, std::ostream* stream)
{
    *stream << "type " << value.vt << ' ' << testing::PrintToString(value.moAsText());
}

// A host's thread may have used most of its stack when it calls in. Out of stack, the thread just ends.
template <class Work>
void gvOnSmallStack(Work work)
{
    bool finished = false;
    std::thread([&] {
        constexpr ULONG_PTR left = 128 * 1024;
        ULONG_PTR low = 0;
        ULONG_PTR high = 0;
        GetCurrentThreadStackLimits(&low, &high);
        volatile char* used = static_cast<char*>(_alloca(reinterpret_cast<ULONG_PTR>(&low) - low - left));
        used[0] = 0;
        work();
        finished = true;
    }).join();
    EXPECT_TRUE(finished);
}
