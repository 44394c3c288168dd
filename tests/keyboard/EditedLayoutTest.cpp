// What the settings dialog leaves to the key files: which outputs softKB.skb can store,
// and the keys of an edited layout as the converter will place them.
#include "keyboard/EditableKeyLayout.h"

#include <gtest/gtest.h>

namespace softkey {
namespace {

// A layout of one key whose tap output in hiragana is output, written and read back.
std::string RoundTrip(const std::string& output)
{
    CKeyLayout layout;
    layout.LoadFromText("\"0\",\"0\",\"1\",\"1\",\"0\",\"12\",\"10\"\r\n\"0\",\"0\",\"10\",\"10\",\"x\"\r\n", false);
    layout.keys[0].outputs[0] = output;
    CKeyLayout read;
    read.LoadFromText(layout.SaveToText(), false);
    return read.keys[0].outputs[0];
}

TEST(EditedLayout, CanStoreOutputExactlyWhenTheFileGivesItBack)
{
    struct Case {
        const char* output;
        bool storable;
    } cases[] = {
        {"", true},     {"a", true},     {"\"", true}, // a double quote alone is written as """"
        {"a,b", true},  {"<BS>", true},  {"\x82\xa0", true},    {"a\"", false},
        {"\"a", false}, {"\"\"", false}, {"say \"hi\"", false}, {"\x82\xa0\"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CEditableKeyLayout::CanStoreOutput(c.output), c.storable) << c.output;
        if (c.storable) {
            EXPECT_EQ(RoundTrip(c.output), c.output) << c.output;
        }
    }
}

TEST(EditedLayout, HeaderOffsetsMoveTheKeysOfTheEditsLeavingTheEditedLayoutAlone)
{
    CEditableKeyLayout edited;
    edited.LoadFromText("# sheet\r\n"
                        "\"100\",\"-20\",\"2\",\"1\",\"0\",\"12\",\"10\"\r\n"
                        "\"0\",\"0\",\"10\",\"10\",\"a\"\r\n"
                        "\"10\",\"0\",\"20\",\"10\",\"b\"\r\n",
                        false);
    edited.keys[1].outputs[4] = "edited";
    const std::unique_ptr<CKeyLayout> placed = WithHeaderOffsets(edited);

    ASSERT_EQ(placed->keyCount, 2);
    EXPECT_EQ(placed->keys[0].rect, (Rect{100, -20, 110, -10}));
    EXPECT_EQ(placed->keys[1].rect, (Rect{110, -20, 120, -10}));
    EXPECT_EQ(placed->keys[1].outputs[4], "edited"); // unsaved edits included
    EXPECT_EQ(placed->offsetX, 100);
    EXPECT_EQ(placed->gridColumns, 2);
    // The same as the converter reading the saved file.
    CKeyLayout loaded;
    loaded.LoadFromText(edited.SaveToText(), true);
    EXPECT_EQ(placed->keyArea, loaded.keyArea);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(placed->keys[static_cast<size_t>(k)], loaded.keys[static_cast<size_t>(k)]) << k;
    }
    EXPECT_EQ(edited.keys[0].rect, (Rect{0, 0, 10, 10}));
}

} // namespace
} // namespace softkey
