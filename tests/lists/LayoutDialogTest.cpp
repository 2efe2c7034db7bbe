#include "lists/LayoutDialog.h"
#include "tests/support/Testing.h"

// A window keeps its distance to the sides that it is anchored to, and its size between two of them.
TEST(LayoutDialogTest, AWindowFollowsTheSidesThatItIsAnchoredTo)
{
    constexpr RECT bounds{10, 20, 30, 40};
    struct Row
    {
        int miAnchors;
        SIZE moGrowth;
        RECT moExpected;
    };
    const Row rows[] = {
        {0, {5, 7}, bounds},
        {StrWnd::Left | StrWnd::Top, {5, 7}, bounds},
        {StrWnd::Right, {5, 7}, {15, 20, 35, 40}},
        {StrWnd::Bottom, {5, 7}, {10, 27, 30, 47}},
        {StrWnd::Right | StrWnd::Bottom, {5, 7}, {15, 27, 35, 47}},
        {StrWnd::Left | StrWnd::Right | StrWnd::Bottom, {5, 7}, {10, 27, 35, 47}},
        {StrWnd::AllSides, {5, 7}, {10, 20, 35, 47}},
        {StrWnd::AllSides, {-5, -7}, {10, 20, 25, 33}},
    };
    for (const auto& [anchors, growth, expected] : rows)
    {
        const RECT place = goFollowAnchors(bounds, anchors, growth);
        EXPECT_TRUE(EqualRect(&place, &expected))
            << anchors << " grown " << growth.cx << ": " << place.left << ',' << place.top << ',' << place.right
            << ',' << place.bottom;
    }
}
