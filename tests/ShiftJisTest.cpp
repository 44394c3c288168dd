// UTF-8 and CP932 conversion.
#include "platform/ShiftJis.h"

#include <gtest/gtest.h>

namespace softkey {
namespace {

// Each case is checked both ways: the UTF-8 must become exactly these CP932 bytes, and those bytes
// must turn back into the same UTF-8. A mapping that holds in only one direction fails.
TEST(ShiftJis, ConvertsBothWays)
{
    struct Case {
        const char* utf8;
        const char* sjis;
    } cases[] = {
        {"", ""},           {"abc<BR>", "abc<BR>"}, {"あ", "\x82\xa0"},
        {"ア", "\x83\x41"}, {"ｱ", "\xb1"},          {"～", "\x81\x60"}, // the CP932 mapping of the wave dash
        {"①", "\x87\x40"},                                              // a CP932 extension
    };
    for (const Case& c : cases) {
        // Conversion to CP932 gives an optional, so a success is compared against a filled
        // optional.
        EXPECT_EQ(Utf8ToShiftJis(c.utf8), std::optional<std::string>(c.sjis)) << c.utf8;
        EXPECT_EQ(ShiftJisToUtf8(c.sjis), c.utf8) << c.utf8;
    }
}

TEST(ShiftJis, RefusesWhatCp932CannotHold)
{
    // A character with no CP932 code gives nullopt, not a substitute byte, and input that is not
    // valid UTF-8 does the same.
    EXPECT_EQ(Utf8ToShiftJis("😀"), std::nullopt);
    EXPECT_EQ(Utf8ToShiftJis("\xff"), std::nullopt); // not UTF-8
}

TEST(ShiftJis, ShowsBrokenBytesAsReplacement)
{
    // A lead byte with no trail byte at the end becomes the replacement character, and the a
    // before it is kept.
    EXPECT_EQ(ShiftJisToUtf8("a\x82"), "a\xEF\xBF\xBD");
    // The same lead byte with its trail byte decodes as one character, and the b after it is kept.
    EXPECT_EQ(ShiftJisToUtf8("\x82\xa0"
                             "b"),
              "あb");
}

} // namespace
} // namespace softkey
