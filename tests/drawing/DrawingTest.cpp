// The key sheet and the overlay: the sheet's geometry at true scale, the too-big error,
// the alignment marks tapped end to end, the overlay's colours for what each stroke
// became, its frame around the used part of the sheet, and labels kept off the strokes.
#include "TestSupport.h"

#include "drawing/CairoText.h"
#include "drawing/KeySheet.h"
#include "drawing/LabelPlaces.h"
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

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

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

// Where a label's text stands across the paper, as DrawKey centres it in its box.
std::pair<double, double> Span(cairo_t* cr, const PrintedLabel& label)
{
    const double middle = label.box.x + label.box.width / 2;
    const double half = TextWidth(cr, label.text, label.size) / 2;
    return {middle - half, middle + half};
}

// Every label of every key fits its key: none runs out of it, none is too small to read
// beside the tap label or touches it. The side labels that cannot are left out (the
// control keys of the default layout, whose tap label then takes the key's width); the
// other keys keep the labels and boxes they always had.
TEST(KeySheet, LabelsFitTheirKeysAndSideLabelsThatCannotAreLeftOut)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* cr = cairo_create(surface);
    std::vector<std::unique_ptr<CKeyLayout>> layouts;
    layouts.push_back(DefaultLayout());
    for (const char* name : {"small-keys.skb", "token-words.skb", "letter-half.skb"}) {
        std::string text;
        ASSERT_TRUE(ReadWholeFile(std::string(SOFTKEY_SOURCE_DIR) + "/fuzz/corpus/sheet/" + name, text)) << name;
        layouts.push_back(std::make_unique<CKeyLayout>());
        layouts.back()->LoadFromText(text, false);
    }
    std::vector<std::string> withoutSides;
    for (size_t l = 0; l < layouts.size(); ++l) {
        const CKeyLayout& layout = *layouts[l];
        for (const auto& [k, box] : PlanKeySheet(layout, SheetOptions{}).keys) {
            const KeyEntry& key = layout.keys[static_cast<size_t>(k)];
            const KeyFace face = FitKeyLabels(key, box);
            const KeyLabelBoxes planned = PlanKeyLabels(box);
            for (const PrintedLabel* label : {&face.tap, &face.up, &face.down, &face.katakana, &face.hankaku}) {
                if (label->text.empty()) {
                    continue;
                }
                const auto [left, right] = Span(cr, *label);
                EXPECT_GE(left, box.x) << label->text;
                EXPECT_LE(right, box.x + box.width) << label->text;
            }
            const auto [tapLeft, tapRight] = Span(cr, face.tap);
            if (!face.katakana.text.empty()) {
                EXPECT_GE(face.katakana.size, MIN_SIDE_LABEL_MM) << face.katakana.text;
                EXPECT_GE(tapLeft - Span(cr, face.katakana).second, SIDE_LABEL_GAP_MM) << face.tap.text;
            }
            if (!face.hankaku.text.empty()) {
                EXPECT_GE(face.hankaku.size, MIN_SIDE_LABEL_MM) << face.hankaku.text;
                EXPECT_GE(Span(cr, face.hankaku).first - tapRight, SIDE_LABEL_GAP_MM) << face.tap.text;
            }
            const bool sidesLeftOut = planned.small && !key.outputs[3].empty() && face.katakana.text.empty();
            if (sidesLeftOut && l == 0) {
                withoutSides.push_back(face.tap.text);
                EXPECT_DOUBLE_EQ(face.tap.box.width, planned.up.width) << face.tap.text;
                // Larger than it could be between the sides.
                const double tapMax = std::min(box.height * 0.38, 5.5);
                EXPECT_GT(face.tap.size, FittingSize(cr, face.tap.text, planned.tap.width, tapMax)) << face.tap.text;
            } else if (!sidesLeftOut && !face.tap.text.empty()) {
                EXPECT_DOUBLE_EQ(face.tap.box.x, planned.tap.x) << face.tap.text;
                EXPECT_DOUBLE_EQ(face.tap.box.width, planned.tap.width) << face.tap.text;
                EXPECT_EQ(face.hankaku.text.empty(), !planned.small || key.outputs[6].empty()) << face.tap.text;
            }
        }
    }
    EXPECT_EQ(withoutSides,
              (std::vector<std::string>{"改行", "ひら", "カナ", "半角", "再利用", "空白", "空白", "空白"}));
    cairo_destroy(cr);
    cairo_surface_destroy(surface);

    // One side too long to read at its size goes alone; the tap label keeps its place.
    KeyEntry key;
    key.outputs[0] = "A";
    key.outputs[3] = "KATAKANA-TAP";
    key.outputs[6] = "a";
    const KeyFace face = FitKeyLabels(key, PaperBox{0, 0, 13, 10});
    EXPECT_EQ(face.katakana.text, "");
    EXPECT_EQ(face.hankaku.text, "a");
    EXPECT_DOUBLE_EQ(face.tap.box.width, PlanKeyLabels(PaperBox{0, 0, 13, 10}).tap.width);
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

