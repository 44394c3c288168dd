// The pixels of the lossless pictures: a PNG decodes to exactly the drawn picture, and an
// SVG, drawn by librsvg's rsvg-convert, covers nearly the same pixels with its ink.
#include "PictureTestSupport.h"
#include "TestSupport.h"

#include "picture/HandwritingPictureInternal.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <png.h>

namespace softkey {
namespace {

namespace fs = std::filesystem;
using test::BoundsOfSize;
using test::PointsOf;
using test::Polyline;

struct Grey {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
};

// A PNG file as 8-bit grey, composed on white, through libpng's simplified reader.
bool ReadPng(const fs::path& file, Grey& out)
{
    const std::string bytes = test::ReadFile(file);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        return false;
    }
    image.format = PNG_FORMAT_GRAY;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    const png_color white{255, 255, 255};
    const bool ok = png_image_finish_read(&image, &white, out.pixels.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

// The drawn picture's grey plane.
Grey Drawn(const std::vector<InkPoint>& points, const Rect& bounds, int divisor)
{
    PictureSize size;
    const std::vector<unsigned char> rgb = DrawHandwritingRgb(points, bounds, divisor, &size);
    Grey grey{size.width, size.height, {}};
    for (size_t i = 0; i < rgb.size(); i += 3) {
        grey.pixels.push_back(rgb[i]);
    }
    return grey;
}

struct Case {
    const char* what;
    Rect bounds;
    int divisor;
    std::vector<Polyline> strokes;
};

// Sides below, at and past whole bytes of packed pixels, bands of several heights, and
// lines running off every edge.
std::vector<Case> Cases()
{
    std::vector<Polyline> fan;
    for (int k = 0; k < 24; ++k) {
        const double angle = k * 2 * 3.14159265358979 / 24;
        fan.push_back(
            {{1000, 650},
             {1000 + static_cast<int>(990 * std::cos(angle)), 650 + static_cast<int>(640 * std::sin(angle))}});
    }
    return {
        {"one pixel", BoundsOfSize(1, 1, 1), 1, {{{0, 0}, {0, 0}}}},
        {"a tap", BoundsOfSize(10, 10, 10), 10, {{{5, 5}}}},
        {"seven wide", BoundsOfSize(7, 5, 1), 1, {{{0, 0}, {6, 4}}, {{6, 0}, {0, 4}}}},
        {"eight wide", BoundsOfSize(8, 12, 2), 2, {{{0, 11}, {7, 0}}, {{7, 11}, {7, 11}}}},
        {"nine wide", BoundsOfSize(9, 9, 1), 1, {{{8, 0}, {8, 8}, {0, 8}}}},
        {"a dot in the last pixel", BoundsOfSize(17, 11, 1), 1, {{{16, 10}, {16, 10}}}},
        {"corner to corner", BoundsOfSize(13, 10, 3), 3, {{{0, 0}, {12, 9}}, {{12, 0}, {0, 9}}}},
        {"tall and thin", BoundsOfSize(10, 301, 2), 2, {{{9, 0}, {9, 300}}, {{0, 300}, {9, 150}, {0, 0}}}},
        {"wide and flat", BoundsOfSize(517, 10, 1), 1, {{{0, 9}, {516, 9}}, {{516, 0}, {300, 9}, {0, 4}}}},
        {"a few hundred pixels",
         BoundsOfSize(613, 229, 10),
         10,
         {{{5, 5}, {100, 200}, {200, 30}, {300, 220}, {612, 228}},
          {{612, 0}, {0, 228}},
          {{40, 100}, {41, 101}, {43, 100}, {47, 103}, {47, 103}, {52, 99}}}},
        {"strokes past every edge",
         BoundsOfSize(121, 87, 1),
         1,
         {{{-15, -15}, {135, 101}}, {{-15, 101}, {135, -15}}, {{120, -15}, {120, 101}}, {{-15, 86}, {135, 86}}}},
        {"several bands", BoundsOfSize(2001, 1300, 1), 1, fan},
    };
}

TEST(PicturePixels, PngDecodesToTheDrawnPicture)
{
    if (!CanWritePictureFormat(PICTURE_PNG)) {
        GTEST_SKIP() << "this build writes no PNG pictures";
    }
    test::ScopedTempDir dir;
    for (const Case& c : Cases()) {
        const std::vector<InkPoint> points = PointsOf(c.strokes, c.bounds, c.divisor);
        const Grey drawn = Drawn(points, c.bounds, c.divisor);
        for (int bandRows : {0, 1, 3, 16, 100}) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(bandRows) + " rows a band");
            ASSERT_TRUE(WriteHandwritingPictureInBands(PICTURE_PNG, points, c.bounds, c.divisor, "p.png", bandRows));
            const std::string bytes = test::ReadFile("p.png");
            ASSERT_GT(bytes.size(), 26u);
            EXPECT_EQ(bytes[24], 1) << "bit depth";
            EXPECT_EQ(bytes[25], 0) << "colour type: grey";
            Grey png;
            ASSERT_TRUE(ReadPng("p.png", png));
            ASSERT_EQ(png.width, drawn.width);
            ASSERT_EQ(png.height, drawn.height);
            size_t differ = 0;
            for (size_t i = 0; i < png.pixels.size(); ++i) {
                differ += png.pixels[i] != drawn.pixels[i];
            }
            EXPECT_EQ(differ, 0u) << "pixels differ from the drawn picture";
        }
    }
}

TEST(PicturePixels, RandomPngsDecodeToTheDrawnPicture)
{
    if (!CanWritePictureFormat(PICTURE_PNG)) {
        GTEST_SKIP() << "this build writes no PNG pictures";
    }
    test::ScopedTempDir dir;
    std::mt19937 random(20260101);
    auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const int divisors[] = {1, 2, 3, 10};
    for (int n = 0; n < 40; ++n) {
        const int width = uniform(1, 140);
        const int height = uniform(1, 140);
        const int divisor = divisors[uniform(0, 3)];
        std::vector<Polyline> strokes(static_cast<size_t>(uniform(1, 6)));
        for (Polyline& stroke : strokes) {
            stroke.resize(static_cast<size_t>(uniform(1, 8)));
            for (auto& [column, row] : stroke) {
                column = uniform(-15, width + 14);
                row = uniform(-15, height + 14);
            }
        }
        SCOPED_TRACE(std::to_string(n) + ": " + std::to_string(width) + " x " + std::to_string(height) +
                     " at divisor " + std::to_string(divisor));
        const Rect bounds = BoundsOfSize(width, height, divisor);
        const std::vector<InkPoint> points = PointsOf(strokes, bounds, divisor);
        ASSERT_TRUE(WriteHandwritingPictureInBands(PICTURE_PNG, points, bounds, divisor, "r.png", uniform(0, 20)));
        Grey png;
        ASSERT_TRUE(ReadPng("r.png", png));
        EXPECT_TRUE(png.pixels == Drawn(points, bounds, divisor).pixels);
    }
}

// What rsvg-convert makes of an SVG file, at its own size.
bool RasteriseSvg(const std::string& svg, const std::string& png)
{
#ifdef SOFTKEY_RSVG_CONVERT
    const std::string command = std::string("\"") + SOFTKEY_RSVG_CONVERT + "\" -o \"" + png + "\" \"" + svg + "\"";
    return std::system(command.c_str()) == 0;
#else
    (void)svg;
    (void)png;
    return false;
#endif
}

// The SVG's lines stand where the painter's do, as wide: of the ink of either picture, at
// most a few pixels in a hundred are paper in the other. The painter steps its pen along
// pixels while the SVG pen is round and smooth, with soft edges, so lines differ at their
// edges: a drawn ink pixel counts as covered when the SVG darkens it by a quarter, and an
// SVG pixel counts as ink when it is darker than middle grey.
TEST(PicturePixels, SvgDrawnByLibrsvgCoversTheInkOfTheDrawnPicture)
{
#ifndef SOFTKEY_RSVG_CONVERT
    GTEST_SKIP() << "rsvg-convert (librsvg2-bin) was not found when the tests were built";
#endif
    test::ScopedTempDir dir;
    constexpr int TOUCHED = 192;
    constexpr int INKED = 128;
    constexpr double MOST = 0.95;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        const std::vector<InkPoint> points = PointsOf(c.strokes, c.bounds, c.divisor);
        const Grey drawn = Drawn(points, c.bounds, c.divisor);
        ASSERT_TRUE(WriteHandwritingPicture(PICTURE_SVG, points, c.bounds, c.divisor, "s.svg"));
        ASSERT_TRUE(RasteriseSvg("s.svg", "s.png"));
        Grey svg;
        ASSERT_TRUE(ReadPng("s.png", svg));
        ASSERT_EQ(svg.width, drawn.width);
        ASSERT_EQ(svg.height, drawn.height);
        size_t drawnInk = 0;
        size_t covered = 0;
        size_t svgInk = 0;
        size_t drawnToo = 0;
        for (size_t i = 0; i < svg.pixels.size(); ++i) {
            const bool inDrawn = drawn.pixels[i] == 0;
            drawnInk += inDrawn;
            covered += inDrawn && svg.pixels[i] < TOUCHED;
            svgInk += svg.pixels[i] < INKED;
            drawnToo += svg.pixels[i] < INKED && inDrawn;
        }
        if (drawnInk == 0) {
            EXPECT_EQ(svgInk, 0u);
            continue;
        }
        EXPECT_GE(static_cast<double>(covered), MOST * static_cast<double>(drawnInk))
            << covered << " of " << drawnInk << " ink pixels of the drawn picture";
        EXPECT_GE(static_cast<double>(drawnToo), MOST * static_cast<double>(svgInk))
            << drawnToo << " of " << svgInk << " ink pixels of the SVG";
    }
}

} // namespace
} // namespace softkey
