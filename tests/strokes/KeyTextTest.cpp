// Key text: the key a stroke hits, its gesture, the input mode and the font tags.
#include "TestSupport.h"

#include "keyboard/KeyLayout.h"
#include "page/HtmlPageWriter.h"
#include "strokes/KeyText.h"

#include <gtest/gtest.h>

namespace softkey {
namespace {

using test::PointList;

// Points go in the order given, so the first and last points, which the direction and the key
// point use, are the ends of the list.
CKbStrokes Stroke(const PointList& points)
{
    CKbStrokes stroke;
    for (const InkPoint& p : points) {
        stroke.AddPoint(p);
    }
    return stroke;
}

// Outputs fill from index 0. The list must not be longer than outputs; entries not named keep
// their default.
KeyEntry Key(Rect rect, std::initializer_list<const char*> outputs)
{
    KeyEntry key;
    key.rect = rect;
    size_t i = 0;
    for (const char* o : outputs) {
        key.outputs[i++] = o;
    }
    return key;
}

// Key 0 spans x 1000-2000, y 1000-2000; key 1 overlaps its right half and goes on to 3000.
void TwoKeys(CKeyLayout& layout)
{
    // Outputs are read three per mode, in the order tap, up, down: 0 to 2 for hiragana, 3 to 5 for
    // katakana and 6 to 8 for hankaku, as the gesture test shows. Key 1 puts mode tokens where
    // that test reaches them.
    layout.keys[0] = Key({1000, 1000, 2000, 2000}, {"a", "A", "1", "ka", "KA", "K1", "ha", "HA", "H1"});
    layout.keys[1] = Key({1000, 1500, 2000, 3000}, {"b", "<KANA>", "<HAN>", "kb", "<HIRA>", "x", "hb", "<HAN> ", "y"});
    // Key 2 covers (50, 50), but keyCount 2 leaves it unsearched.
    layout.keys[2] = Key({0, 0, 100, 100}, {"beyond keyCount"});
    layout.keyCount = 2;
}

// Size comes from all points, direction only from the first and last. In the last case the trace
// reaches 900 but ends at (10, 10), both differences positive, so the gesture is UP. A zero or
// mixed pair, as in (500, 0) or (400, -400), stays a tap however long the stroke. An extent of 151
// qualifies; 150 does not.
TEST(Gesture, FromSizeAndDirection)
{
    struct Case {
        const char* name;
        PointList points;
        Gesture gesture;
    } cases[] = {
        {"no points", PointList(), GESTURE_NONE},
        {"150 by 150 is a tap", PointList().Trace({{0, 0}, {150, 150}}), GESTURE_TAP},
        {"151 up and right", PointList().Trace({{0, 0}, {151, 1}}), GESTURE_UP},
        {"151 down and left", PointList().Trace({{0, 0}, {-1, -151}}), GESTURE_DOWN},
        {"long with dy 0", PointList().Trace({{0, 0}, {400, 200}, {500, 0}}), GESTURE_TAP},
        {"up and to the left", PointList().Trace({{0, 0}, {400, -400}}), GESTURE_TAP},
        {"down and to the right", PointList().Trace({{0, 0}, {-400, 400}}), GESTURE_TAP},
        {"direction from the first and last points", PointList().Trace({{0, 0}, {-900, -900}, {10, 10}}), GESTURE_UP},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetGesture(Stroke(c.points)), c.gesture) << c.name;
    }
}

TEST(KeyText, HitTestEdgesAndOverlap)
{
    struct Case {
        int x, y;
        const char* text;
    } cases[] = {
        {1000, 1000, "a"},                    // left and top edges are inside
        {1999, 1499, "a"}, {1500, 1700, "a"}, // overlap: the earlier key wins
        {1500, 2000, "b"},                    // right edge of key 0 falls to key 1
        {2000, 1700, ""},                     // bottom edge of both
        {1500, 3000, ""},  {50, 50, ""},      // keys at or past keyCount are not searched
    };
    // Layout and typing state are fresh for each point. A tap has one point, so that point is the
    // one looked up.
    for (const Case& c : cases) {
        CKeyLayout layout;
        TwoKeys(layout);
        TypingState typing;
        EXPECT_EQ(GetKeyText(layout, typing, Stroke(PointList().Tap(c.x, c.y))), c.text) << c.x << "," << c.y;
    }
}

TEST(KeyText, GestureChoosesTheOutputInTheMode)
{
    CKeyLayout layout;
    TwoKeys(layout);
    TypingState typing;
    // Both strokes start inside key 0. Up moves by (+400, +300), down by (-400, -300). Each mode
    // shifts the output read by three.
    const CKbStrokes up = Stroke(PointList().Trace({{1100, 1100}, {1500, 1400}}));
    const CKbStrokes down = Stroke(PointList().Trace({{1900, 1400}, {1500, 1100}}));
    EXPECT_EQ(GetKeyText(layout, typing, up), "A");
    EXPECT_EQ(GetKeyText(layout, typing, down), "1");
    typing.SetInputMode(MODE_KATAKANA);
    EXPECT_EQ(GetKeyText(layout, typing, up), "KA");
    EXPECT_EQ(GetKeyText(layout, typing, down), "K1");
    typing.SetInputMode(MODE_HANKAKU);
    EXPECT_EQ(GetKeyText(layout, typing, up), "HA");
    EXPECT_EQ(GetKeyText(layout, typing, down), "H1");
}

TEST(KeyText, ModeTokensSwitchAndYieldNothing)
{
    CKeyLayout layout;
    TwoKeys(layout);
    TypingState typing;
    // The second coordinates of upB and downB, 2100 and 2900, lie past key 0's 2000 and within key
    // 1, so both strokes hit key 1.
    const CKbStrokes tapA = Stroke(PointList().Tap(1200, 1200));
    const CKbStrokes upB = Stroke(PointList().Trace({{1100, 2100}, {1500, 2500}}));
    const CKbStrokes downB = Stroke(PointList().Trace({{1900, 2900}, {1500, 2500}}));

    // Up in hiragana reads output 1, <KANA>; up in katakana reads output 4, <HIRA>; down in
    // hiragana reads output 2, <HAN>; up in hankaku reads output 7, which is given back as text.
    EXPECT_EQ(GetKeyText(layout, typing, upB), ""); // <KANA>
    EXPECT_EQ(typing.inputMode, MODE_KATAKANA);
    EXPECT_EQ(GetKeyText(layout, typing, tapA), "ka");
    EXPECT_EQ(GetKeyText(layout, typing, upB), ""); // <HIRA> in katakana
    EXPECT_EQ(typing.inputMode, MODE_HIRAGANA);
    EXPECT_EQ(GetKeyText(layout, typing, downB), ""); // <HAN>
    EXPECT_EQ(GetKeyText(layout, typing, tapA), "ha");
    // A token with a trailing blank is text, and the mode stays.
    EXPECT_EQ(GetKeyText(layout, typing, upB), "<HAN> ");
    EXPECT_EQ(typing.inputMode, MODE_HANKAKU);
}

TEST(KeyText, KeyPointRules)
{
    // First point (1000, 2000) and last point (1003, 1995).
    const CKbStrokes stroke = Stroke(PointList().Trace({{1000, 2000}, {1003, 1995}}));
    CKeyLayout layout;
    // The divided point is the first point plus the difference to the last, divided by the number
    // and truncated toward zero: with 2, 3/2 = 1 and -5/2 = -2.
    EXPECT_EQ(GetDividedPoint(stroke, 4), (Point{1000, 1999})); // 3/4 = 0, -5/4 = -1
    EXPECT_EQ(GetDividedPoint(stroke, 2), (Point{1001, 1998}));

    // Keys that tell the three points apart: (1000, 2000), (1000, 1999) and (1001, 1998).
    layout.keys[0] = Key({1000, 2000, 1001, 2001}, {"first"});
    layout.keys[1] = Key({1000, 1999, 1001, 2000}, {"quarter"});
    layout.keys[2] = Key({1001, 1998, 1002, 1999}, {"half"});
    layout.keyCount = 3;
    // Rule 0 takes the first point, rule 1 the quarter point and rule 2 the half point; 3 and -1
    // fall back to the first point.
    for (auto [rule, text] : {std::pair{0, "first"}, {1, "quarter"}, {2, "half"}, {3, "first"}, {-1, "first"}}) {
        layout.keyPointRule = rule;
        TypingState typing;
        EXPECT_EQ(GetKeyText(layout, typing, stroke), text) << "rule " << rule;
    }
}

TEST(KeyText, FontTags)
{
    // Sizes 4, 0 and -20 give neither tag; 5 and 12 are written in points, with a matching close
    // tag.
    for (auto [size, open, close] : {std::tuple{4, "", ""},
                                     {0, "", ""},
                                     {-20, "", ""},
                                     {5, "<font style=\"font-size:5pt\">", "</font>"},
                                     {12, "<font style=\"font-size:12pt\">", "</font>"}}) {
        EXPECT_EQ(GetFontOpenTag(size), open);
        EXPECT_EQ(GetFontCloseTag(size), close);
    }
}

TEST(TypingState, IgnoresValuesOutsideTheThreeModes)
{
    TypingState typing;
    typing.SetInputMode(MODE_KATAKANA);
    // 3 and -1 are dropped, so katakana stays in place rather than an out-of-range mode being
    // taken.
    typing.SetInputMode(3);
    typing.SetInputMode(-1);
    EXPECT_EQ(typing.inputMode, MODE_KATAKANA);
}

} // namespace
} // namespace softkey
