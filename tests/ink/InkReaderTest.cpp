// The ink reader: record stream decoding, coordinate conversion, file failures.
#include "TestSupport.h"

#include "ink/InkFile.h"
#include "ink/InkRecordParser.h"
#include "testing/ScriptedPlatform.h"

#include <gtest/gtest.h>

namespace softkey {
namespace {

using test::InkBytes;

// Wraps the string's bytes for ParseInkBytes. A false return fails the test, but the points
// gathered so far are still returned.
std::vector<InkPoint> Parse(const std::string& bytes)
{
    std::vector<InkPoint> points;
    EXPECT_TRUE(ParseInkBytes({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, points));
    return points;
}

// Points as (kind, A, B) in device units, converted the way the reader does.
InkPoint P(int kind, int a, int b)
{
    return MakeInkPoint(kind, a, b);
}

// Worked case A 1, B 2: x comes from B as int(2 × 1.2387…) − 5139 = 2 − 5139 = −5137, and y comes
// from A as int(1 × 1.2486…) + 708 = 709.
TEST(InkConversion, TruncatesTowardZeroAndSwapsAxes)
{
    struct Case {
        int a, b, x, y;
    } cases[] = {
        {1, 2, -5137, 709},   {0, 3, -5136, 708}, // rounding would give -5135
        {0, 100, -5016, 708},                     // rounding would give -5015
        {100, 0, -5139, 832}, {16383, 16383, 15155, 21164},
    };
    for (const Case& c : cases) {
        const InkPoint p = MakeInkPoint(2, c.a, c.b);
        EXPECT_EQ(p.x, c.x) << "A " << c.a << " B " << c.b;
        EXPECT_EQ(p.y, c.y) << "A " << c.a << " B " << c.b;
        EXPECT_EQ(p.kind, 2);
    }
}

TEST(InkConversion, UnmaskedBytesWrapIntoSixteenBits)
{
    // Coordinate bytes are not masked to seven bits: 0xFF 0xFF gives 255 + 128 * 255.
    const InkPoint p = MakeInkPoint(1, 32895, 32895);
    // Before the wrap, x is int(32895 × 1.2387…) − 5139 = 40748 − 5139 = 35609, past the int16_t
    // range, so it lands at 35609 − 65536 = −29927.
    EXPECT_EQ(p.x, static_cast<int16_t>(static_cast<int>(32895 * 1.2387329384496524) - 5139));
    EXPECT_EQ(p.y, static_cast<int16_t>(static_cast<int>(32895 * 1.248612652608213) + 708));
}

struct StreamCase {
    const char* name;
    std::vector<uint8_t> stream; // bytes after the header
    std::vector<InkPoint> expected;
};

// gtest calls this to print a case, so failures show its name rather than its bytes.
void PrintTo(const StreamCase& c, std::ostream* os)
{
    *os << c.name;
}

class InkStream : public testing::TestWithParam<StreamCase> { };

TEST_P(InkStream, Decodes)
{
    const StreamCase& c = GetParam();
    EXPECT_EQ(Parse(InkBytes().Raw(c.stream).str()), c.expected);
}

// A pen-down 0x81 starts a stroke with one sample of four bytes, A then B, each as low + 128 ×
// high. Each later sample is a move, and 0x80 ends the stroke with a last sample that is stored as
// a move and again as the pen-up. Outside a stroke, 0x88 and 0x90 skip the byte after them and
// other bytes are ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, InkStream,
    testing::Values(StreamCase{"FourPointStroke",
                               {0x81, 1, 0, 2, 0, 5, 0, 6, 0, 0x80, 7, 0, 8, 0},
                               {P(1, 1, 2), P(2, 5, 6), P(2, 7, 8), P(3, 7, 8)}},
                    StreamCase{"OtherBytesBetweenStrokesAreSkipped",
                               {0x00, 0x7F, 0x80, 0xFF, 0x81, 1, 0, 2,    0, 0x80, 3, 0, 4,
                                0,    0x42, 0x81, 5,    0,    6, 0, 0x80, 7, 0,    8, 0},
                               {P(1, 1, 2), P(2, 3, 4), P(3, 3, 4), P(1, 5, 6), P(2, 7, 8), P(3, 7, 8)}},
                    StreamCase{"SkipTagsSwallowAPenDown", {0x90, 0x81, 1, 0, 2, 0, 0x88, 0x81, 3, 0, 4, 0}, {}},
                    StreamCase{"SkipTagAsLastByte",
                               {0x81, 1, 0, 2, 0, 0x80, 3, 0, 4, 0, 0x88},
                               {P(1, 1, 2), P(2, 3, 4), P(3, 3, 4)}},
                    StreamCase{"TagBytesInsideMovesAreCoordinates",
                               // In a move sample only a leading 0x80 is a tag; 0x90 0x01 is 144 + 128.
                               {0x81, 0x81, 0, 0x88, 0, 0x90, 0x01, 0x81, 0x00, 0x80, 0x80, 0, 0x90, 0},
                               {P(1, 0x81, 0x88), P(2, 272, 0x81), P(2, 0x80, 0x90), P(3, 0x80, 0x90)}},
                    StreamCase{"PenDownSampleIsAlwaysData", {0x81, 0x80, 0, 0x80, 0}, {P(1, 0x80, 0x80)}},
                    StreamCase{"FileEndsWhilePenIsDown", {0x81, 1, 0, 2, 0, 3, 0, 4, 0}, {P(1, 1, 2), P(2, 3, 4)}},
                    StreamCase{"SampleCutShortStoresNothing", {0x81, 1, 0, 2, 0, 3, 0, 4}, {P(1, 1, 2)}},
                    StreamCase{"LastSampleCutShort", {0x81, 1, 0, 2, 0, 0x80, 3, 0}, {P(1, 1, 2)}},
                    StreamCase{"PenDownCutShort", {0x81, 1, 0, 2}, {}}),
    [](const testing::TestParamInfo<StreamCase>& param) { return std::string(param.param.name); });

TEST(InkStream, BytesInMemoryNeedAWholeHeaderToo)
{
    const std::string header = InkBytes().str();
    std::vector<InkPoint> points;
    // Only the full header length succeeds. The magic alone and the header one byte short both
    // fail, and none of the three adds a point.
    for (const size_t size : {INK_MAGIC_SIZE, INK_HEADER_SIZE - 1, INK_HEADER_SIZE}) {
        EXPECT_EQ(ParseInkBytes({reinterpret_cast<const uint8_t*>(header.data()), size}, points),
                  size == INK_HEADER_SIZE)
            << size;
    }
    EXPECT_TRUE(points.empty());
}

TEST(InkStream, ChunkedFeedingGivesTheSamePoints)
{
    // Decodes to five points. The leading 0x90 swallows an 0x81, and a stroke gives (1,2) and
    // (5,6). Then 0x80 ends it with (0x80,8) as a move and as a pen-up, 0x88 swallows another
    // 0x81, and the last 0x81 opens a stroke at (9,9).
    const std::vector<uint8_t> stream = {0x90, 0x81, 0x81, 1, 0,    2,    0,    5, 0, 6, 0, 0x80,
                                         0x80, 0,    8,    0, 0x88, 0x81, 0x81, 9, 0, 9, 0};
    std::vector<InkPoint> whole;
    InkRecordParser(whole).Feed(stream);
    // Chunks of one to four bytes split tags from the byte they skip, and samples across Feed
    // calls, so the parser must keep its state between calls.
    for (size_t chunk = 1; chunk <= 4; ++chunk) {
        std::vector<InkPoint> pieces;
        InkRecordParser parser(pieces);
        for (size_t i = 0; i < stream.size(); i += chunk) {
            parser.Feed(std::span(stream).subspan(i, std::min(chunk, stream.size() - i)));
        }
        EXPECT_EQ(pieces, whole) << "chunk size " << chunk;
    }
    EXPECT_EQ(whole.size(), 5u);
}

TEST(InkStream, KeepsTheFirst65000Samples)
{
    // 21700 strokes of three samples each: 65100 samples in the file.
    InkBytes ink;
    for (int i = 0; i < 21700; ++i) {
        // Each stroke gives a pen-down, a move and a pen-up. i % 16384 keeps A below 16384 while
        // varying it from stroke to stroke.
        ink.Stroke({{i % 16384, 1}, {2, 3}});
    }
    const std::vector<InkPoint> points = Parse(ink.str());
    ASSERT_EQ(points.size(), static_cast<size_t>(MAX_INK_POINTS));
    EXPECT_EQ(points.back(), P(2, 2, 3)); // 65000 = 3 x 21666 + 2
    // Index 64998 = 3 × 21666 is the pen-down of stroke 21666, whose A is 21666 − 16384 = 5282.
    EXPECT_EQ(points[64998], P(1, 21666 % 16384, 1));
}

class InkFileTest : public testing::Test {
protected:
    test::ScopedTempDir dir;
    ScriptedPlatform platform;

