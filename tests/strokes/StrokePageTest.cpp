// Splitting a page's points into key strokes and handwriting groups.
#include "TestSupport.h"

#include "strokes/StrokePage.h"

#include <gtest/gtest.h>

namespace softkey {
namespace {

using test::PointList;

// Only the key area and the divisor are set. The divisor 7 is what GroupTakesTheLayoutDivisor
// expects a group to copy.
std::unique_ptr<CKeyLayout> LayoutWithArea(Rect area)
{
    auto layout = std::make_unique<CKeyLayout>();
    layout->keyArea = area;
    layout->imageDivisor = 7;
    return layout;
}

// By default the key area spans 1000 to 5000 on both axes.
CStrokePage Build(const PointList& points, Rect area = {1000, 1000, 5000, 5000})
{
    return CStrokePage(points.data(), static_cast<int>(points.size()), LayoutWithArea(area));
}

// Gives one letter per stroke in page order: 'K' for a key stroke and 'G' for a handwriting group.
std::string Kinds(const CStrokePage& page)
{
    std::string kinds;
    for (const auto& s : page.GetStrokes()) {
        kinds += s->IsKeyStroke() ? 'K' : 'G';
    }
    return kinds;
}

TEST(StrokePage, EmptyPageHasNoStrokesAndNoContent)
{
    CStrokePage page(nullptr, 0, LayoutWithArea({1000, 1000, 5000, 5000}));
    EXPECT_TRUE(page.GetStrokes().empty());
    EXPECT_TRUE(page.GetContent().empty());
}

// A pen-down near the key area opens a key stroke. Any other pen-down joins the open group,
// however far away it is. The margin reaches 200 past the area: 800 counts (K) but 799 does not
// (G), and 5199 counts while 5200 does not.
TEST(StrokePage, KeyStrokesAreSingleTracesAndGroupsGatherTraces)
{
    struct Case {
        const char* name;
        PointList points;
        const char* kinds;
    } cases[] = {
        {"tap, writing, tap", PointList().Tap(2000, 2000).Trace({{8000, 9000}, {8100, 9100}}).Tap(2000, 3000), "KGK"},
        {"two traces far apart form one group",
         PointList().Trace({{8000, 9000}, {8100, 9100}}).Trace({{14000, 20000}, {14100, 20100}}), "G"},
        {"two taps are two strokes", PointList().Tap(2000, 2000).Tap(2000, 2000), "KK"},
        {"pen-down 200 left of the area starts a key stroke",
         PointList().Trace({{8000, 9000}, {8100, 9100}}).Tap(800, 3000).Tap(799, 3000), "GKG"},
        {"5199 is near, 5200 is not", PointList().Tap(5199, 3000).Tap(5200, 3000).Tap(5200, 3100), "KG"},
        {"moves and pen-ups without a stroke are ignored",
         PointList().Raw({{2, 1, 1}, {3, 1, 1}, {7, 8000, 8000}}).Tap(2000, 2000), "K"},
        {"a file ending while the pen is down", PointList().Tap(2000, 2000).Raw({{1, 8000, 9000}, {2, 8100, 9100}}),
         "KG"},
    };
    // Each case builds its page on the default area.
    for (const Case& c : cases) {
        EXPECT_EQ(Kinds(Build(c.points)), c.kinds) << c.name;
    }
}

TEST(StrokePage, GroupTakesTheLayoutDivisor)
{
    // A trace at 8000,9000 lies outside the default key area and its 200 margin, so it forms a
    // group.
    const CStrokePage page = Build(PointList().Trace({{8000, 9000}, {8100, 9100}}));
    const CInkStrokes* group = AsHandwriting(*page.GetStrokes()[0]);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->scaleDivisor, 7);
}

// The area is moved to negative x so that none of these pen-downs counts as near the keys, and
// every trace lands in the one group.
TEST(StrokePage, LineAdvanceBounds)
{
    // An open group with minimum x 5000 and maximum y 12000, then a pen-down away from the keys.
    const Rect area{-3000, 1000, -2000, 2000};
    struct Case {
        int x, y;
        bool advance;
    } cases[] = {
        {4800, 6000, true},                        // 6000 > 5875 and 4577 < 4800 < 5000
        {4577, 6000, false},                       // the lower bound is excluded
        {4578, 6000, true},   {5000, 6000, false}, // not below the group
        {4800, 6125, false},                       // difference exactly 5875
        {4800, 6124, true},   {4800, 12500, true}, // right of the edge: the difference taken unsigned is huge
        {4800, 12000, false},
    };
    for (const Case& c : cases) {
        // The page runs the line-advance test on its own. The case also calls IsLineAdvance
        // directly on a separate group built from the first trace alone, and the two results must
        // agree.
        const CStrokePage page =
            Build(PointList().Trace({{5000, 10000}, {6000, 12000}}).Trace({{c.x, c.y}, {c.x + 10, c.y + 10}}), area);
        ASSERT_EQ(Kinds(page), "G");
        CInkStrokes group;
        // Each Trace adds a pen-down, a move and a pen-up, so this group holds three points with
        // minimum x 5000 and maximum y 12000.
        const PointList first = PointList().Trace({{5000, 10000}, {6000, 12000}});
        for (const InkPoint& p : first) {
            group.AddPoint(p);
        }
        EXPECT_EQ(CStrokePage::IsLineAdvance(group, InkPoint{1, static_cast<int16_t>(c.x), static_cast<int16_t>(c.y)}),
                  c.advance)
            << c.x << "," << c.y;
        // Index 3 is the second trace's pen-down, which follows the first trace's three points.
        const InkPoint stored = page.GetStrokes()[0]->GetPoints()[3];
        // For 4800,6000 the difference 12000 - 6000 = 6000 exceeds 5875, and 4800 lies between
        // 4577 and 5000. The point is therefore stored as 5223,12674.
        EXPECT_EQ(stored.x, c.advance ? c.x + 423 : c.x) << c.x << "," << c.y;
        EXPECT_EQ(stored.y, c.advance ? c.y + 6674 : c.y) << c.x << "," << c.y;
    }
}

// Once a line advance is found, its offset stays for the rest of that group. Only pen-up points
// keep their raw coordinates. A key stroke ends the group, and the next group starts unshifted.
TEST(StrokePage, LineAdvanceOffsetsStayForTheGroupAndPenUpsAreNotShifted)
{
    const Rect area{-3000, 1000, -2000, 2000};
    const CStrokePage page = Build(PointList()
                                       .Trace({{5000, 10000}, {6000, 12000}})
                                       .Trace({{4800, 6000}, {4900, 6100}}) // new line
                                       .Trace({{9000, 9000}, {9100, 9100}}) // no test of its own, still shifted
                                       .Tap(-2500, 1500)                    // a key stroke closes the group
                                       .Trace({{4800, 6000}, {4900, 6100}}),
                                   area);
    ASSERT_EQ(Kinds(page), "GKG");
    const auto& first = page.GetStrokes()[0]->GetPoints();
    // Three traces of three points each make 9 points, so index 4 is the second trace's move and
    // index 5 its pen-up.
    ASSERT_EQ(first.size(), 9u);
    EXPECT_EQ(first[4], (InkPoint{2, 4900 + 423, 6100 + 6674}));
    EXPECT_EQ(first[5], (InkPoint{3, 4900, 6100})); // pen-up unshifted
    EXPECT_EQ(first[6], (InkPoint{1, 9000 + 423, 9000 + 6674}));
    // The group's bounds are built from the shifted points, so the bottom is 9100 + 6674.
    EXPECT_EQ(page.GetStrokes()[0]->GetBounds().bottom, 9100 + 6674);
    // The trace after the key stroke is tested against its own new group, which has no earlier
    // line, so it stays unshifted.
    EXPECT_EQ(page.GetStrokes()[2]->GetPoints()[0], (InkPoint{1, 4800, 6000}));
}

TEST(StrokePage, KeyStrokeMovesAreNeverShifted)
{
    // The third trace starts at 2000,2000 inside the default key area, so it opens a key stroke
    // even though the group before it has an offset.
    const CStrokePage page = Build(PointList()
                                       .Trace({{5000, 10000}, {6000, 12000}})
                                       .Trace({{4800, 6000}, {4900, 6100}})
                                       .Trace({{2000, 2000}, {2500, 2600}}));
    ASSERT_EQ(Kinds(page), "GK");
    EXPECT_EQ(page.GetStrokes()[1]->GetPoints()[1], (InkPoint{2, 2500, 2600}));
}

TEST(Strokes, ReferencePoints)
{
    // A stroke with no points reports 0,0 for its first and last points.
    CKbStrokes stroke;
    EXPECT_EQ(stroke.GetFirstPoint(), (Point{0, 0}));
    EXPECT_EQ(stroke.GetLastPoint(), (Point{0, 0}));
    stroke.AddPoint({1, 100, 200});
    EXPECT_EQ(stroke.GetLastPoint(), (Point{100, 200})); // one element: that element
    stroke.AddPoint({2, 300, 400});
    stroke.AddPoint({2, 500, 600});
    stroke.AddPoint({3, 500, 600});
    EXPECT_EQ(stroke.GetFirstPoint(), (Point{100, 200}));
    EXPECT_EQ(stroke.GetLastPoint(), (Point{500, 600}));
    // First 100,200 and last 500,600 give the center 300,400; the pen-up at 500,600 changes
    // neither value.
    EXPECT_EQ(stroke.GetCenter(), (Point{300, 400}));

    CKbStrokes negative;
    negative.AddPoint({1, -3, -3});
    negative.AddPoint({2, 0, 0});
    // (-3 + 0) / 2 = -1.5, which truncates to -1 rather than rounding down to -2.
    EXPECT_EQ(negative.GetCenter(), (Point{-1, -1})); // truncation toward zero

    CKbStrokes penUpOutside;
    penUpOutside.AddPoint({1, 0, 0});
    penUpOutside.AddPoint({3, 900, 900});
    // The pen-up at 900,900 does not widen the bounds, so they cover only the pen-down at 0,0.
    EXPECT_EQ(penUpOutside.GetBounds(), (Rect{0, 0, 0, 0}));
}

} // namespace
} // namespace softkey
