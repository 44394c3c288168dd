// Reading softKB.skb: header and key-line matching, output fields, offsets and the
// key-area tests.
#include "TestSupport.h"

#include "keyboard/KeyLabels.h"
#include "keyboard/KeyLayout.h"
#include "keyboard/KeyLineParser.h"
#include "testing/ScriptedPlatform.h"

#include <gtest/gtest.h>

namespace softkey {
namespace {

// Gathers the seven header fields in the order of the header line's quoted numbers, offsets first
// and image divisor last, so one comparison checks them all.
std::array<int32_t, 7> Header(const CKeyLayout& l)
{
    return {l.offsetX, l.offsetY, l.gridColumns, l.gridRows, l.keyPointRule, l.fontSize, l.imageDivisor};
}

// Each case starts from 11..17 and shows how many leading values MatchQuotedNumbers overwrites.
// Matching stops at the first field that is not a quoted number right after a comma: a space after
// the comma keeps the second value at 12, and an unquoted 3 stops after two. A sign or a space
// inside the quotes is accepted. Numbers too large for 32 bits clamp to INT32_MAX and INT32_MIN
// instead of wrapping.
TEST(KeyLayoutHeader, MatchesUntilTheFirstCharacterThatDoesNotFit)
{
    struct Case {
        const char* line;
        std::array<int32_t, 7> expected; // starting from 11 .. 17
    } cases[] = {
        {"\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\"", {1, 2, 3, 4, 5, 6, 7}},
        {"\"-1\",\"+2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"99\" trailing", {-1, 2, 3, 4, 5, 6, 7}},
        {"\"100\",\"-50\"", {100, -50, 13, 14, 15, 16, 17}},
        {"\"100\",\"-50\",3", {100, -50, 13, 14, 15, 16, 17}},
        {"\"1\", \"2\"", {1, 12, 13, 14, 15, 16, 17}},
        {"\" 7\",\"x\"", {7, 12, 13, 14, 15, 16, 17}},
        {"", {11, 12, 13, 14, 15, 16, 17}},
        {"1,2,3", {11, 12, 13, 14, 15, 16, 17}},
        {"\"99999999999\",\"-99999999999\"", {INT32_MAX, INT32_MIN, 13, 14, 15, 16, 17}},
    };
    for (const Case& c : cases) {
        int32_t values[7] = {11, 12, 13, 14, 15, 16, 17};
        // The count of 7 keeps an eighth quoted field, such as the "99" case, out of the array.
        MatchQuotedNumbers(c.line, values, 7);
        EXPECT_EQ(std::to_array(values), c.expected) << c.line;
    }
}

// 0, 21 and -3 lie outside 1..20 and read as 10, while the bounds 1 and 20 are kept as given.
TEST(KeyLayoutLoad, ImageDivisorOutsideOneToTwentyBecomesTen)
{
    for (auto [divisor, expected] : {std::pair{0, 10}, {21, 10}, {1, 1}, {20, 20}, {-3, 10}}) {
        CKeyLayout layout;
        layout.LoadFromText("\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"" + std::to_string(divisor) + "\"\r\n", false);
        EXPECT_EQ(layout.imageDivisor, expected) << divisor;
    }
}

// With only comment lines no header is read. The fields keep a fresh layout's values: zeros and a
// divisor of 10, with no keys and an empty key area.
TEST(KeyLayoutLoad, CommentsOnlyKeepsTheHeaderValues)
{
    CKeyLayout layout;
    layout.LoadFromText("# a comment\r\n#another\n", false);
    EXPECT_EQ(layout.keyCount, 0);
    EXPECT_EQ(layout.keyArea, Rect{});
    EXPECT_EQ(Header(layout), (std::array<int32_t, 7>{0, 0, 0, 0, 0, 0, 10}));
}

// The second load gives only two header numbers. The other five stay from the first load, so a
// load does not reset the header before matching, and a leading comment line is skipped.
TEST(KeyLayoutLoad, ShortHeaderKeepsTheRestAcrossLoads)
{
    CKeyLayout layout;
    layout.LoadFromText("\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\"\n", false);
    layout.LoadFromText("#c\n\"100\",\"-50\"\n", false);
    EXPECT_EQ(Header(layout), (std::array<int32_t, 7>{100, -50, 3, 4, 5, 6, 7}));
}

// Run with and without the offset flag. The header reads the same either way, while the flag adds
// 100 and -50 to every rectangle. Rectangles are normalized: the first key's x 500..100 becomes
// 100..500, and the third key's y 100..60 becomes 60..100. The key area is the union of the
// non-empty rectangles, x 0..500 and y 0..100. The zero-width key at 1000 is left out, and its
// <NOKEY> output reads as empty.
TEST(KeyLayoutLoad, ReadsKeysWithOffsetsAndNormalizes)
{
    const std::string file = "# sheet\r\n"
                             "\"100\",\"-50\",\"2\",\"3\",\"1\",\"12\",\"5\"\r\n"
                             "\"500\",\"0\",\"100\",\"40\",\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\",\"h\",\"i\"\r\n"
                             "# between keys\r\n"
                             "\"1000\",\"1000\",\"1000\",\"2000\",\"<NOKEY>\"\r\n"
                             "\"0\",\"100\",\"50\",\"60\"\r\n";
    for (bool offset : {false, true}) {
        CKeyLayout layout;
        layout.LoadFromText(file, offset);
        const int dx = offset ? 100 : 0;
        const int dy = offset ? -50 : 0;
        EXPECT_EQ(Header(layout), (std::array<int32_t, 7>{100, -50, 2, 3, 1, 12, 5}));
        ASSERT_EQ(layout.keyCount, 3);
        EXPECT_EQ(layout.keys[0].rect, (Rect{100 + dx, 0 + dy, 500 + dx, 40 + dy}));
        EXPECT_EQ(layout.keys[0].outputs, (std::array<std::string, 9>{"a", "b", "c", "d", "e", "f", "g", "h", "i"}));
        // An empty rectangle counts as a key but not in the key area.
        EXPECT_EQ(layout.keys[1].rect, (Rect{1000 + dx, 1000 + dy, 1000 + dx, 2000 + dy}));
        EXPECT_EQ(layout.keys[1].outputs[0], "");
        EXPECT_EQ(layout.keys[2].rect, (Rect{0 + dx, 60 + dy, 50 + dx, 100 + dy}));
        EXPECT_EQ(layout.keyArea, (Rect{0 + dx, 0 + dy, 500 + dx, 100 + dy}));
    }
}

// Offsets saturate. 2147483600+100 clamps to INT32_MAX on both sides and -2147483600-100 clamps to
// INT32_MIN, while -2147483500-100 fits as -2147483600. Normalization then swaps top and bottom.
// The first key ends with zero width, so the key area is the second key alone: {0,0,10,10} moved
// by 100 and -100.
TEST(KeyLayoutLoad, OffsetsMoveKeysNoFurtherThanTheLimits)
{
    // Wrapped round, the first key would span the sheet from one limit to the other.
    CKeyLayout layout;
    layout.LoadFromText("\"100\",\"-100\",\"0\",\"0\",\"0\",\"0\",\"10\"\n"
                        "\"2147483600\",\"-2147483600\",\"2147483647\",\"-2147483500\",\"a\"\n"
                        "\"0\",\"0\",\"10\",\"10\",\"b\"\n",
                        true);
    ASSERT_EQ(layout.keyCount, 2);
    EXPECT_EQ(layout.keys[0].rect, (Rect{INT32_MAX, INT32_MIN, INT32_MAX, -2147483600}));
    EXPECT_EQ(layout.keys[1].rect, (Rect{100, -100, 110, -90}));
    EXPECT_EQ(layout.keyArea, (Rect{100, -100, 110, -90}));
}

// After one key, an empty line, an unquoted line or a quoted non-number ends the key list, and
// later key lines are never read. A final key line without a line end still counts.
TEST(KeyLayoutLoad, KeyListEndsAtTheFirstLineWithoutAQuotedNumber)
{
    const std::string head = "\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"10\"\n\"0\",\"0\",\"10\",\"10\",\"k0\"\n";
    struct Case {
        const char* rest;
        int keyCount;
    } cases[] = {
        {"\n\"0\",\"0\",\"10\",\"10\",\"k1\"\n", 1},
        {"0,0,10,10\n\"0\",\"0\",\"10\",\"10\",\"k1\"\n", 1},
        {"\"x\",\"0\"\n", 1},
        {"\"5\"\n", 2}, // a lone number still makes a key
        {"\"0\",\"0\",\"10\",\"10\",\"k1\"", 2},
    };
    for (const Case& c : cases) {
        CKeyLayout layout;
        layout.LoadFromText(head + c.rest, false);
        EXPECT_EQ(layout.keyCount, c.keyCount) << c.rest;
    }
}

// The first non-comment line is the header even when it is empty. The quoted numbers of the next
// line then form a key, with "5" as its first output, and the header keeps the defaults.
TEST(KeyLayoutLoad, EmptyFirstLineIsTheHeader)
{
    CKeyLayout layout;
    layout.LoadFromText("\n\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\"\n", false);
    EXPECT_EQ(Header(layout), (std::array<int32_t, 7>{0, 0, 0, 0, 0, 0, 10}));
    ASSERT_EQ(layout.keyCount, 1);
    EXPECT_EQ(layout.keys[0].rect, (Rect{1, 2, 3, 4}));
    EXPECT_EQ(layout.keys[0].outputs[0], "5");
}

// The nine fields of a key line are the three gestures of hiragana mode, then of
// katakana, then of half-width mode.
TEST(KeyLayoutLoad, OutputsAreFoundByModeAndGesture)
{
    CKeyLayout layout;
    layout.LoadFromText("\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"10\"\n"
                        "\"0\",\"0\",\"10\",\"10\",\"ht\",\"hu\",\"hd\",\"kt\",\"ku\",\"kd\",\"xt\",\"xu\",\"xd\"\n",
                        false);
    ASSERT_EQ(layout.keyCount, 1);
    const KeyEntry& key = layout.keys[0];
    const char modes[] = {'h', 'k', 'x'};
    const char gestures[] = {'t', 'u', 'd'}; // tap, bottom to top, top to bottom
    for (size_t m = 0; m < 3; ++m) {
        for (size_t g = 0; g < 3; ++g) {
            // The nine fields run mode by mode, so Output for mode m and gesture g returns field
            // 3*m+g; for example, katakana with the second gesture is field 4, "ku".
            EXPECT_EQ(key.Output(INPUT_MODES[m], KEY_GESTURES[g]), std::string({modes[m], gestures[g]})) << m << g;
        }
    }
}

// The shorter second key line sets the rectangle numbers it lacks to 0. {30,-20,0,0} normalizes to
// {0,-20,30,0}. The outputs it lacks keep the first load's "a" and "b", because the key slot is
// not cleared.
TEST(KeyLayoutLoad, MissingRectangleNumbersAreZeroAndOutputsKeepTheirValue)
{
    CKeyLayout layout;
    layout.LoadFromText("\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"10\"\n\"5\",\"6\",\"7\",\"8\",\"a\",\"b\"\n", false);
    layout.LoadFromText("\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"10\"\n\"30\",\"-20\"\n", false);
    ASSERT_EQ(layout.keyCount, 1);
    EXPECT_EQ(layout.keys[0].rect, (Rect{0, -20, 30, 0}));
    EXPECT_EQ(layout.keys[0].outputs[0], "a");
    EXPECT_EQ(layout.keys[0].outputs[1], "b");
}

TEST(KeyLayoutLoad, IgnoresKeyLinesPastThe200th)
{
    std::string file = "\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"10\"\n";
    for (int k = 0; k < 205; ++k) {
        file += "\"" + std::to_string(k) + "\",\"0\",\"" + std::to_string(k + 1) + "\",\"10\",\"k" + std::to_string(k) +
                "\"\n";
    }
    CKeyLayout layout;
    layout.LoadFromText(file, false);
    EXPECT_EQ(layout.keyCount, 200);
    EXPECT_EQ(layout.keys[199].outputs[0], "k199");
    EXPECT_EQ(layout.keyArea, (Rect{0, 0, 200, 10}));
}

// LoadFile succeeds even when it warns. No keys, or an empty file, gives the no-keys warning.
// Exactly 200 keys is silent, and 212 reports the 12 ignored. In the last case only the two key
// lines before "end" are counted, because that line ends the list.
TEST(KeyLayoutLoad, WarnsOfKeysPastThe200thAndOfNoKeys)
{
    const std::string header = "\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"10\"\r\n";
    auto keys = [](int count) {
        std::string lines;
        for (int k = 0; k < count; ++k) {
            lines += "\"" + std::to_string(k) + "\",\"0\",\"" + std::to_string(k + 1) + "\",\"10\",\"k\"\r\n";
        }
        return lines;
    };
    struct Case {
        std::string file;
        int keyCount;
        std::vector<std::string> warnings;
    } cases[] = {
        {header, 0, {"キーがひとつも定義されていません。"}},
        {"", 0, {"キーがひとつも定義されていません。"}},
        {header + keys(200), 200, {}},
        {header + keys(212), 200, {"キーが上限の200個を超えているため、残りの12個を無視しました。"}},
        // Past the 200th the lines count as they are read: comments pass, the first line
        // without a quoted number ends the keys.
        {header + keys(200) + "# more\r\n" + keys(2) + "end\r\n" + keys(5),
         200,
         {"キーが上限の200個を超えているため、残りの2個を無視しました。"}},
    };
    test::ScopedTempDir dir;
    for (const Case& c : cases) {
        test::WriteFile("layout.skb", c.file);
        ScriptedPlatform platform;
        CKeyLayout layout;
        EXPECT_TRUE(layout.LoadFile("layout.skb", false, platform));
        EXPECT_EQ(layout.keyCount, c.keyCount) << c.file.size();
        std::vector<ShownMessage> expected;
        for (const std::string& warning : c.warnings) {
            expected.push_back({warning, MessageIcon::Warning});
        }
        EXPECT_EQ(platform.messages, expected) << c.file.size();
    }
}

// Commas inside quotes stay in the field, and <NOKEY> reads as empty. Three or four quotes in a
// row read as one quote, while two stay as two characters. Trailing spaces are kept. Only the
// first nine fields are taken, and a field cut off by the line end is dropped.
TEST(KeyOutputs, SplitsAndUnquotesFields)
{
    struct Case {
        const char* part;
        std::vector<std::string> outputs; // the first outputs; the rest stay "old"
    } cases[] = {
        {"\"<NOKEY>\",\"x\"", {"", "x"}},
        {"\"\"\",\"x\"", {"\"", "x"}},   // three quotes: one quote
        {"\"\"\"\",\"x\"", {"\"", "x"}}, // four quotes: one quote
        {"\"\",\"x\"", {"\"\"", "x"}},   // two quotes stay two characters
        {"\"a,b\",\"c\"", {"a,b", "c"}},
        {"\"<HAN> \",\"<BS>\"", {"<HAN> ", "<BS>"}},
        {"\"\x82\xa0\",\"\x83\x41\"", {"\x82\xa0", "\x83\x41"}}, // Shift_JIS bytes pass through
        {"\"a\",\"b", {"a"}},                                    // a field cut by the line end is dropped
        {"x\"a\"", {"x\"a"}},                                    // bytes before the quote start the field
        {"\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\",\"10\",\"11\"",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9"}},
    };
    for (const Case& c : cases) {
        KeyEntry key;
        // Filling every slot with "old" shows which outputs a part leaves untouched.
        key.outputs.fill("old");
        SplitOutputs(c.part, key);
        for (size_t i = 0; i < 9; ++i) {
            EXPECT_EQ(key.outputs[i], i < c.outputs.size() ? c.outputs[i] : "old") << c.part << " output " << i;
        }
    }
}

// As the expected length shows, the limit counts from the first output field. The 4096 bytes minus
// the 4 of the first field and 1 for the opening quote leave 4091 x's. The "c" past the cut is
// never read, so the third output keeps its default empty value.
TEST(KeyOutputs, OnlyTheFirst4096BytesCount)
{
    // The second field is cut at byte 4096 and kept as far as it got, without its
    // opening quote.
    const std::string first = "\"a\",";
    const std::string second = "\"" + std::string(5000, 'x') + "\"";
    CKeyLayout layout;
    layout.LoadFromText(
        "\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"10\"\n\"0\",\"0\",\"1\",\"1\"," + first + second + ",\"c\"\n", false);
    EXPECT_EQ(layout.keys[0].outputs[0], "a");
    EXPECT_EQ(layout.keys[0].outputs[1], std::string(4096 - first.size() - 1, 'x'));
    EXPECT_EQ(layout.keys[0].outputs[2], "");
}

// QuoteField writes an empty output as <NOKEY> so it survives a save. A lone quote is written as
// three quotes, which read back as one. UnquoteField leaves unquoted text as it is and reads four
// quotes as one.
TEST(KeyOutputs, QuoteFieldWritesNoKeyForEmpty)
{
    EXPECT_EQ(QuoteField(""), "\"<NOKEY>\"");
    EXPECT_EQ(QuoteField("a"), "\"a\"");
    EXPECT_EQ(QuoteField("\""), "\"\"\"");
    EXPECT_EQ(UnquoteField("ab"), "ab");
    EXPECT_EQ(UnquoteField("\"\"\"\""), "\"");
}

// KeyLabel turns a Shift_JIS output into a UTF-8 label. The six acting tokens get fixed words, and
// any other <word> shows its word converted, with an undecodable byte becoming U+FFFD.
// IsControlOutput is true for any <word> and for the leading-space case, but not for "<>", text
// with a trailing space, or a stray "<". IsActionToken is true only for the six tokens that act,
// never for <NOKEY>.
TEST(KeyLabels, WordsOfOutputsAndWhichOnesAct)
{
    struct Case {
        const char* output; // Shift_JIS
        const char* label;  // UTF-8
        bool control;
        bool action;
    } cases[] = {
        {"<BS>", "BS", true, true},
        {"<BR>", "改行", true, true},
        {"<HIRA>", "ひら", true, true},
        {"<KANA>", "カナ", true, true},
        {"<HAN>", "半角", true, true},
        {"<REUSE>", "再利用", true, true},
        {"<NOKEY>", "NOKEY", true, false}, // typed in the editor; empty once saved and read
        {"<BS> ", "<BS> ", false, false},
        {"<b>", "b", true, false},
        {"<\x82\xa0>", "あ", true, false}, // the word of a token is Shift_JIS too
        {"<\x82>", "\xEF\xBF\xBD", true, false},
        {"<>", "<>", false, false},
        {" \x81\x40", "空白", true, false},
        {"", "", false, false},
        {"\x82\xa0<", "あ<", false, false},
        {"AT&T", "AT&T", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyLabel(c.output), c.label) << c.output;
        EXPECT_EQ(IsControlOutput(c.output), c.control) << c.output;
        EXPECT_EQ(IsActionToken(c.output), c.action) << c.output;
    }
}

// InKeyArea is half-open: 1000 is inside, while 5000 on the right or bottom edge is outside.
// NearKeyArea widens each side by 200, so 800 and 5199 are near, while 799 and 5200 are not.
TEST(KeyArea, EdgesAndTheNearMargin)
{
    CKeyLayout layout;
    layout.keyArea = Rect{1000, 1000, 5000, 5000};
    struct Case {
        int x, y;
        bool in, near;
    } cases[] = {
        {1000, 1000, true, true},  {4999, 4999, true, true},   {5000, 3000, false, true},  {3000, 5000, false, true},
        {5199, 3000, false, true}, {5200, 3000, false, false}, {800, 3000, false, true},   {799, 3000, false, false},
        {3000, 800, false, true},  {3000, 5199, false, true},  {3000, 5200, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(layout.InKeyArea(c.x, c.y), c.in) << c.x << "," << c.y;
        EXPECT_EQ(layout.NearKeyArea(c.x, c.y), c.near) << c.x << "," << c.y;
    }
}

// A default layout's area is the empty rectangle at the origin, so nothing is in it. Near then
// covers -200..199 on both axes: -201 and 200 fall outside.
TEST(KeyArea, EmptyAreaIsNearOnlyAroundTheOrigin)
{
    CKeyLayout layout;
    for (int x : {-201, -200, 0, 199, 200}) {
        for (int y : {-201, -200, 0, 199, 200}) {
            EXPECT_FALSE(layout.InKeyArea(x, y));
            EXPECT_EQ(layout.NearKeyArea(x, y), x >= -200 && x < 200 && y >= -200 && y < 200) << x << "," << y;
        }
    }
}

// Slot 150 lies past keyCount, yet the clone's key array still equals the original's, so every
// slot is copied. Changing the clone leaves the original's output as "a".
TEST(KeyLayoutClone, CopiesEveryFieldAndStaysIndependent)
{
    CKeyLayout layout;
    layout.LoadFromText("\"1\",\"2\",\"3\",\"4\",\"2\",\"12\",\"5\"\n\"0\",\"0\",\"10\",\"10\",\"a\"\n", true);
    KeyEntry spare;
    spare.rect = Rect{7, 7, 8, 8};
    spare.outputs[8] = "slot 150";
    layout.keys[150] = spare;

    const std::unique_ptr<CKeyLayout> clone = layout.Clone();
    EXPECT_EQ(Header(*clone), Header(layout));
    EXPECT_EQ(clone->keyCount, 1);
    EXPECT_EQ(clone->keyArea, layout.keyArea);
    EXPECT_EQ(clone->keys, layout.keys);

    clone->keys[0].outputs[0] = "changed";
    EXPECT_EQ(layout.keys[0].outputs[0], "a");
}

// Load reads softKB.skb from the given folder. Without the file it warns, returns false and leaves
// fontSize at 33. The later successful load sets fontSize from the header and adds no message, so
// the count stays at one.
TEST(KeyLayoutLoad, FromTheCurrentDirectoryOrAWarning)
{
    test::ScopedTempDir dir;
    ScriptedPlatform platform;
    CKeyLayout layout;
    layout.fontSize = 33;
    EXPECT_FALSE(layout.Load(".", false, platform));
    EXPECT_EQ(platform.messages,
              (std::vector<ShownMessage>{{"ソフトＫＢ定義ファイルがオープンできません", MessageIcon::Warning}}));
    EXPECT_EQ(layout.fontSize, 33);

    test::WriteFile("softKB.skb", "\"0\",\"0\",\"0\",\"0\",\"0\",\"9\",\"10\"\r\n\"0\",\"0\",\"10\",\"10\",\"a\"\r\n");
    EXPECT_TRUE(layout.Load(".", false, platform));
    EXPECT_EQ(layout.fontSize, 9);
    EXPECT_EQ(layout.keyCount, 1);
    EXPECT_EQ(platform.messages.size(), 1u);
}

} // namespace
} // namespace softkey
