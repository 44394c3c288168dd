// Boxes of the sheet: the half-open test of whether one holds a point, with and without a
// margin, and the box that points span.
#include "geometry/Rect.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace softkey {
namespace {

TEST(Rect, HoldsItsLeftAndTopEdgesButNotItsRightAndBottomOnes)
{
    const Rect box{10, 20, 30, 40};
    struct Case {
        int64_t x, y;
        bool in;     // Contains
        bool nearIn; // ContainsWithin, margin 5
    } cases[] = {
        {10, 20, true, true},  {29, 39, true, true},   {30, 25, false, true},  {15, 40, false, true},
        {9, 25, false, true},  {15, 19, false, true},  {5, 15, false, true},   {34, 44, false, true},
        {4, 25, false, false}, {35, 25, false, false}, {15, 14, false, false}, {15, 45, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(box.Contains(c.x, c.y), c.in) << c.x << "," << c.y;
        EXPECT_EQ(box.ContainsWithin(c.x, c.y, 5), c.nearIn) << c.x << "," << c.y;
    }

    // An empty box holds nothing, but grown it holds what lies around it.
    const Rect flat{10, 20, 10, 40};
    EXPECT_TRUE(flat.IsEmpty());
    EXPECT_FALSE(flat.Contains(10, 30));
    EXPECT_TRUE(flat.ContainsWithin(10, 30, 1));
    EXPECT_FALSE(flat.ContainsWithin(11, 30, 1));

    // The margin reaches past the limits of 32 bits.
    const Rect far{INT32_MAX - 10, INT32_MIN, INT32_MAX, INT32_MIN + 10};
    EXPECT_TRUE(far.ContainsWithin(int64_t{INT32_MAX} + 199, int64_t{INT32_MIN} - 200, 200));
    EXPECT_FALSE(far.ContainsWithin(int64_t{INT32_MAX} + 200, int64_t{INT32_MIN}, 200));
}

TEST(Rect, TheBoxPointsSpanLeavesOutTheOutermostOnes)
{
    Rect box{3, 4, 3, 4};
    box.Include(7, 1);
    box.Include(5, 2);
    EXPECT_EQ(box, (Rect{3, 1, 7, 4}));
    EXPECT_TRUE(box.Contains(3, 1));
    EXPECT_TRUE(box.Contains(5, 2));
    EXPECT_FALSE(box.Contains(7, 1)); // on the right edge
    EXPECT_FALSE(box.Contains(3, 4)); // on the bottom edge
}

} // namespace
} // namespace softkey
