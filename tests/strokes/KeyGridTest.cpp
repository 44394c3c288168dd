// The key grid re-fitted from four corner taps at the start of a page.
#include "TestSupport.h"

#include "strokes/KeyGrid.h"
#include "strokes/StrokePage.h"

#include <gtest/gtest.h>

#include <limits>

namespace softkey {
namespace {

using test::PointList;

// Every slot up to MAX_KEYS gets a 1 by 1 rect at (k, k) and the output "k" plus k, so a rebuilt
// rect stands out from an untouched one. keyCount is 4, yet the 3 by 2 case below shows that slots
// past it are rebuilt too.
std::unique_ptr<CKeyLayout> GridLayout(int columns, int rows)
{
    auto layout = std::make_unique<CKeyLayout>();
    layout->keyArea = Rect{1000, 1000, 9000, 5000};
    layout->gridColumns = columns;
    layout->gridRows = rows;
    for (int k = 0; k < MAX_KEYS; ++k) {
        layout->keys[static_cast<size_t>(k)].rect = Rect{k, k, k + 1, k + 1};
        layout->keys[static_cast<size_t>(k)].outputs[0] = "k" + std::to_string(k);
    }
    layout->keyCount = 4;
    return layout;
}

PointList Corners(std::vector<std::pair<int, int>> centres)
{
    PointList points;
    for (auto [x, y] : centres) {
        points.Tap(x, y);
    }
    return points;
}

// Taps 100 units inside each corner of GridLayout's key area, in the order left-top, left-bottom,
// right-bottom, right-top. The rebuilt grid spans these centres, 7800 by 3800.
const std::vector<std::pair<int, int>> AROUND = {{1100, 1100}, {1100, 4900}, {8900, 4900}, {8900, 1100}};

// Marks lie 100 outside the key area's corners, listed right-top, right-bottom, left-bottom,
// left-top. An area within 100 of the int limits on any side gets none, because its marks would
// not fit in an int; exactly 100 away, they land on the limits.
TEST(AlignmentMarks, SitOutsideTheCornersOrNowhereBeyondTheIntRange)
{
    constexpr int LOW = std::numeric_limits<int>::min();
    constexpr int HIGH = std::numeric_limits<int>::max();
    struct Case {
        Rect keyArea;
        std::optional<std::array<Point, 4>> marks;
    } cases[] = {
        {{1000, 2000, 9000, 5000}, std::array<Point, 4>{{{9100, 1900}, {9100, 5100}, {900, 5100}, {900, 1900}}}},
        {{LOW + 100, LOW + 100, HIGH - 100, HIGH - 100},
         std::array<Point, 4>{{{HIGH, LOW}, {HIGH, HIGH}, {LOW, HIGH}, {LOW, LOW}}}},
        {{LOW + 99, 0, 10, 10}, std::nullopt},
        {{0, LOW + 99, 10, 10}, std::nullopt},
        {{0, 0, HIGH - 99, 10}, std::nullopt},
        {{0, 0, 10, HIGH - 99}, std::nullopt},
        {{LOW, LOW, HIGH, HIGH}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AlignmentMarks(c.keyArea), c.marks)
            << c.keyArea.left << " " << c.keyArea.top << " " << c.keyArea.right << " " << c.keyArea.bottom;
    }
}

// With a 2 by 2 grid, cells are 3900 by 1900. Numbering starts in the rightmost band of x and goes
// down y within it. A cell's left edge is one past the band boundary and its bottom one short of
// the next row: key 0 runs from 8900 - 3900 + 1 = 5001 to 8900, and from 1100 to 2999. The four
// taps are withdrawn; the fifth stays active.
TEST(KeyGrid, FourCornerTapsRebuildTheKeys)
{
    PointList points = Corners(AROUND).Tap(2000, 2000);
    CStrokePage page(points.data(), static_cast<int>(points.size()), GridLayout(2, 2));
    const CKeyLayout& layout = page.GetLayout();
    EXPECT_EQ(layout.keys[0].rect, (Rect{5001, 1100, 8900, 2999}));
    EXPECT_EQ(layout.keys[1].rect, (Rect{5001, 3000, 8900, 4899}));
    EXPECT_EQ(layout.keys[2].rect, (Rect{1101, 1100, 5000, 2999}));
    EXPECT_EQ(layout.keys[3].rect, (Rect{1101, 3000, 5000, 4899}));
    EXPECT_EQ(layout.keys[4].rect, (Rect{4, 4, 5, 5}));
    EXPECT_EQ(layout.keys[0].outputs[0], "k0");
    EXPECT_EQ(layout.keyArea, (Rect{1000, 1000, 9000, 5000}));
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(page.GetStrokes()[i]->active, i == 4) << i;
    }
}

// Each case fails one condition: a diagonal second tap, no stroke after the four taps, a trace
// among them, or taps 300 rather than 100 inside the corners. Key 0 keeps its 1 by 1 rect and no
// stroke is withdrawn.
TEST(KeyGrid, TapsThatDoNotQualifyChangeNothing)
{
    struct Case {
        const char* name;
        PointList points;
    } cases[] = {
        {"first and second on opposite corners",
         Corners({{1100, 1100}, {8900, 4900}, {1100, 4900}, {8900, 1100}}).Tap(2000, 2000)},
        {"exactly four strokes", Corners(AROUND)},
        {"a handwriting group among the first four",
         Corners({{1100, 1100}, {1100, 4900}}).Trace({{12000, 12000}, {12100, 12100}}).Tap(8900, 1100).Tap(2000, 2000)},
        {"ordinary typing inside the shrunken area",
         Corners({{1300, 1300}, {1300, 4700}, {8700, 4700}, {8700, 1300}}).Tap(2000, 2000)},
    };
    for (const Case& c : cases) {
        CStrokePage page(c.points.data(), static_cast<int>(c.points.size()), GridLayout(2, 2));
        EXPECT_EQ(page.GetLayout().keys[0].rect, (Rect{0, 0, 1, 1})) << c.name;
        for (const auto& s : page.GetStrokes()) {
            EXPECT_TRUE(s->active) << c.name;
        }
    }
}

// A zero column count leaves the keys as they were, but the first tap is still withdrawn.
TEST(KeyGrid, NoGridCountsWithdrawsTheTapsOnly)
{
    PointList points = Corners(AROUND).Tap(2000, 2000);
    CStrokePage page(points.data(), static_cast<int>(points.size()), GridLayout(0, 2));
    EXPECT_EQ(page.GetLayout().keys[0].rect, (Rect{0, 0, 1, 1}));
    EXPECT_FALSE(page.GetStrokes()[0]->active);
}

TEST(KeyGrid, UnequalCountsNumberAlongYWithinBandsOfX)
{
    // Three bands of x (2600 each), two of y (1900 each): key i x 2 + j.
    PointList points = Corners(AROUND).Tap(2000, 2000);
    CStrokePage page(points.data(), static_cast<int>(points.size()), GridLayout(3, 2));
    const CKeyLayout& layout = page.GetLayout();
    EXPECT_EQ(layout.keys[0].rect, (Rect{6301, 1100, 8900, 2999}));
    EXPECT_EQ(layout.keys[1].rect, (Rect{6301, 3000, 8900, 4899}));
    EXPECT_EQ(layout.keys[4].rect, (Rect{1101, 1100, 3700, 2999}));
    EXPECT_EQ(layout.keys[5].rect, (Rect{1101, 3000, 3700, 4899}));
    EXPECT_EQ(layout.keys[6].rect, (Rect{6, 6, 7, 7}));
}

TEST(KeyGrid, CellsPastTheLastSlotAreDropped)
{
    PointList points = Corners(AROUND).Tap(2000, 2000);
    // 199 = 6 x 30 + 19: each band of x is counted 30 cells down before the next band starts.
    CStrokePage page(points.data(), static_cast<int>(points.size()), GridLayout(30, 30));
    const CKeyLayout& layout = page.GetLayout();
    // 7800 / 30 = 260 and 3800 / 30 = 126: key 199 is cell (6, 19).
    EXPECT_EQ(layout.keys[199].rect, (Rect{8900 - 7 * 260 + 1, 1100 + 19 * 126, 8900 - 6 * 260, 1100 + 20 * 126 - 1}));
}

} // namespace
} // namespace softkey
