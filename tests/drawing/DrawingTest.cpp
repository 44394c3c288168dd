// The key sheet and the overlay: the sheet's geometry at true scale, the too-big error,
// the alignment marks tapped end to end, and the overlay's colours for what each stroke
// became.
#include "TestSupport.h"

#include "drawing/KeySheet.h"
#include "drawing/Overlay.h"
#include "ink/InkRecordParser.h"
#include "ink/Notepad.h"
#include "keyboard/KeyLayout.h"
#include "page/HtmlPageWriter.h"
#include "page/PageMarkup.h"
#include "platform/ByteSink.h"
#include "platform/Files.h"
#include "strokes/KeyGrid.h"
#include "strokes/KeyText.h"
#include "strokes/StrokePage.h"
#include "testing/FailingSink.h"
#include "testing/ScriptedPlatform.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace softkey {
namespace {

namespace fs = std::filesystem;
using test::PointList;

std::unique_ptr<CKeyLayout> DefaultLayout()
{
    std::string text;
    EXPECT_TRUE(ReadWholeFile(std::string(SOFTKEY_SOURCE_DIR) + "/data/softKB.skb", text));
    auto layout = std::make_unique<CKeyLayout>();
    layout->LoadFromText(text, true);
    return layout;
}

TEST(KeySheet, KeysAtTrueScaleTheSameWayUpAsThePictures)
{
    const auto layout = DefaultLayout();
    const SheetOptions options; // 0.01 mm a unit on A4
    const SheetPlan plan = PlanKeySheet(*layout, options);
    EXPECT_TRUE(plan.fits);
    EXPECT_TRUE(plan.landscape); // the key area is about 195 mm wide
    EXPECT_DOUBLE_EQ(plan.paperWidth, 297.0);
    EXPECT_NEAR(plan.keyArea.width, 195.0, 1e-9);
    EXPECT_NEAR(plan.keyArea.height, 60.0, 1e-9);

    const Rect& area = layout->keyArea;
    ASSERT_EQ(plan.keys.size(), static_cast<size_t>(layout->keyCount));
    for (const auto& [k, box] : plan.keys) {
        const Rect& r = layout->keys[static_cast<size_t>(k)].rect;
        // Sheet y to the right, sheet x up the paper.
        EXPECT_NEAR(box.x, plan.keyArea.x + (r.top - area.top) * 0.01, 1e-9) << k;
        EXPECT_NEAR(box.y, plan.keyArea.y + (area.right - r.right) * 0.01, 1e-9) << k;
        EXPECT_NEAR(box.width, (r.bottom - r.top) * 0.01, 1e-9) << k;
        EXPECT_NEAR(box.height, (r.right - r.left) * 0.01, 1e-9) << k;
        const KeyLabelBoxes labels = PlanKeyLabels(box);
        EXPECT_TRUE(box.Holds(labels.tap) && box.Holds(labels.up) && box.Holds(labels.down)) << k;
        EXPECT_TRUE(labels.small) << k; // the default keys are 13 by 10 mm
        EXPECT_TRUE(box.Holds(labels.katakana) && box.Holds(labels.hankaku)) << k;
    }
    // Nothing closer to the edge than the margin.
    const PaperBox printable{SHEET_MARGIN_MM, SHEET_MARGIN_MM, plan.paperWidth - 2 * SHEET_MARGIN_MM,
                             plan.paperHeight - 2 * SHEET_MARGIN_MM};
    EXPECT_TRUE(printable.Holds(plan.content));
    // Mark 1 is at the top left, 3 opposite it at the bottom right.
    EXPECT_LT(plan.marks[0].x, plan.keyArea.x);
    EXPECT_LT(plan.marks[0].y, plan.keyArea.y);
    EXPECT_GT(plan.marks[2].x, plan.keyArea.x + plan.keyArea.width);
    EXPECT_GT(plan.marks[2].y, plan.keyArea.y + plan.keyArea.height);
}

TEST(KeySheet, SmallKeysLeaveOutTheSmallOutputsAndTooBigIsAnError)
{
    EXPECT_FALSE(PlanKeyLabels(PaperBox{0, 0, 8.9, 10}).small);
    EXPECT_FALSE(PlanKeyLabels(PaperBox{0, 0, 13, 6.9}).small);

    test::ScopedTempDir dir;
    const auto layout = DefaultLayout();
    std::string error;
    SheetOptions twice;
    twice.unitMm = 0.02; // 390 mm of keys
    EXPECT_FALSE(WriteKeySheet(*layout, twice, "sheet.pdf", &error));
    EXPECT_NE(error.find("mm too wide"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists("sheet.pdf"));

    CKeyLayout empty;
    EXPECT_FALSE(WriteKeySheet(empty, SheetOptions{}, "sheet.pdf", &error));
    EXPECT_EQ(error, "the layout has no keys to print");

    for (const char* name : {"sheet.pdf", "sheet.svg", "sheet.png"}) {
        EXPECT_TRUE(WriteKeySheet(*layout, SheetOptions{}, name, &error)) << error;
        EXPECT_GT(fs::file_size(name), 1000u) << name;
    }
    EXPECT_FALSE(WriteKeySheet(*layout, SheetOptions{}, "sheet.jpg", &error));
}

// A layout's file name, which the heading shows, can be any bytes; so can a key's token
// word. Under CTest a pango warning about them stops the test (G_DEBUG=fatal-warnings).
TEST(KeySheet, TextThatIsNotUtf8IsStillDrawn)
{
    auto layout = DefaultLayout();
    layout->keys[0].outputs[0] = "<\x82>";
    SheetOptions options;
    options.title = "\xff\xfe.skb";
    StringSink out;
    std::string error;
    EXPECT_TRUE(DrawKeySheet(*layout, options, SHEET_SVG, out, &error)) << error;
}

// Keys so near the limits of the coordinates that a mark would pass them: no sheet is
// planned; a key one unit further in still gets its sheet.
TEST(KeySheet, KeysAtTheLimitsOfTheCoordinates)
{
    for (const int right : {INT32_MAX - 99, INT32_MAX - 100}) {
        CKeyLayout layout;
        layout.LoadFromText("\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"10\"\n\"" + std::to_string(right - 1000) +
                                "\",\"-2147483548\",\"" + std::to_string(right) + "\",\"-2147482548\",\"a\"\n",
                            false);
        const SheetPlan plan = PlanKeySheet(layout, SheetOptions{});
        const bool farOut = right == INT32_MAX - 99;
        EXPECT_EQ(plan.farOut, farOut) << right;
        EXPECT_EQ(plan.fits, !farOut) << right;
        if (!farOut) {
            // Mark 1 is 100 units, 1 mm, above and left of the key's corner.
            EXPECT_NEAR(plan.marks[0].x, plan.keyArea.x - 1, 1e-6);
            EXPECT_NEAR(plan.marks[0].y, plan.keyArea.y - 1, 1e-6);
        }
    }
}

// The sheet is drawn into a sink; a failed write shows in each format, even one in the
// PDF's trailer, and the file it was to replace stays whole.
TEST(KeySheet, FailedWritesAreReportedAndReplaceNothing)
{
    const auto layout = DefaultLayout();
    for (const SheetFormat format : {SHEET_PDF, SHEET_SVG, SHEET_PNG}) {
        StringSink whole;
        std::string error;
        ASSERT_TRUE(DrawKeySheet(*layout, SheetOptions{}, format, whole, &error)) << error;
        for (const size_t limit : {size_t{0}, whole.bytes.size() / 2, whole.bytes.size() - 1}) {
            FailingSink cut(limit);
            EXPECT_FALSE(DrawKeySheet(*layout, SheetOptions{}, format, cut, &error)) << format << " " << limit;
            EXPECT_EQ(error, "cannot write: No space left on device");
        }
    }

    test::ScopedTempDir dir;
    std::string error;
    test::WriteFile("sheet.pdf", "an older sheet");
    SheetOptions twice;
    twice.unitMm = 0.02; // does not fit
    EXPECT_FALSE(WriteKeySheet(*layout, twice, "sheet.pdf", &error));
    EXPECT_EQ(test::ReadFile("sheet.pdf"), "an older sheet");
    fs::create_directory("folder.pdf");
    EXPECT_FALSE(WriteKeySheet(*layout, SheetOptions{}, "folder.pdf", &error));
    EXPECT_EQ(error, "not a regular file, so it is not replaced");
    EXPECT_EQ(test::FilesUnder("."), (std::vector<std::string>{"folder.pdf/", "sheet.pdf"}));
    EXPECT_TRUE(WriteKeySheet(*layout, SheetOptions{}, "sheet.pdf", &error)) << error;
    EXPECT_EQ(test::ReadFile("sheet.pdf").substr(0, 5), "%PDF-");
}

// Tapping the printed marks in their order re-fits the keys, and the taps type nothing.
TEST(KeySheet, TappingTheMarksRefitsTheKeys)
{
    const auto layout = DefaultLayout();
    const std::optional<std::array<Point, 4>> marks = AlignmentMarks(layout->keyArea);
    ASSERT_TRUE(marks);
    const Rect& key = layout->keys[20].rect;
    test::InkBytes ink;
    for (const Point& m : *marks) {
        ink.TapAt(m.x, m.y);
    }
    ink.TapAt((key.left + key.right) / 2, (key.top + key.bottom) / 2);

    std::vector<InkPoint> points;
    const std::string& bytes = ink.str();
    ASSERT_TRUE(ParseInkBytes({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, points));
    const CStrokePage page(points.data(), static_cast<int>(points.size()), layout->Clone());
    const PageContent& items = page.GetContent();
    ASSERT_EQ(items.size(), 5u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(items[i].kind, ITEM_ALIGNMENT) << i;
    }
    EXPECT_EQ(items[4].kind, ITEM_TEXT);
    EXPECT_EQ(items[4].key, 20);
    EXPECT_EQ(items[4].text, layout->keys[20].Output(MODE_HIRAGANA, GESTURE_TAP));
    EXPECT_NE(page.GetLayout().keys[20].rect, key); // re-fitted, not left alone

    // The page says just that key's text.
    test::ScopedTempDir dir;
    ScriptedPlatform platform;
    ASSERT_EQ(PAGE_WRITTEN, WriteHtmlPage(page, PathToUtf8(dir.path() / "marks.html"), "marks", platform));
    EXPECT_EQ(test::ReadFile(dir.path() / "marks.html"), test::PAGE_HEAD + GetFontOpenTag(layout->fontSize) +
                                                             layout->keys[20].Output(MODE_HIRAGANA, GESTURE_TAP) +
                                                             test::PAGE_TAIL);
}

struct Rgb {
    int r, g, b;
};

// The overlay's pixel at a sheet point, decoded from its PNG.
class OverlayPicture {
public:
    explicit OverlayPicture(const std::string& png) : bytes(png)
    {
        surface = cairo_image_surface_create_from_png_stream(&OverlayPicture::Read, this);
    }
    ~OverlayPicture() { cairo_surface_destroy(surface); }
    bool Ok() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
    int Width() const { return cairo_image_surface_get_width(surface); }
    int Height() const { return cairo_image_surface_get_height(surface); }

    // The darkest pixel within 3 pixels of the point (the strokes are a few pixels wide).
    Rgb Near(double column, double row) const
    {
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        Rgb best{255, 255, 255};
        for (int dr = -3; dr <= 3; ++dr) {
            for (int dc = -3; dc <= 3; ++dc) {
                const int c = static_cast<int>(std::lround(column)) + dc;
                const int r = static_cast<int>(std::lround(row)) + dr;
                const auto* p = reinterpret_cast<const uint32_t*>(data + r * stride) + c;
                const Rgb rgb{static_cast<int>(*p >> 16 & 0xFF), static_cast<int>(*p >> 8 & 0xFF),
                              static_cast<int>(*p & 0xFF)};
                if (rgb.r + rgb.g + rgb.b < best.r + best.g + best.b) {
                    best = rgb;
                }
            }
        }
        return best;
    }

private:
    static cairo_status_t Read(void* closure, unsigned char* out, unsigned int length)
    {
        auto* self = static_cast<OverlayPicture*>(closure);
        if (self->offset + length > self->bytes.size()) {
            return CAIRO_STATUS_READ_ERROR;
        }
        std::memcpy(out, self->bytes.data() + self->offset, length);
        self->offset += length;
        return CAIRO_STATUS_SUCCESS;
    }

    std::string bytes;
    size_t offset = 0;
    cairo_surface_t* surface = nullptr;
};

TEST(Overlay, ColoursEachStrokeByWhatItBecame)
{
    // Keys along y on one band of x, as the page tests have them.
    auto layout = std::make_unique<CKeyLayout>();
    const char* const outputs[] = {"a", "<BS>", "<REUSE>"};
    for (size_t k = 0; k < 3; ++k) {
        KeyEntry& key = layout->keys[k];
        key.rect = Rect{1000, static_cast<int32_t>(1000 + 1000 * k), 2000, static_cast<int32_t>(2000 + 1000 * k)};
        key.outputs.fill(outputs[k]);
        layout->keyArea = UnionRect(layout->keyArea, key.rect);
    }
    layout->keyCount = 3;
    layout->fontSize = 12;
    const auto before = layout->Clone();

    PointList points;
    points.Tap(1500, 1500);                     // 0: "a", removed by 1
    points.Tap(1500, 2500);                     // 1: <BS>
    points.Trace({{1200, 1300}, {1800, 1900}}); // 2: "a" by a swipe, typed
    points.Trace({{6000, 6000}, {6600, 6600}}); // 3: picture 1
    points.Tap(1500, 3500);                     // 4: <REUSE>
    points.Trace({{6200, 6200}, {6400, 6400}}); // 5: shows picture 1 again
    const CStrokePage page(points.data(), static_cast<int>(points.size()), std::move(layout));
    ASSERT_EQ(page.GetContent()[0].kind, ITEM_REMOVED);
    ASSERT_EQ(page.GetContent()[5].kind, ITEM_REUSE);

    const OverlayPicture picture(OverlayPng(page, *before));
    ASSERT_TRUE(picture.Ok());
    // The frame starts at the notepad's lowest corner; 10 units a pixel, x up the picture.
    const Point low = NotepadCorner(false);
    const Point high = NotepadCorner(true);
    auto at = [&](int x, int y) { return picture.Near(16 + (y - low.y) / 10.0, 150 + 16 + (high.x - x) / 10.0); };
    const Rgb removed = at(1500, 1500);
    EXPECT_GT(removed.r, 150);
    EXPECT_LT(removed.g, 80); // red
    const Rgb backspace = at(1500, 2500);
    EXPECT_GT(backspace.r, 180);
    EXPECT_GT(backspace.g, 80); // orange
    EXPECT_LT(backspace.b, 60);
    const Rgb typed = at(1500, 1600);
    EXPECT_GT(typed.g, typed.r + 60); // green
    const Rgb handwriting = at(6300, 6300);
    EXPECT_LT(handwriting.r + handwriting.g + handwriting.b, 200); // near black

    test::ScopedTempDir dir;
    std::string error;
    EXPECT_TRUE(WriteOverlayPng(page, *before, "page.overlay.png", KEEP_EXISTING, &error)) << error;
    EXPECT_FALSE(WriteOverlayPng(page, *before, "missing/page.overlay.png", KEEP_EXISTING, &error));
}

TEST(Overlay, StrokesFarAwayShrinkThePictureToItsCap)
{
    auto layout = std::make_unique<CKeyLayout>();
    PointList points;
    points.Trace({{-32768, -32768}, {32767, 32767}});
    const CStrokePage page(points.data(), static_cast<int>(points.size()), std::move(layout));
    const OverlayPicture picture(OverlayPng(page, page.GetLayout()));
    ASSERT_TRUE(picture.Ok());
    EXPECT_LE(picture.Width(), OVERLAY_MAX_SIDE);
    EXPECT_LE(picture.Height(), OVERLAY_MAX_SIDE);
    EXPECT_GT(picture.Width(), OVERLAY_MAX_SIDE / 2);
}

// The tallest picture drawn at 10 units a pixel is exactly the cap, and one unit more
// shrinks it, legend, pads and the far end's own row included.
TEST(Overlay, TheCapHoldsAtTheLastExtentDrawnAtTenUnitsAPixel)
{
    const Point low = NotepadCorner(false);
    struct Case {
        int extent;
        int height;
    } cases[] = {{28170, OVERLAY_MAX_SIDE}, {28171, 2744}, {28180, 2744}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extent);
        PointList points;
        points.Trace({{low.x, 5000}, {low.x + c.extent, 5000}});
        const CStrokePage page(points.data(), static_cast<int>(points.size()), std::make_unique<CKeyLayout>());
        const OverlayPicture picture(OverlayPng(page, page.GetLayout()));
        ASSERT_TRUE(picture.Ok());
        EXPECT_EQ(picture.Height(), c.height);
    }
}

} // namespace
} // namespace softkey