// Text is as wide as its size says, whatever the size: on the sheet a user unit is a
// millimetre, and letters placed at whole units would crowd at 2.4 mm and gape at 1.3 mm.
TEST(SheetText, WidthGrowsWithTheSizeAndNotInWholeUnits)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 10, 10);
    cairo_t* cr = cairo_create(surface);
    for (const char* text : {"再利用", "改行", "1 単位 = 0.01 mm"}) {
        const double atOne = TextWidth(cr, text, 1.0);
        ASSERT_GT(atOne, 0) << text;
        for (const double size : {0.82, 1.23, 2.43, 2.6, 3.47}) {
            EXPECT_NEAR(TextWidth(cr, text, size), atOne * size, 0.01 * atOne * size) << text << " " << size;
        }
        // At 2.43 mm, what FittingSize gives the 7.28 mm between the side labels.
        EXPECT_LE(TextWidth(cr, text, FittingSize(cr, text, 7.28, 10)), 7.28 + 1e-9) << text;
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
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

// The SVG sheet is as large as its paper, so that it prints at true size: A4 landscape
// for the default layout, portrait on letter for a small one.
TEST(KeySheet, SvgSheetHasThePapersSize)
{
    const auto layout = DefaultLayout();
    StringSink out;
    std::string error;
    ASSERT_TRUE(DrawKeySheet(*layout, SheetOptions{}, SHEET_SVG, out, &error)) << error;
    const std::string& svg = out.bytes;
    double width = 0;
    double height = 0;
    const size_t at = svg.find("<svg ");
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(std::sscanf(svg.c_str() + svg.find("width=\"", at), "width=\"%lfpt\" height=\"%lfpt\"", &width, &height),
              2);
    EXPECT_NEAR(width * 25.4 / 72, 297, 0.01);
    EXPECT_NEAR(height * 25.4 / 72, 210, 0.01);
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

    // The pixel that holds the point.
    Rgb At(double column, double row) const
    {
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const auto* p =
            reinterpret_cast<const uint32_t*>(data + static_cast<int>(row) * stride) + static_cast<int>(column);
        return Rgb{static_cast<int>(*p >> 16 & 0xFF), static_cast<int>(*p >> 8 & 0xFF), static_cast<int>(*p & 0xFF)};
    }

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
    // The picture holds the strokes and the keys they hit (x 1000 to 6600, y 1000 to 6600)
    // at 10 units a pixel, x up, in its margin, and the legend beside it.
    EXPECT_EQ(picture.Width(), 560 + 2 * OVERLAY_MARGIN + 1 + OVERLAY_LEGEND_WIDTH);
    EXPECT_EQ(picture.Height(), 560 + 2 * OVERLAY_MARGIN + 1);
    auto at = [&](int x, int y) {
        return picture.Near(OVERLAY_MARGIN + (y - 1000) / 10.0, OVERLAY_MARGIN + (6600 - x) / 10.0);
    };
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
// shrinks it, margins and the far end's own row included.
TEST(Overlay, TheCapHoldsAtTheLastExtentDrawnAtTenUnitsAPixel)
{
    const Point low = NotepadCorner(false);
    struct Case {
        int extent;
        int height;
    } cases[] = {{29190, OVERLAY_MAX_SIDE}, {29191, 2734}, {29200, 2735}};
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

// Only the used part of the sheet is drawn: a page with one tap shows that key and the
// margin, not the notepad; a page without strokes shows the key area. A window that asks
// for another scale gets the sheet part scaled and the same margin, without the legend.
TEST(Overlay, ShowsTheUsedPartOfTheSheetAtTheScaleAsked)
{
    auto layout = std::make_unique<CKeyLayout>();
    layout->keys[0].rect = Rect{1000, 1000, 2000, 2300};
    layout->keys[1].rect = Rect{2000, 1000, 3000, 2300};
    layout->keys[0].outputs.fill("a");
    layout->keys[1].outputs.fill("b");
    layout->keyArea = Rect{1000, 1000, 3000, 2300};
    layout->keyCount = 2;
    PointList tap;
    tap.Tap(1500, 1600);
    const CStrokePage tapped(tap.data(), static_cast<int>(tap.size()), layout->Clone());
    const CStrokePage empty(nullptr, 0, layout->Clone());
    const int margins = 2 * OVERLAY_MARGIN + 1;
    struct Case {
        const CStrokePage* page;
        OverlayLegend legend;
        double unitsPerPixel;
        int width;
        int height;
    } cases[] = {
        {&tapped, OverlayLegend::NONE, 10, 130 + margins, 100 + margins},
        {&tapped, OverlayLegend::NONE, 20, 65 + margins, 50 + margins},
        {&tapped, OverlayLegend::NONE, 4, 325 + margins, 250 + margins},
        {&tapped, OverlayLegend::NONE, 0, 1300 + margins, 1000 + margins}, // 1 unit a pixel at the least
        {&empty, OverlayLegend::NONE, 10, 130 + margins, 200 + margins},
        {&empty, OverlayLegend::BESIDE, 10, 130 + margins + OVERLAY_LEGEND_WIDTH, 200 + margins},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unitsPerPixel);
        const OverlayPixels image = OverlayImage(*c.page, *layout, OverlayStyle{c.legend, c.unitsPerPixel});
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(image.pixels.size(), static_cast<size_t>(c.width) * static_cast<size_t>(c.height));
    }
}

// Where a label goes: beside what it names where nothing is taken, inside the picture,
// never where a stroke passes; the first place when all are taken.
TEST(LabelPlaces, ALabelTakesTheFirstFreePlaceBesideWhatItNames)
{
    const PixelBox tap{100, 100, 104, 104};
    const std::vector<PixelBox> candidates = PlacesAround(tap, 30, 14);
    struct Case {
        const char* what;
        std::vector<std::array<double, 4>> lines; // x0, y0, x1, y1, 3 pixels wide
        bool first;                               // the label takes the first place, right of the tap
    } cases[] = {
        {"nothing near", {}, true},
        {"a line down its right", {{112, 60, 112, 140}}, false},
        {"lines on its right and above it", {{112, 60, 112, 140}, {40, 92, 112, 92}}, false},
        {"a line through the tap itself", {{90, 102, 110, 102}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLabelPlaces places(300, 200);
        for (const auto& l : c.lines) {
            places.TakeLine(l[0], l[1], l[2], l[3], 3);
        }
        const PixelBox label = places.Place(candidates);
        EXPECT_EQ(label.left == candidates.front().left && label.top == candidates.front().top, c.first);
        EXPECT_NEAR(label.Width(), 30, 1e-9);
        EXPECT_GE(label.left, 0);
        EXPECT_LE(label.bottom, 200);
        // Not on a line, nor on the tap, and taken now.
        for (const auto& l : c.lines) {
            const bool crosses = std::max(l[0], l[2]) + 1.5 >= label.left &&
                                 std::min(l[0], l[2]) - 1.5 <= label.right && std::max(l[1], l[3]) + 1.5 >= label.top &&
                                 std::min(l[1], l[3]) - 1.5 <= label.bottom;
            EXPECT_FALSE(crosses) << label.left << "," << label.top;
        }
        EXPECT_TRUE(label.left >= tap.right || label.right <= tap.left || label.top >= tap.bottom ||
                    label.bottom <= tap.top);
        EXPECT_FALSE(places.IsFree(label));
    }

    // Off the picture is never free; where everything is taken the first place is given.
    CLabelPlaces full(300, 200);
    EXPECT_FALSE(full.IsFree(PixelBox{-1, 10, 20, 20}));
    EXPECT_FALSE(full.IsFree(PixelBox{290, 10, 301, 20}));
    full.Take(PixelBox{0, 0, 300, 200});
    const PixelBox first = full.Place(candidates);
    EXPECT_EQ(first.left, candidates.front().left);
    EXPECT_EQ(first.top, candidates.front().top);
}

// Taps crowded on neighbouring keys and swipes across them: every point of every stroke
// shows in its own colour, whatever the labels around it.
TEST(Overlay, NoLabelHidesAStroke)
{
    auto layout = std::make_unique<CKeyLayout>();
    for (size_t k = 0; k < 6; ++k) {
        KeyEntry& key = layout->keys[k];
        key.rect = Rect{1000 + 300 * static_cast<int32_t>(k / 3), 1000 + 300 * static_cast<int32_t>(k % 3),
                        1300 + 300 * static_cast<int32_t>(k / 3), 1300 + 300 * static_cast<int32_t>(k % 3)};
        key.outputs.fill("かな");
        layout->keyArea = UnionRect(layout->keyArea, key.rect);
    }
    layout->keyCount = 6;
    layout->fontSize = 12;
    PointList points;
    for (int x : {1150, 1450}) {
        for (int y : {1150, 1450, 1750}) {
            points.Tap(x, y);
            points.Tap(x + 20, y + 30);
        }
    }
    points.Trace({{1020, 1030}, {1280, 1590}});
    points.Trace({{1320, 1290}, {1580, 1880}});
    const CStrokePage page(points.data(), static_cast<int>(points.size()), std::move(layout));
    const OverlayPicture picture(OverlayPng(page, page.GetLayout()));
    ASSERT_TRUE(picture.Ok());
    const Rect& first = page.GetStrokes().front()->GetBounds();
    int64_t minX = first.left, maxX = first.right, minY = first.top;
    for (const auto& stroke : page.GetStrokes()) {
        minX = std::min<int64_t>(minX, stroke->GetBounds().left);
        maxX = std::max<int64_t>(maxX, stroke->GetBounds().right);
        minY = std::min<int64_t>(minY, stroke->GetBounds().top);
    }
    minX = std::min<int64_t>(minX, 1000);
    maxX = std::max<int64_t>(maxX, 1600);
    minY = std::min<int64_t>(minY, 1000);
    int checked = 0;
    for (const auto& stroke : page.GetStrokes()) {
        for (const InkPoint& p : stroke->GetPoints()) {
            if (p.kind == INK_PEN_UP) {
                continue;
            }
            // The pixel under the point, exactly the green of a typed key.
            const Rgb rgb = picture.At(OVERLAY_MARGIN + static_cast<double>(p.y - minY) / 10,
                                       OVERLAY_MARGIN + static_cast<double>(maxX - p.x) / 10);
            EXPECT_EQ(rgb.r, 12) << p.x << "," << p.y;
            EXPECT_EQ(rgb.g, 140) << p.x << "," << p.y;
            EXPECT_EQ(rgb.b, 51) << p.x << "," << p.y;
            ++checked;
        }
    }
    EXPECT_GT(checked, 20);
}

} // namespace
} // namespace softkey
