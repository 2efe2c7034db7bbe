// What every test includes.
#pragma once

#include "framework/ComCall.h"

#include <gmock/gmock.h>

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