    // Expected messages for the given texts, all without an icon, matching how the failures below
    // are shown.
    std::vector<ShownMessage> Messages(std::initializer_list<const char*> texts)
    {
        std::vector<ShownMessage> out;
        for (const char* t : texts) {
            out.push_back({t, MessageIcon::None});
        }
        return out;
    }
};

TEST_F(InkFileTest, ReadsAFile)
{
    test::WriteFile("page1.ink", InkBytes().Raw({0x81, 1, 0, 2, 0, 5, 0, 6, 0, 0x80, 7, 0, 8, 0}).str());
    CInkFile ink;
    ink.SetPath((dir.path() / "page1.ink").string());
    ASSERT_TRUE(ink.DoParse(platform));
    EXPECT_TRUE(platform.messages.empty());
    ASSERT_EQ(ink.GetPointCount(), 4);
    // A 1 and B 2 convert to x −5137 and y 709, as in the conversion cases.
    EXPECT_EQ(ink.GetPoints()[0], (InkPoint{1, -5137, 709}));
    EXPECT_EQ(ink.GetPoints()[3], P(3, 7, 8));
    EXPECT_EQ(ink.GetBaseName(), "page1");
}

TEST_F(InkFileTest, AcceptsAWholeHeaderWithoutRecords)
{
    struct Case {
        std::string content;
    } cases[] = {
        {InkBytes().str()}, // exactly the header
        {InkBytes("ZYLPOR\xff\xff junk in the header").str()},
    };
    // A bare header and a header with other bytes after the magic are both read as a page without
    // points.
    for (const Case& c : cases) {
        test::WriteFile("a.ink", c.content);
        CInkFile ink;
        ink.SetPath("a.ink");
        EXPECT_TRUE(ink.DoParse(platform)) << c.content.size();
        EXPECT_EQ(ink.GetPointCount(), 0);
    }
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(InkFileTest, RefusesFilesWithoutTheMagicOrAWholeHeader)
{
    const std::string header = InkBytes().str();
    // Each content fails a different check: nothing, a cut magic, one wrong letter in it, another
    // magic before valid strokes, the magic alone, the magic with two stroke bytes, and a header
    // one byte short.
    for (const std::string& content :
         {std::string(), std::string("ZYLPO"), std::string("zYLPOR"), std::string("ZYLPOX"),
          InkBytes("XYLPOR").Stroke({{1, 2}, {3, 4}}).str(), std::string("ZYLPOR"), std::string("ZYLPOR\x81\x01", 8),
          header.substr(0, header.size() - 1)}) {
        // Cleared per case, so each failure is seen to report exactly one message.
        platform.messages.clear();
        test::WriteFile("a.ink", content);
        CInkFile ink;
        ink.SetPath("a.ink");
        EXPECT_FALSE(ink.DoParse(platform)) << content;
        EXPECT_EQ(ink.GetPointCount(), 0);
        EXPECT_EQ(platform.messages, Messages({"このTrelvoのインクファイルではない為、変換できません。\n"}));
    }
}

TEST_F(InkFileTest, ReportsFilesThatCannotBeOpened)
{
    std::filesystem::create_directory("folder.ink");
    // A missing file and a folder both fail at opening and report the same message.
    for (const char* path : {"missing.ink", "folder.ink"}) {
        platform.messages.clear();
        CInkFile ink;
        ink.SetPath(path);
        EXPECT_FALSE(ink.DoParse(platform)) << path;
        EXPECT_EQ(platform.messages, Messages({"ファイルのオープンで異常が発生しました。\n"})) << path;
    }
}

TEST_F(InkFileTest, WarnsOfTheSamplesPastTheCap)
{
    // Strokes of three samples each, then a stroke the file ends in: its pen-down and its
    // moves, with no pen-up.
    struct Case {
        int strokes;
        int openMoves;
        size_t ignored;
    } cases[] = {{21666, 1, 0}, {21666, 2, 1}, {21700, 0, 100}};
    for (const Case& c : cases) {
        InkBytes ink;
        for (int i = 0; i < c.strokes; ++i) {
            ink.Stroke({{i % 16384, 1}, {2, 3}});
        }
        // The open stroke has no pen-up, so it adds no third point.
        if (c.openMoves > 0) {
            ink.Raw({0x81}).Sample(4, 5);
            for (int i = 0; i < c.openMoves; ++i) {
                ink.Sample(6, 7);
            }
        }
        test::WriteFile("big.ink", ink.str());
        platform.messages.clear();
        CInkFile reader;
        reader.SetPath("big.ink");
        ASSERT_TRUE(reader.DoParse(platform)) << c.ignored;
        EXPECT_EQ(reader.GetPointCount(), MAX_INK_POINTS) << c.ignored;
        std::vector<ShownMessage> expected;
        if (c.ignored > 0) {
            expected.push_back(
                {"点の数が上限の65000点を超えているため、残りの" + std::to_string(c.ignored) + "点を無視しました。",
                 MessageIcon::Warning});
        }
        EXPECT_EQ(platform.messages, expected);
    }
}

TEST_F(InkFileTest, EmptyPathWarnsThenFailsToOpen)
{
    CInkFile ink;
    // With no path set, DoParse reports an internal error and still tries to open, so both
    // messages appear in this order.
    EXPECT_FALSE(ink.DoParse(platform));
    EXPECT_EQ(platform.messages, Messages({"内部エラー：DoParse();", "ファイルのオープンで異常が発生しました。\n"}));
}

TEST_F(InkFileTest, BaseNameIsTheTitleUpToItsFirstDot)
{
    struct Case {
        const char* file;
        const char* base;
    } cases[] = {{"page1.ink", "page1"}, {"page1.old.ink", "page1"}, {"page1", "page1"}, {".hidden.ink", ""}};
    for (const Case& c : cases) {
        test::WriteFile(c.file, InkBytes().str());
        CInkFile ink;
        ink.SetPath((dir.path() / c.file).string());
        ASSERT_TRUE(ink.DoParse(platform));
        EXPECT_EQ(ink.GetBaseName(), c.base) << c.file;
    }
}

} // namespace
} // namespace softkey
