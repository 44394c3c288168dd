// The picture formats side by side: names and extensions, the sizes every format writes or
// refuses alike, what is left when a picture fails, and the shape of the SVG text.
#include "PictureTestSupport.h"
#include "TestSupport.h"

#include "picture/HandwritingPictureInternal.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace softkey {
namespace {

namespace fs = std::filesystem;
using test::AddStroke;
using test::BoundsOfSize;
using test::Point;
using test::PointsOf;
using test::Polyline;

const PictureFormat ALL_FORMATS[] = {PICTURE_JPEG, PICTURE_PNG, PICTURE_SVG};

class PictureFormats : public testing::Test {
protected:
    test::ScopedTempDir dir;
};

TEST_F(PictureFormats, NamesAndExtensions)
{
    struct Case {
        PictureFormat format;
        const char* name;
        const char* extension;
    } cases[] = {
        {PICTURE_JPEG, "jpeg", ".JPG"},
        {PICTURE_PNG, "png", ".png"},
        {PICTURE_SVG, "svg", ".svg"},
    };
    ASSERT_EQ(std::size(cases), PICTURE_FORMATS.size());
    for (const Case& c : cases) {
        EXPECT_STREQ(PictureFormatName(c.format), c.name);
        EXPECT_EQ(PictureFormatFromName(c.name), c.format);
        EXPECT_STREQ(PictureExtension(c.format), c.extension);
        EXPECT_EQ(PictureFormatFromExtension(c.extension), c.format);
    }
    for (const char* name : {"", "JPEG", "jpg", "gif", "png "}) {
        EXPECT_FALSE(PictureFormatFromName(name)) << name;
    }
    for (const char* extension : {"", ".jpg", ".jpeg", "JPG", "png", ".svg "}) {
        EXPECT_FALSE(PictureFormatFromExtension(extension)) << extension;
    }
    EXPECT_TRUE(CanWritePictureFormat(PICTURE_JPEG));
    EXPECT_TRUE(CanWritePictureFormat(PICTURE_SVG));
}

// Every size the JPEG path writes, every format writes; every size it refuses, every
// format refuses, leaving no file, not even an older one of the same name.
TEST_F(PictureFormats, SizesAreWrittenOrRefusedAlike)
{
    struct Case {
        const char* what;
        Rect bounds;
        bool written;
    } cases[] = {
        {"one pixel", BoundsOfSize(1, 1, 1), true},      {"one row", BoundsOfSize(300, 1, 1), true},
        {"the widest", {0, 0, 100, 65489}, true}, // 65500 pixels
        {"too wide", {0, 0, 100, 65490}, false},         {"too tall", {-32768, 0, 32767, 100}, false},
        {"both", {-32768, -32768, 32767, 32767}, false}, {"beyond int", {0, INT_MIN, 100, INT_MAX}, false},
        {"inside out", {0, 1000, 100, 0}, false}, // a negative width
        {"no width", BoundsOfSize(0, 20, 1), false},
    };
    for (const PictureFormat format : ALL_FORMATS) {
        if (!CanWritePictureFormat(format)) {
            continue;
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(PictureFormatName(format)) + ": " + c.what);
            const std::string file = std::string("picture") + PictureExtension(format);
            test::WriteFile(file, "an older picture");
            std::vector<InkPoint> points;
            AddStroke(points, {{0, 0}, {100, 100}});
            EXPECT_EQ(WriteHandwritingPicture(format, points, c.bounds, 1, file), c.written);
            // A refused picture leaves the older file as it was.
            EXPECT_EQ(test::ReadFile(file) == "an older picture", !c.written);
        }
    }
}

TEST_F(PictureFormats, FailWhenTheFileCannotBeCreated)
{
    std::vector<InkPoint> points;
    AddStroke(points, {{1500, 2000}, {1000, 2600}});
    for (const PictureFormat format : ALL_FORMATS) {
        SCOPED_TRACE(PictureFormatName(format));
        EXPECT_FALSE(WriteHandwritingPicture(format, points, {1000, 2000, 1500, 2600}, 10, "missing/picture"));
        EXPECT_FALSE(fs::exists("missing"));
    }
}

