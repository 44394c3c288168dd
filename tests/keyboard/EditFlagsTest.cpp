// Reading keydef.skb: nine single characters per line, "1" locks an output.
#include "TestSupport.h"

#include "keyboard/EditableKeyLayout.h"
#include "testing/ScriptedPlatform.h"

#include <gtest/gtest.h>

namespace softkey {
namespace {

// Position 0 of the line is flag 0, and each later flag follows a comma. Reading stops where the
// line ends, where a comma is missing, or after nine flags. Flags not reached keep their earlier
// value.
TEST(EditFlags, MatchesCharacterByCharacter)
{
    struct Case {
        const char* line;
        const char* flags; // key 0 after the line, from all "x"
    } cases[] = {
        {"1,1,1,0,0,0,0,0,0", "111000000"},
        {"1", "1xxxxxxxx"},
        {"1, 1,1,1", "1 xxxxxxx"}, // a comma is expected where the second 1 stands
        {" ,1", " 1xxxxxxx"},
        {"1,0,1,0,1,0,1,0,1,1,1", "101010101"},
        {"1,", "1xxxxxxxx"},
        {"a;b", "axxxxxxxx"},
    };
    for (const Case& c : cases) {
        CEditableKeyLayout layout;
        layout.editFlags[0].fill('x');
        layout.LoadEditFlagsFromText(c.line);
        EXPECT_EQ(layout.GetEditFlags(0), c.flags) << c.line;
    }
}

TEST(EditFlags, EmptyLineEndsTheReading)
{
    CEditableKeyLayout layout;
    // Lines end in CRLF here. The blank third line stops the reading, so the fourth line never
    // reaches key 2.
    layout.LoadEditFlagsFromText("1,1,1,1,1,1,1,1,1\r\n0,1,0,1,0,1,0,1,0\r\n\r\n1,1,1,1,1,1,1,1,1\r\n");
    EXPECT_EQ(layout.GetEditFlags(0), "111111111");
    EXPECT_EQ(layout.GetEditFlags(1), "010101010");
    EXPECT_EQ(layout.GetEditFlags(2), "000000000"); // flags no line sets are editable
    EXPECT_EQ(layout.GetEditFlags(3), "000000000");
    EXPECT_FALSE(CEditableKeyLayout::IsLocked('0'));
    EXPECT_TRUE(CEditableKeyLayout::IsLocked('1'));
}

TEST(EditFlags, IgnoresLinesPastThe200th)
{
    std::string file;
    for (int k = 0; k < 210; ++k) {
        file += "1,1,1,1,1,1,1,1,1\n";
    }
    CEditableKeyLayout layout;
    layout.LoadEditFlagsFromText(file);
    // The 200th line still reaches key 199.
    EXPECT_EQ(layout.GetEditFlags(199), "111111111");
}

TEST(EditFlags, FromTheCurrentDirectoryOrAWarning)
{
    test::ScopedTempDir dir;
    ScriptedPlatform platform;
    CEditableKeyLayout layout;
    layout.editFlags[0].fill('1');
    // There is no keydef.skb in the current directory, so the load fails with a warning and leaves
    // the flags as they were.
    EXPECT_FALSE(layout.LoadEditFlags(".", platform));
    EXPECT_EQ(platform.messages,
              (std::vector<ShownMessage>{{"キー再定可否ファイルがオープンできません", MessageIcon::Warning}}));
    EXPECT_EQ(layout.GetEditFlags(0), "111111111");

    // Once the file exists, the same call reads it and replaces key 0's flags.
    test::WriteFile("keydef.skb", "0,0,0,1,1,1,0,0,0\n");
    EXPECT_TRUE(layout.LoadEditFlags(".", platform));
    EXPECT_EQ(layout.GetEditFlags(0), "000111000");
}

} // namespace
} // namespace softkey
