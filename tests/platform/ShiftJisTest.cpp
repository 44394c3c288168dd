// UTF-8 and CP932 conversion.
#include "platform/ShiftJis.h"

#include <gtest/gtest.h>

namespace softkey {
namespace {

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
        EXPECT_EQ(Utf8ToShiftJis(c.utf8), std::optional<std::string>(c.sjis)) << c.utf8;
        EXPECT_EQ(ShiftJisToUtf8(c.sjis), c.utf8) << c.utf8;
    }
}

// The JIS forms of a few characters, as other systems type them, give the bytes of
// their CP932 look-alikes; these do not come back.
TEST(ShiftJis, TakesTheJisFormsOfCp932Characters)
{
    struct Case {
        const char* utf8;
        const char* sjis;
    } cases[] = {
        {"¥", "\x5c"},     {"‾", "\x7e"},     {"〜", "\x81\x60"}, {"−", "\x81\x7c"}, {"—", "\x81\x5c"},
        {"‖", "\x81\x61"}, {"¢", "\x81\x91"}, {"£", "\x81\x92"},  {"¬", "\x81\xca"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToShiftJis(c.utf8), std::optional<std::string>(c.sjis)) << c.utf8;
    }
}

TEST(ShiftJis, RefusesWhatCp932CannotHold)
{
    EXPECT_EQ(Utf8ToShiftJis("😀"), std::nullopt);
    EXPECT_EQ(Utf8ToShiftJis("à"), std::nullopt);    // no look-alike "a"
    EXPECT_EQ(Utf8ToShiftJis("\xff"), std::nullopt); // not UTF-8
}

TEST(ShiftJis, ShowsBrokenBytesAsReplacement)
{
    struct Case {
        const char* sjis;
        const char* utf8;
    } cases[] = {
        {"a\x82", "a\xEF\xBF\xBD"}, // a lead byte cut off at the end
        {"\x82\xa0"
         "b",
         "あb"},
        {"\x82\x20"
         "b",
         "\xEF\xBF\xBD b"},                                           // a lead byte before a byte that cannot follow it
        {"\x85\x40", "\xEF\xBF\xBD@"},                                // an empty row of the table
        {"\x80|\xa0|\xfd", "\xEF\xBF\xBD|\xEF\xBF\xBD|\xEF\xBF\xBD"}, // single bytes CP932 leaves unassigned
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShiftJisToUtf8(c.sjis), c.utf8) << c.sjis;
    }
}

} // namespace
} // namespace softkey