// The SVG picture: its frame in CSS pixels, white paper, and the lines as runs of one
// path, each from the pen's centre (a pixel's lower right corner) on in relative steps.
TEST_F(PictureFormats, SvgTextOfAGroup)
{
    const Rect bounds = BoundsOfSize(70, 60, 10);
    const std::vector<InkPoint> points = PointsOf({{{5, 5}, {65, 5}, {65, 55}}, {{20, 30}, {20, 30}}}, bounds, 10);
    ASSERT_TRUE(WriteHandwritingPicture(PICTURE_SVG, points, bounds, 10, "group.svg"));
    EXPECT_EQ(test::ReadFile("group.svg"),
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"70\" height=\"60\" viewBox=\"0 0 70 60\">\n"
              "<rect width=\"70\" height=\"60\" fill=\"#fff\"/>\n"
              "<path fill=\"none\" stroke=\"#000\" stroke-width=\"2\" stroke-linecap=\"round\" "
              "stroke-linejoin=\"round\" d=\"M6 6l60 0 0 50\n"
              "M21 31l0 0\"/>\n"
              "</svg>\n");
}

TEST_F(PictureFormats, SvgOfNoLinesIsPaper)
{
    const Rect bounds{1000, 2000, 1000, 2000}; // 10 x 10 at divisor 10
    const std::vector<std::vector<InkPoint>> cases = {
        {},
        {Point(INK_PEN_DOWN, 1000, 2000), Point(INK_PEN_UP, 1000, 2000)},
        {Point(INK_PEN_DOWN, 1000, 2000), Point(INK_PEN_UP, 1000, 2000), Point(7, 1040, 2040)},
        {Point(INK_PEN_MOVE, 1000, 2000), Point(INK_PEN_UP, 1000, 2000)},
    };
    for (const auto& points : cases) {
        ASSERT_TRUE(WriteHandwritingPicture(PICTURE_SVG, points, bounds, 10, "blank.svg"));
        EXPECT_EQ(test::ReadFile("blank.svg"),
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\" viewBox=\"0 0 10 10\">\n"
                  "<rect width=\"10\" height=\"10\" fill=\"#fff\"/>\n"
                  "</svg>\n");
    }
}

// A group of a few hundred points, written as a hand writes: short steps, a few strokes.
TEST_F(PictureFormats, SvgOfAFewHundredPointsIsAFewKilobytes)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> step(-4, 4);
    const Rect bounds = BoundsOfSize(400, 120, 10);
    std::vector<Polyline> strokes(6);
    int column = 20;
    for (Polyline& stroke : strokes) {
        int row = 60;
        for (int i = 0; i < 50; ++i) {
            column = std::clamp(column + step(random) + 1, 0, 399);
            row = std::clamp(row + step(random), 0, 119);
            stroke.push_back({column, row});
        }
    }
    ASSERT_TRUE(WriteHandwritingPicture(PICTURE_SVG, PointsOf(strokes, bounds, 10), bounds, 10, "words.svg"));
    EXPECT_LT(fs::file_size("words.svg"), 2500u);
}

// The lines of points far outside the picture are cut as the painter cuts them, so no
// number in the path strays far from the frame.
TEST_F(PictureFormats, SvgLinesAreCutNearThePicture)
{
    const Rect bounds{0, 0, 99, 99}; // 110 x 110
    std::vector<InkPoint> points;
    AddStroke(points, {{32767, -32668}, {-32668, 32767}});
    ASSERT_TRUE(WriteHandwritingPicture(PICTURE_SVG, points, bounds, 1, "cut.svg"));
    const std::string text = test::ReadFile("cut.svg");
    const std::string data = text.substr(text.find(" d=\"") + 4);
    EXPECT_EQ(data.substr(0, data.find('"')), "M-15-15l141 141");
}

} // namespace
} // namespace softkey
