// A page's flow: the runs of text, the line breaks and the pictures its outputs read, and
// the checked lookup of a picture's group.
#include "TypedPages.h"

#include "strokes/PageFlow.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace softkey {
namespace {

using test::Handwriting;
using test::PointList;
using test::TapKey;

// Strings are passed to test::ColumnLayout with the font size; each name keeps its index in this
// list.
const std::vector<std::string> KEYS = {"a", "b", "<BS>", "<BR>", "<REUSE>", "<KANA>"};
// Each constant equals the position of its key in KEYS, so KEY_BS is 2 and names "<BS>", and
// TapKey can take either as a key index.
enum { KEY_A, KEY_B, KEY_BS, KEY_BR, KEY_REUSE, KEY_KANA };

// The flow in short: "[size" opens a run, "]" ends it ("]." with the page), "/" is a line
// break, "#n@s" new picture n of stroke s and "=n@s" picture n of stroke s again.
std::string Shown(const CStrokePage& page, const PageFlow& flow)
{
    // Items are joined with single spaces and none lead, so an empty flow reads as "".
    std::string shown;
    // -1 means no run is open; a run start stores its size here, so any size of 0 or more marks a
    // run as open.
    int openFont = -1;
    for (const FlowItem& item : flow) {
        shown += shown.empty() ? "" : " ";
        switch (item.kind) {
        case FLOW_RUN_START:
            EXPECT_LT(openFont, 0) << "a run starts inside another";
            openFont = item.fontSize;
            shown += "[" + std::to_string(item.fontSize);
            break;
        case FLOW_TEXT:
            EXPECT_EQ(item.fontSize, openFont) << "text outside its run";
            shown += item.text;
            break;
        case FLOW_LINE_BREAK:
            shown += "/";
            break;
        case FLOW_RUN_END:
            EXPECT_EQ(item.fontSize, openFont) << "a run ends that did not start";
            openFont = -1;
            shown += item.pageEnd ? "]." : "]";
            break;
        case FLOW_PICTURE:
            EXPECT_LT(openFont, 0) << "a picture inside a run";
            // A picture must point at the very group that the page returns for its stroke index,
            // not at a copy.
            EXPECT_EQ(item.group, &page.GetHandwriting(item.stroke));
            shown += (item.reused ? "=" : "#") + std::to_string(item.picture) + "@" + std::to_string(item.stroke);
            break;
        }
    }
    // After the last item no run may stay open, so every "[size" needs a matching "]" or "].".
    EXPECT_LT(openFont, 0) << "a run that never ends";
    return shown;
}

TEST(PageFlow, RunsLineBreaksAndPictures)
{
    // Each case builds strokes, lays the keys out at fontSize, and gives the expected text form of
    // the flow and the number of pictures counted.
    struct Case {
        const char* name;
        std::function<void(PointList&)> strokes;
        int fontSize;
        const char* flow;
        int pictures;
    } cases[] = {
        {"empty page", [](PointList&) {}, 12, "", 0},
        {"one run over line breaks, a break before it outside",
         [](PointList& p) { TapKey(TapKey(TapKey(TapKey(p, KEY_BR), KEY_A), KEY_BR), KEY_B); }, 12, "/ [12 a / b ].",
         0},
        {"a picture ends the run and the text after it opens another",
         [](PointList& p) { TapKey(Handwriting(TapKey(p, KEY_A)), KEY_B); }, 12, "[12 a ] #1@1 [12 b ].", 1},
        {"a key stroke on no key opens a run without text", [](PointList& p) { p.Tap(1500, 900); }, 12, "[12 ].", 0},
        {"a mode key opens the run and types nothing", [](PointList& p) { TapKey(TapKey(p, KEY_KANA), KEY_A); }, 12,
         "[12 a ].", 0},
        {"a backspace and the key it removed are left out",
         [](PointList& p) { TapKey(TapKey(TapKey(TapKey(p, KEY_A), KEY_B), KEY_BS), KEY_BR); }, 12, "[12 a / ].", 0},
        {"a reuse shows the earlier group's picture, the next group a new one",
         [](PointList& p) {
             // The calls run from the innermost outward, so the strokes go on the list in that
             // order; the last group, which follows the second key A, is stroke 5 in the expected
             // flow.
             Handwriting(TapKey(Handwriting(TapKey(TapKey(Handwriting(p), KEY_A), KEY_REUSE)), KEY_A), 3000);
         },
         12, "#1@0 [12 a ] =1@0 [12 a ] #2@5", 2},
        {"a reuse over no earlier picture ends the run and shows nothing",
         [](PointList& p) { Handwriting(TapKey(TapKey(Handwriting(p), KEY_A), KEY_REUSE), 9000); }, 12, "#1@0 [12 a ]",
         1},
        {"a size below the smallest still makes runs",
         [](PointList& p) { Handwriting(TapKey(Handwriting(p), KEY_A), 3000); }, 4, "#1@0 [4 a ] #2@2", 2},
    };
    // A fresh point list per case keeps strokes from one case out of the next.
    for (const Case& c : cases) {
        PointList points;
        c.strokes(points);
        // The page reads the list's buffer and its length as an int, together with the layout
        // built for this case's font size.
        const CStrokePage page(points.data(), static_cast<int>(points.size()), test::ColumnLayout(KEYS, c.fontSize));
        const PageFlow flow = ReadPageFlow(page);
        EXPECT_EQ(Shown(page, flow), c.flow) << c.name;
        EXPECT_EQ(CountPictures(flow), c.pictures) << c.name;
    }
}

// The page holds a key stroke at index 0 and a group at index 1. So -1 and 2 fall outside the
// list, and 0 is inside it but is not handwriting, and each must throw.
TEST(StrokePage, HandwritingLookupChecksTheIndexAndTheKind)
{
    PointList points;
    Handwriting(TapKey(points, KEY_A));
    const CStrokePage page(points.data(), static_cast<int>(points.size()), test::ColumnLayout(KEYS, 12));
    // The lookup returns a reference to the same object that AsHandwriting finds for stroke 1.
    EXPECT_EQ(&page.GetHandwriting(1), AsHandwriting(*page.GetStrokes()[1]));
    for (const int stroke : {-1, 0, 2}) {
        EXPECT_THROW(page.GetHandwriting(stroke), std::out_of_range) << stroke;
    }
}

} // namespace
} // namespace softkey
