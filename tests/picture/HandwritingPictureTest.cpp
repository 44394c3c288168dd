// The handwriting picture renderer: sizes, where strokes land, the JPEG it writes and its failures.
#include "PictureTestSupport.h"
#include "TestSupport.h"

#include "picture/HandwritingPictureInternal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace softkey {
namespace {

namespace fs = std::filesystem;
using test::AddStroke;
using test::BoundsOfSize;
using test::Point;
using test::PointAt;
using test::PointsOf;
using test::Polyline;

// The luminance of a decoded picture, possibly shrunk by libjpeg's scaling.
struct Decoded {
    int width = 0;
    int height = 0;
    bool progressive = false;
    std::vector<unsigned char> gray;

    int At(int column, int row) const { return gray[static_cast<size_t>(row) * width + column]; }

    // The darkest pixel within `reach` of a place, to allow for JPEG's blur.
    int DarkestNear(int column, int row, int reach = 1) const
    {
        int darkest = 255;
        for (int r = std::max(row - reach, 0); r <= std::min(row + reach, height - 1); ++r) {
            for (int c = std::max(column - reach, 0); c <= std::min(column + reach, width - 1); ++c) {
                darkest = std::min(darkest, At(c, r));
            }
        }
        return darkest;
    }

    int Darkest() const { return *std::min_element(gray.begin(), gray.end()); }
};

constexpr int DARK = 100;  // a 2-pixel black line decodes well below this
constexpr int WHITE = 235; // untouched paper stays above this

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void JumpBack(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

// Kept free of objects with destructors: libjpeg errors leave through longjmp.
bool DecodeInto(const std::string& bytes, unsigned scale, Decoded& out)
{
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JumpBack;
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    out.progressive = info.progressive_mode != 0;
    info.out_color_space = JCS_GRAYSCALE;
    info.scale_num = 1;
    info.scale_denom = scale;
    jpeg_start_decompress(&info);
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    out.gray.resize(static_cast<size_t>(out.width) * out.height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.gray.data() + static_cast<size_t>(info.output_scanline) * out.width;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

Decoded Decode(const fs::path& file, unsigned scale = 1)
{
    Decoded decoded;
    EXPECT_TRUE(DecodeInto(test::ReadFile(file), scale, decoded)) << file;
    return decoded;
}

// What libjpeg's ordinary RGB path makes of RGB rows with the settings pages use.
bool EncodeRgb(const std::vector<unsigned char>& rgb, int width, int height, std::string& bytes)
{
    jpeg_compress_struct info{};
    JpegErrors errors{};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JumpBack;
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 75, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        auto row = const_cast<JSAMPROW>(rgb.data() + static_cast<size_t>(info.next_scanline) * width * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    bytes.assign(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return true;
}

bool EncodeWhite(int width, int height, std::string& bytes)
{
    return EncodeRgb(std::vector<unsigned char>(static_cast<size_t>(width) * height * 3, 255), width, height, bytes);
}

// A picture drawn the slow way, step by step: a line from pixel (c0, r0) takes
// n = max(|dc|, |dr|) steps along its longer axis and at step i moves round(i a / n), halves
// up, along the other, and each step puts a 2 x 2 pen down to the right and below.
class ReferencePicture {
public:
    ReferencePicture(int pictureWidth, int pictureHeight)
        : width(pictureWidth), height(pictureHeight), rgb(static_cast<size_t>(width) * height * 3, 255)
    {
    }

    void Line(PicturePixel from, PicturePixel to)
    {
        const int64_t dc = to.column - from.column;
        const int64_t dr = to.row - from.row;
        const int64_t n = std::max(std::abs(dc), std::abs(dr));
        const int64_t a = std::min(std::abs(dc), std::abs(dr));
        const bool alongColumns = std::abs(dc) >= std::abs(dr);
        for (int64_t i = 0; i <= n; ++i) {
            const int64_t across = n == 0 ? 0 : (2 * i * a + n) / (2 * n);
            const int64_t column = from.column + (dc < 0 ? -1 : 1) * (alongColumns ? i : across);
            const int64_t row = from.row + (dr < 0 ? -1 : 1) * (alongColumns ? across : i);
            for (int64_t y = row; y <= row + 1; ++y) {
                for (int64_t x = column; x <= column + 1; ++x) {
                    if (x >= 0 && x < width && y >= 0 && y < height) {
                        const size_t at = (static_cast<size_t>(y) * width + static_cast<size_t>(x)) * 3;
                        rgb[at] = rgb[at + 1] = rgb[at + 2] = 0;
                    }
                }
            }
        }
    }

    int width;
    int height;
    std::vector<unsigned char> rgb;
};

// Checks that the picture written for the points is, byte for byte, the JPEG libjpeg's
// RGB path makes of the RGB rows DrawHandwritingRgb gives; when the strokes stay near the
// picture, those rows must also be the step-by-step drawing of the polylines.
void ExpectSameAsRgbPath(const std::vector<Polyline>& strokes, const Rect& bounds, int divisor, bool nearPicture,
                         int bandRows)
{
    const std::vector<InkPoint> points = PointsOf(strokes, bounds, divisor);
    PictureSize size;
    const std::vector<unsigned char> rgb = DrawHandwritingRgb(points, bounds, divisor, &size);
    ASSERT_EQ(size, HandwritingPictureSize(bounds, divisor));
    ASSERT_EQ(rgb.size(), static_cast<size_t>(size.width) * size.height * 3);
    if (nearPicture) {
        ReferencePicture reference(size.width, size.height);
        for (const Polyline& stroke : strokes) {
            for (size_t i = 1; i < stroke.size(); ++i) {
                const auto [c0, r0] = stroke[i - 1];
                const auto [c1, r1] = stroke[i];
                const InkPoint sheet = PointAt(INK_PEN_MOVE, bounds, divisor, c1, r1);
                ASSERT_EQ(HandwritingPixel(sheet.x, sheet.y, bounds, divisor), (PicturePixel{c1, r1}));
                reference.Line({c0, r0}, {c1, r1});
            }
        }
        size_t differ = 0;
        for (size_t i = 0; i < rgb.size(); ++i) {
            differ += rgb[i] != reference.rgb[i];
        }
        EXPECT_EQ(differ, 0u) << "bytes of the drawn rows differ from the step-by-step drawing";
    }

    std::string expected;
    ASSERT_TRUE(EncodeRgb(rgb, size.width, size.height, expected));
    ASSERT_TRUE(WriteHandwritingJpegInBands(points, bounds, divisor, "same.jpg", bandRows));
    EXPECT_TRUE(test::ReadFile("same.jpg") == expected) << "the bytes differ from libjpeg's own RGB encoding";
}

class HandwritingPicture : public testing::Test {
protected:
    test::ScopedTempDir dir;
};

TEST_F(HandwritingPicture, SizeFollowsTheBoxAndTheDivisor)
{
    struct Case {
        Rect bounds;
        int divisor;
        PictureSize size;
    } cases[] = {
        {{1000, 2000, 1500, 2600}, 10, {70, 60}},
        {{-1500, -2600, -1000, -2000}, 10, {70, 60}},
        {{-15, -15, -15, -15}, 10, {10, 10}}, // one point
        {{0, 0, 99, 199}, 1, {210, 110}},     // the box plus 11 each way
        {{3, 7, 10, 29}, 3, {17, 12}},        // 23 / 3 and 8 / 3 truncate
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        EXPECT_EQ(HandwritingPictureSize(c.bounds, c.divisor), c.size);

        std::vector<InkPoint> points;
        AddStroke(points, {{c.bounds.right, c.bounds.top}, {c.bounds.left, c.bounds.bottom}});
        const std::string file = "size" + std::to_string(n++) + ".jpg";
        ASSERT_TRUE(WriteHandwritingJpeg(points, c.bounds, c.divisor, file));
        const Decoded picture = Decode(file);
        EXPECT_EQ(picture.width, c.size.width);
        EXPECT_EQ(picture.height, c.size.height);
    }
}

TEST_F(HandwritingPicture, SizeSaturatesForBoxesBeyondInt)
{
    EXPECT_EQ(HandwritingPictureSize({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 1), (PictureSize{INT_MAX, INT_MAX}));
    EXPECT_EQ(HandwritingPictureSize({INT_MIN, 0, INT_MAX, 0}, 4), (PictureSize{10, (1 << 30) + 10}));
}

TEST_F(HandwritingPicture, PixelsCountColumnsFromSheetYAndRowsDownFromTheTopX)
{
    struct Case {
        Rect bounds;
        int divisor;
        int x;
        int y;
        PicturePixel pixel;
    } cases[] = {
        {{1000, 2000, 1500, 2600}, 10, 1500, 2000, {5, 5}}, // top left
        {{1000, 2000, 1500, 2600}, 10, 1000, 2600, {65, 55}},
        {{1000, 2000, 1500, 2600}, 10, 1500, 2600, {65, 5}}, // larger y: further right
        {{1000, 2000, 1500, 2600}, 10, 1000, 2000, {5, 55}}, // smaller x: further down
        {{-1500, -2600, -1000, -2000}, 10, -1000, -2600, {5, 5}},
        {{-1500, -2600, -1000, -2000}, 10, -1500, -2000, {65, 55}},
        // Division truncates toward zero: -15 / 10 is -1, -5 / 10 and 5 / 10 are 0.
        {{-15, -15, 5, 15}, 10, 5, -15, {5, 5}},
        {{-15, -15, 5, 15}, 10, -15, 15, {7, 6}},
        {{-15, -20, 5, 15}, 10, 5, -5, {7, 5}},
        {{0, 0, 99, 199}, 1, 99, 0, {5, 5}},
        {{0, 0, 99, 199}, 1, 0, 199, {204, 104}},
        // Outside the box, and bounds far from any int16 point.
        {{0, 0, 99, 99}, 1, -32768, 32767, {32772, 32872}},
        {{0, 2000000000, 99, 2000000000}, 1, 0, 0, {-1999999995, 104}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HandwritingPixel(c.x, c.y, c.bounds, c.divisor), c.pixel)
            << "x " << c.x << " y " << c.y << " divisor " << c.divisor;
    }
}

TEST_F(HandwritingPicture, StrokesLandWhereTheGeometrySays)
{
    const Rect bounds{1000, 2000, 1500, 2600}; // 70 x 60 at divisor 10
    std::vector<InkPoint> points;
    AddStroke(points, {{1500, 2000}, {1500, 2600}}); // along the top: row 5, columns 5 to 65
    AddStroke(points, {{1300, 2600}, {1000, 2600}}); // down the right: column 65, rows 25 to 55
    AddStroke(points, {{1100, 2200}, {1100, 2200}}); // a dot: column 25, row 45
    ASSERT_TRUE(WriteHandwritingJpeg(points, bounds, 10, "strokes.jpg"));
    const Decoded picture = Decode("strokes.jpg");
    ASSERT_EQ(picture.width, 70);
    ASSERT_EQ(picture.height, 60);

    struct Spot {
        int column;
        int row;
        bool dark;
    } spots[] = {
        {5, 5, true},    {35, 5, true},   {35, 6, true},   {64, 6, true},   // the top line
        {35, 12, false}, {35, 55, false},                                   // below it, and the bottom
        {65, 26, true},  {66, 40, true},  {65, 55, true},                   // the right line
        {65, 15, false}, {58, 40, false}, {5, 40, false},  {35, 30, false}, // above it, left of it
        {25, 45, true},  {26, 46, true},  {25, 50, false}, {30, 45, false}, // the dot
    };
    for (const Spot& s : spots) {
        const int value = picture.At(s.column, s.row);
        if (s.dark) {
            EXPECT_LT(value, DARK) << "column " << s.column << " row " << s.row;
        } else {
            EXPECT_GT(value, WHITE) << "column " << s.column << " row " << s.row;
        }
    }
}

TEST_F(HandwritingPicture, LinesAreSolidAndTwoPixelsThick)
{
    // 2000 x 2000 pixels: the rows reach the encoder in several bands.
    const Rect bounds{0, 0, 1989, 1989};
    struct Line {
        int x0, y0, x1, y1;
    } lines[] = {
        {1989, 0, 0, 1989},       // corner to corner: column = row
        {0, 300, 1989, 420},      // steep, drawn upward
        {1900, 10, 900, 1980},    // shallow
        {1800, 1700, 100, 1000},  // neither
        {1000, 1500, 1000, 1500}, // a dot at column 1505, row 994
        {200, 1900, 200, 1000},   // level, drawn leftward
    };
    std::vector<InkPoint> points;
    for (const Line& l : lines) {
        AddStroke(points, {{l.x0, l.y0}, {l.x1, l.y1}});
    }
    ASSERT_TRUE(WriteHandwritingJpeg(points, bounds, 1, "tall.jpg"));
    const Decoded picture = Decode("tall.jpg");
    ASSERT_EQ(picture.width, 2000);
    ASSERT_EQ(picture.height, 2000);

    // At every step along its longer axis a line must cross at least two dark pixels.
    for (const Line& l : lines) {
        const PicturePixel from = HandwritingPixel(l.x0, l.y0, bounds, 1);
        const PicturePixel to = HandwritingPixel(l.x1, l.y1, bounds, 1);
        const int64_t dc = to.column - from.column;
        const int64_t dr = to.row - from.row;
        const bool alongColumns = std::abs(dc) >= std::abs(dr);
        const int64_t steps = std::max({std::abs(dc), std::abs(dr), int64_t{1}});
        int thin = 0;
        for (int64_t i = 0; i <= steps; ++i) {
            const auto column = static_cast<int>(from.column + dc * i / steps);
            const auto row = static_cast<int>(from.row + dr * i / steps);
            int dark = 0;
            for (int across = -4; across <= 4; ++across) {
                dark += (alongColumns ? picture.At(column, row + across) : picture.At(column + across, row)) < DARK;
            }
            thin += dark < 2;
        }
        EXPECT_EQ(thin, 0) << "line from sheet " << l.x0 << "," << l.y0;
    }
    // Paper away from the lines.
    EXPECT_GT(picture.At(1800, 100), WHITE);
    EXPECT_GT(picture.At(100, 1800), WHITE);
    EXPECT_GT(picture.At(1505, 1004), WHITE); // below the dot
}

TEST_F(HandwritingPicture, BandsMeetWithoutSeams)
{
    // A fan of lines in every direction, some drawn inward and some outward.
    const Rect bounds{0, 0, 289, 289}; // 300 x 300
    std::vector<InkPoint> points;
    for (int k = 0; k < 40; ++k) {
        const double angle = k * 2 * 3.14159265358979 / 40;
        const std::pair<int, int> centre{145, 145};
        const std::pair<int, int> rim{145 + static_cast<int>(140 * std::cos(angle)),
                                      145 + static_cast<int>(140 * std::sin(angle))};
        AddStroke(points, k % 2 == 0 ? std::vector{centre, rim} : std::vector{rim, centre});
    }
    AddStroke(points, {{20, 10}, {20, 280}, {21, 10}}); // level lines one row apart
    ASSERT_TRUE(WriteHandwritingJpegInBands(points, bounds, 1, "whole.jpg", 300));
    const std::string whole = test::ReadFile("whole.jpg");
    ASSERT_LT(Decode("whole.jpg").DarkestNear(150, 150), DARK);

    for (int rows : {1, 2, 3, 7, 16, 299}) {
        const std::string file = "bands" + std::to_string(rows) + ".jpg";
        ASSERT_TRUE(WriteHandwritingJpegInBands(points, bounds, 1, file, rows));
        EXPECT_TRUE(test::ReadFile(file) == whole) << rows << " rows a band";
    }
    // The usual bands as well.
    ASSERT_TRUE(WriteHandwritingJpeg(points, bounds, 1, "usual.jpg"));
    EXPECT_TRUE(test::ReadFile("usual.jpg") == whole);
}

TEST_F(HandwritingPicture, OnlyMovesDraw)
{
    const Rect bounds{1000, 2000, 1000, 2000}; // 10 x 10 at divisor 10
    struct Case {
        const char* what;
        std::vector<InkPoint> points;
    } cases[] = {
        {"a tap", {Point(INK_PEN_DOWN, 1000, 2000), Point(INK_PEN_UP, 1000, 2000)}},
        {"a pen-down alone", {Point(INK_PEN_DOWN, 1000, 2000)}},
        {"other kinds",
         {Point(INK_PEN_DOWN, 1000, 2000), Point(INK_PEN_UP, 1000, 2000), Point(0, 1040, 2040), Point(7, 1000, 2000),
          Point(-1, 1040, 2040)}},
        // Nothing to draw from yet: the move only places the pen.
        {"a move before any pen-down", {Point(INK_PEN_MOVE, 1000, 2000), Point(INK_PEN_UP, 1000, 2000)}},
        {"nothing", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteHandwritingJpeg(c.points, bounds, 10, "blank.jpg"));
        const Decoded picture = Decode("blank.jpg");
        EXPECT_EQ(picture.width, 10);
        EXPECT_EQ(picture.height, 10);
        EXPECT_GT(picture.Darkest(), WHITE);
    }
}

TEST_F(HandwritingPicture, PenUpAndOtherKindsLeaveThePenWhereItWas)
{
    const Rect bounds{1000, 2000, 1500, 2600}; // 70 x 60 at divisor 10
    const std::vector<InkPoint> points{
        Point(INK_PEN_DOWN, 1500, 2000), Point(INK_PEN_MOVE, 1500, 2100), // row 5, columns 5 to 15
        Point(INK_PEN_UP, 1000, 2000),   Point(9, 1000, 2600),
        Point(INK_PEN_MOVE, 1000, 2100), // so down column 15 to row 55
    };
    ASSERT_TRUE(WriteHandwritingJpeg(points, bounds, 10, "continued.jpg"));
    const Decoded picture = Decode("continued.jpg");
    EXPECT_LT(picture.At(10, 5), DARK);
    EXPECT_LT(picture.At(15, 30), DARK);
    EXPECT_LT(picture.At(15, 55), DARK);
    EXPECT_GT(picture.At(5, 50), WHITE);  // no line from the pen-up
    EXPECT_GT(picture.At(40, 55), WHITE); // nor to the unknown point
}

TEST_F(HandwritingPicture, EncodesAsLibjpegDoesWithBaselineQuality75)
{
    std::vector<InkPoint> tap{Point(INK_PEN_DOWN, 1000, 2000), Point(INK_PEN_UP, 1000, 2000)};
    ASSERT_TRUE(WriteHandwritingJpeg(tap, {1000, 2000, 1000, 2000}, 10, "tap.jpg"));
    std::string expected;
    ASSERT_TRUE(EncodeWhite(10, 10, expected));
    EXPECT_TRUE(test::ReadFile("tap.jpg") == expected) << "the bytes differ from libjpeg's own RGB encoding";

    std::vector<InkPoint> points;
    AddStroke(points, {{1500, 2000}, {1000, 2600}});
    ASSERT_TRUE(WriteHandwritingJpeg(points, {1000, 2000, 1500, 2600}, 10, "stroke.jpg"));
    const std::string bytes = test::ReadFile("stroke.jpg");
    EXPECT_NE(bytes.find("\xFF\xC0"), std::string::npos); // baseline frame
    EXPECT_EQ(bytes.find("\xFF\xC2"), std::string::npos); // no progressive one
    EXPECT_FALSE(Decode("stroke.jpg").progressive);
}

TEST_F(HandwritingPicture, WritesTheBytesOfLibjpegsRgbPathForTheSamePixels)
{
    // Sides odd and even, below, at and just past the 8 and 16 pixel blocks and macroblocks
    // of the encoder, with strokes running off the right and bottom edges, whose padding the
    // encoder makes by repeating the last column and row.
    struct Case {
        const char* what;
        Rect bounds;
        int divisor;
        std::vector<Polyline> strokes;
        bool nearPicture = true;
    } cases[] = {
        {"a tap", {1000, 2000, 1000, 2000}, 10, {{{5, 5}}}},
        {"a dot", {1000, 2000, 1000, 2000}, 10, {{{5, 5}, {5, 5}}}},
        {"a dot in the last pixel", BoundsOfSize(11, 11, 1), 1, {{{10, 10}, {10, 10}}}},
        {"corner to corner", BoundsOfSize(13, 10, 3), 3, {{{0, 0}, {12, 9}}, {{12, 0}, {0, 9}}}},
        {"tall and thin", BoundsOfSize(10, 301, 2), 2, {{{9, 0}, {9, 300}}, {{0, 300}, {9, 150}, {0, 0}}}},
        {"wide and flat", BoundsOfSize(517, 10, 1), 1, {{{0, 9}, {516, 9}}, {{516, 0}, {300, 9}, {0, 4}}}},
        {"one macroblock", BoundsOfSize(16, 16, 1), 1, {{{15, 0}, {15, 15}, {0, 15}}}},
        {"blocks and one", BoundsOfSize(33, 17, 1), 1, {{{32, 16}, {0, 0}}, {{31, 0}, {31, 16}}}},
        {"odd sides", BoundsOfSize(23, 31, 1), 1, {{{22, 30}, {3, 7}, {22, 0}}, {{0, 29}, {22, 30}}}},
        {"even sides", BoundsOfSize(46, 62, 2), 2, {{{45, 61}, {45, 0}}, {{0, 60}, {45, 61}}}},
        {"solid ink",
         BoundsOfSize(70, 50, 1),
         1,
         {{{0, 8}, {69, 8}},
          {{0, 10}, {69, 10}},
          {{0, 12}, {69, 12}},
          {{0, 14}, {69, 14}},
          {{0, 16}, {69, 16}},
          {{0, 18}, {69, 18}},
          {{0, 20}, {69, 20}},
          {{0, 22}, {69, 22}},
          {{69, 49}, {69, 30}}}},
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
        {"points far outside",
         BoundsOfSize(110, 110, 1),
         1,
         {{{-30000, -30000}, {30000, 30000}}, {{200, -30000}, {-100, 30000}}, {{109, 500}, {-30000, 86}}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectSameAsRgbPath(c.strokes, c.bounds, c.divisor, c.nearPicture, 0);
    }
}

TEST_F(HandwritingPicture, RandomPicturesWriteTheBytesOfLibjpegsRgbPath)
{
    std::mt19937 random(20240611);
    auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const int divisors[] = {1, 2, 3, 10};
    const int bands[] = {0, 1, 5, 16, 17, 40};
    for (int n = 0; n < 60; ++n) {
        const int width = uniform(10, 140);
        const int height = uniform(10, 140);
        const int divisor = divisors[uniform(0, 3)];
        std::vector<Polyline> strokes(static_cast<size_t>(uniform(1, 6)));
        for (Polyline& stroke : strokes) {
            stroke.resize(static_cast<size_t>(uniform(1, 8)));
            for (auto& [column, row] : stroke) {
                // Up to 15 pixels outside the picture: near enough to keep the exact line.
                column = uniform(-15, width + 14);
                row = uniform(-15, height + 14);
            }
        }
        const int bandRows = bands[uniform(0, 5)];
        SCOPED_TRACE(std::to_string(n) + ": " + std::to_string(width) + " x " + std::to_string(height) +
                     " at divisor " + std::to_string(divisor) + ", " + std::to_string(bandRows) + " rows a band");
        ExpectSameAsRgbPath(strokes, BoundsOfSize(width, height, divisor), divisor, true, bandRows);
    }
}

TEST_F(HandwritingPicture, CutsLinesFromPointsFarOutsideThePicture)
{
    const Rect bounds{0, 0, 99, 99}; // 110 x 110: column y + 5, row 104 - x
    struct Line {
        int x0, y0, x1, y1;
    };
    const Line crossing[] = {
        {32767, -32668, -32668, 32767}, // column = row, both ends far away
        {-32739, -32768, 32767, 32738}, // column + row = 80
        {50, 50, -32768, 60},           // steep, from inside to far below
        {60, -32768, 40, 50},           // shallow, from far left to inside
    };
    std::vector<InkPoint> points;
    for (const Line& l : crossing) {
        AddStroke(points, {{l.x0, l.y0}, {l.x1, l.y1}});
    }
    ASSERT_TRUE(WriteHandwritingJpeg(points, bounds, 1, "cut.jpg"));
    const Decoded picture = Decode("cut.jpg");
    for (const Line& l : crossing) {
        const PicturePixel from = HandwritingPixel(l.x0, l.y0, bounds, 1);
        const PicturePixel to = HandwritingPixel(l.x1, l.y1, bounds, 1);
        const auto dc = static_cast<double>(to.column - from.column);
        const auto dr = static_cast<double>(to.row - from.row);
        const double steps = std::max(std::abs(dc), std::abs(dr));
        int missed = 0;
        for (double i = 0; i <= steps; ++i) {
            const auto column = static_cast<int>(std::lround(static_cast<double>(from.column) + dc * i / steps));
            const auto row = static_cast<int>(std::lround(static_cast<double>(from.row) + dr * i / steps));
            if (column >= 1 && column < 109 && row >= 1 && row < 109) {
                missed += picture.DarkestNear(column, row) >= DARK;
            }
        }
        EXPECT_EQ(missed, 0) << "line from sheet " << l.x0 << "," << l.y0;
    }
    EXPECT_GT(picture.At(100, 10), WHITE);
    EXPECT_GT(picture.At(10, 100), WHITE);

    // Lines passing by the corners, and bounds far from every int16 point.
    std::vector<InkPoint> passing;
    AddStroke(passing, {{32767, 32628}, {-32629, -32768}});  // column + row = -30
    AddStroke(passing, {{-32768, -32627}, {32626, 32767}});  // column + row = 250
    AddStroke(passing, {{-32768, -32768}, {-32768, 32767}}); // far below
    ASSERT_TRUE(WriteHandwritingJpeg(passing, bounds, 1, "passing.jpg"));
    EXPECT_GT(Decode("passing.jpg").Darkest(), WHITE);
    ASSERT_TRUE(WriteHandwritingJpeg(points, {0, 2000000000, 99, 2000000099}, 1, "off.jpg"));
    EXPECT_GT(Decode("off.jpg").Darkest(), WHITE);
}

TEST_F(HandwritingPicture, FailsWhenTheFileCannotBeCreated)
{
    std::vector<InkPoint> points;
    AddStroke(points, {{1500, 2000}, {1000, 2600}});
    EXPECT_FALSE(WriteHandwritingJpeg(points, {1000, 2000, 1500, 2600}, 10, "missing/picture.jpg"));
    EXPECT_FALSE(fs::exists("missing"));
}

TEST_F(HandwritingPicture, RefusedPicturesLeaveTheOlderFileAndTheProcessGoesOn)
{
    struct Case {
        const char* what;
        Rect bounds;
    } cases[] = {
        {"too wide", {0, -32768, 100, 32767}}, // 65546 pixels
        {"too tall", {-32768, 0, 32767, 100}},      {"both", {-32768, -32768, 32767, 32767}},
        {"beyond int", {0, INT_MIN, 100, INT_MAX}}, {"inside out", {0, 1000, 100, 0}}, // a negative width
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::WriteFile("refused.jpg", "an older picture");
        std::vector<InkPoint> points;
        AddStroke(points, {{0, 0}, {100, 100}});
        EXPECT_FALSE(WriteHandwritingJpeg(points, c.bounds, 1, "refused.jpg"));
        EXPECT_EQ(test::ReadFile("refused.jpg"), "an older picture");
        EXPECT_EQ(test::FilesUnder("."), (std::vector<std::string>{"refused.jpg"})); // no temporary left
    }
    // The encoder still works after its errors.
    std::vector<InkPoint> points;
    AddStroke(points, {{0, 0}, {100, 100}});
    ASSERT_TRUE(WriteHandwritingJpeg(points, {0, 0, 100, 100}, 1, "after.jpg"));
    EXPECT_EQ(Decode("after.jpg").width, 111);
}

TEST_F(HandwritingPicture, WholeSheetAtFullScale)
{
    // 20010 x 20010 pixels: only bands of it are ever in memory.
    const Rect bounds{0, 0, 19999, 19999};
    std::vector<InkPoint> points;
    AddStroke(points, {{0, 0}, {19999, 19999}});       // bottom left to top right
    AddStroke(points, {{10000, 200}, {10000, 19800}}); // across, at row 10004
    AddStroke(points, {{19000, 5000}, {1000, 5000}});  // down, at column 5005
    ASSERT_TRUE(WriteHandwritingJpeg(points, bounds, 1, "sheet.jpg"));

    // Each decoded pixel is the mean of an 8 x 8 block; a line through a block darkens it.
    const Decoded picture = Decode("sheet.jpg", 8);
    EXPECT_EQ(picture.width, (20010 + 7) / 8);
    EXPECT_EQ(picture.height, (20010 + 7) / 8);
    constexpr int CROSSED = 230;
    EXPECT_LT(picture.DarkestNear(12000 / 8, 10004 / 8, 0), CROSSED);
    EXPECT_LT(picture.DarkestNear(5005 / 8, 15000 / 8, 0), CROSSED);
    EXPECT_LT(picture.DarkestNear(8000 / 8, 12009 / 8), CROSSED); // column + row = 20009
    EXPECT_LT(picture.DarkestNear(19000 / 8, 1009 / 8), CROSSED);
    EXPECT_GT(picture.At(4000 / 8, 2000 / 8), WHITE);
    EXPECT_GT(picture.At(15000 / 8, 15000 / 8), WHITE);
    EXPECT_GT(picture.At(12000 / 8, 10100 / 8), WHITE);
}

} // namespace
} // namespace softkey
