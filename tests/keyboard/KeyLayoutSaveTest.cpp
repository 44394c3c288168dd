// Writing softKB.skb through a temporary file: the round trip, the backup and the failures
// after which softKB.skb must still hold its old content.
#include "TestSupport.h"

#include "keyboard/EditableKeyLayout.h"
#include "testing/ScriptedPlatform.h"

#include <gtest/gtest.h>

namespace softkey {
namespace {

namespace fs = std::filesystem;

const std::string ORIGINAL =
    "# our sheet\r\n"
    "\"0\",\"0\",\"2\",\"2\",\"1\",\"12\",\"4\"\r\n"
    "\"500\",\"0\",\"100\",\"40\",\"\x82\xa0\",\"<NOKEY>\",\"c\",\"d\",\"e\",\"f\",\"g\",\"h\",\"<BS>\"\r\n"
    "# between\n"
    "\"0\",\"100\",\"50\",\"160\",\"a,b\",\"\"\"\",\"\",\"<NOKEY>\",\"<NOKEY>\",\"<NOKEY>\",\"<NOKEY>\",\"<NOKEY>\",\"z\"\n";

class KeyLayoutSave : public testing::Test {
protected:
    void SetUp() override { test::WriteFile("softKB.skb", ORIGINAL); }

    std::vector<ShownMessage> Warning(const char* text) { return {{text, MessageIcon::Warning}}; }

    test::ScopedTempDir dir;
    ScriptedPlatform platform;
};

TEST_F(KeyLayoutSave, RoundTripKeepsKeysHeaderAndABackup)
{
    CKeyLayout layout;
    ASSERT_TRUE(layout.Load(".", false, platform));
    ASSERT_TRUE(layout.Save(".", platform));
    EXPECT_TRUE(platform.messages.empty());

    EXPECT_EQ(
        test::ReadFile("softKB.skb"),
        "# our sheet\r\n"
        "\"0\",\"0\",\"2\",\"2\",\"1\",\"12\",\"4\"\r\n"
        "\"100\",\"0\",\"500\",\"40\",\"\x82\xa0\",\"<NOKEY>\",\"c\",\"d\",\"e\",\"f\",\"g\",\"h\",\"<BS>\"\r\n"
        "\"0\",\"100\",\"50\",\"160\",\"a,b\",\"\"\",\"\"\"\",\"<NOKEY>\",\"<NOKEY>\",\"<NOKEY>\",\"<NOKEY>\",\"<NOKEY>\",\"z\"\r\n");
    EXPECT_EQ(test::ReadFile("softKB.skb.bak"), ORIGINAL);
    EXPECT_EQ(test::FilesUnder("."), (std::vector<std::string>{"softKB.skb", "softKB.skb.bak"})); // no temporary

    // Outputs without a double quote, the normalized rectangles and the header come back;
    // the two-quote output "" (read as two characters) is written as three quotes and
    // reads back as one: the format has no escape for it.
    CKeyLayout again;
    ASSERT_TRUE(again.Load(".", false, platform));
    EXPECT_EQ(again.keyCount, 2);
    EXPECT_EQ(again.keys[0], layout.keys[0]);
    EXPECT_EQ(again.keys[1].rect, layout.keys[1].rect);
    EXPECT_EQ(again.keys[1].outputs[0], "a,b");
    EXPECT_EQ(again.keys[1].outputs[1], "\"");
    EXPECT_EQ(layout.keys[1].outputs[2], "\"\"");
    EXPECT_EQ(again.keys[1].outputs[2], "\"");
    EXPECT_EQ(again.imageDivisor, 4);
    EXPECT_EQ(again.fontSize, 12);

    // A second save replaces the backup with the file it replaces.
    const std::string first = test::ReadFile("softKB.skb");
    ASSERT_TRUE(again.Save(".", platform));
    EXPECT_EQ(test::ReadFile("softKB.skb.bak"), first);
}

TEST_F(KeyLayoutSave, CommentsBeforeTheHeaderSurviveEverySave)
{
    struct Case {
        const char* file;
        const char* comments; // what every save writes before the header line
    } cases[] = {
        {"# one\r\n#two\n#\r\n\"0\",\"0\"\r\n# after the header\r\n", "# one\r\n#two\r\n#\r\n"},
        {"\"0\",\"0\"\r\n# after the header\r\n", ""},
        {"# only comments\n", "# only comments\r\n"},
    };
    for (const Case& c : cases) {
        test::WriteFile("softKB.skb", c.file);
        CKeyLayout layout;
        ASSERT_TRUE(layout.Load(".", false, platform));
        ASSERT_TRUE(layout.Save(".", platform));
        const std::string first = test::ReadFile("softKB.skb");
        EXPECT_EQ(first.substr(0, first.find('"')), c.comments) << c.file;
        // Saved again after a reload, the file and its backup both keep them.
        CKeyLayout again;
        ASSERT_TRUE(again.Load(".", false, platform));
        ASSERT_TRUE(again.Save(".", platform));
        EXPECT_EQ(test::ReadFile("softKB.skb"), first) << c.file;
        EXPECT_EQ(test::ReadFile("softKB.skb.bak"), first) << c.file;
    }
    // Each of the six loads tells that its layout has no keys; no save tells anything.
    EXPECT_EQ(platform.messages,
              std::vector<ShownMessage>(6, {"キーがひとつも定義されていません。", MessageIcon::Warning}));
}

TEST_F(KeyLayoutSave, SaveGoesBackToTheFolderTheLayoutCameFrom)
{
    // The current folder holds a layout of its own, which a save elsewhere leaves alone.
    fs::create_directories("settings/softkey");
    test::WriteFile("settings/softkey/softKB.skb", ORIGINAL);
    test::WriteFile("softKB.skb", "mine");
    CKeyLayout layout;
    ASSERT_TRUE(layout.Load("settings/softkey", false, platform));
    EXPECT_EQ(layout.keyCount, 2);
    layout.keys[0].outputs[0] = "new";
    ASSERT_TRUE(layout.Save("settings/softkey", platform));
    EXPECT_NE(test::ReadFile("settings/softkey/softKB.skb").find("\"new\""), std::string::npos);
    EXPECT_EQ(test::ReadFile("settings/softkey/softKB.skb.bak"), ORIGINAL);
    EXPECT_EQ(test::ReadFile("softKB.skb"), "mine");
    EXPECT_EQ(test::FilesUnder("."),
              (std::vector<std::string>{"settings/", "settings/softkey/", "settings/softkey/softKB.skb",
                                        "settings/softkey/softKB.skb.bak", "softKB.skb"}));
}

TEST_F(KeyLayoutSave, WritesOnlyKeysBelowKeyCount)
{
    CKeyLayout layout;
    ASSERT_TRUE(layout.Load(".", false, platform));
    KeyEntry extra;
    extra.rect = Rect{1, 2, 3, 4};
    extra.outputs[0] = "extra";
    layout.keys[2] = extra;
    ASSERT_TRUE(layout.Save(".", platform));
    EXPECT_EQ(test::ReadFile("softKB.skb").find("extra"), std::string::npos);
}

TEST_F(KeyLayoutSave, WithoutAnOldFileThereIsNoBackup)
{
    CKeyLayout layout;
    ASSERT_TRUE(layout.Load(".", false, platform));
    fs::remove("softKB.skb");
    ASSERT_TRUE(layout.Save(".", platform));
    EXPECT_TRUE(fs::exists("softKB.skb"));
    EXPECT_FALSE(fs::exists("softKB.skb.bak"));
}

TEST_F(KeyLayoutSave, NewFileThatCannotBeMadeChangesNothing)
{
    CKeyLayout layout;
    ASSERT_TRUE(layout.Load(".", false, platform));
    test::WriteFile("softKB.skb.bak", "older backup");
    EXPECT_FALSE(layout.Save("softKB.skb", platform)); // a file where the folder should be
    EXPECT_EQ(platform.messages, Warning("ソフトＫＢ定義ファイルが書き込みオープンできません: Not a directory"));
    EXPECT_EQ(test::ReadFile("softKB.skb"), ORIGINAL);
    EXPECT_EQ(test::ReadFile("softKB.skb.bak"), "older backup");
}

TEST_F(KeyLayoutSave, ReadOnlyFolderChangesNothing)
{
    if (!test::ReadOnlyFoldersRefuseNewFiles()) {
        GTEST_SKIP() << "a read-only folder takes new files here (as root, or on Windows)";
    }
    CKeyLayout layout;
    ASSERT_TRUE(layout.Load(".", false, platform));
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(layout.Save(".", platform));
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(platform.messages, Warning("ソフトＫＢ定義ファイルが書き込みオープンできません: Permission denied"));
    EXPECT_EQ(test::ReadFile("softKB.skb"), ORIGINAL);
}

TEST_F(KeyLayoutSave, FailedReplaceIsReportedAndKeepsTheOldFile)
{
    // softKB.skb is a folder that holds a file: the new file cannot take its name.
    CKeyLayout layout;
    ASSERT_TRUE(layout.Load(".", false, platform));
    fs::remove("softKB.skb");
    fs::create_directory("softKB.skb");
    test::WriteFile("softKB.skb/keep", "kept");
    EXPECT_FALSE(layout.Save(".", platform));
    EXPECT_EQ(platform.messages, Warning("ファイル書き込みに失敗しました。: Is a directory"));
    EXPECT_EQ(test::ReadFile("softKB.skb/keep"), "kept");
    EXPECT_EQ(test::FilesUnder("."), (std::vector<std::string>{"softKB.skb/", "softKB.skb/keep"}));
}

TEST_F(KeyLayoutSave, SaveIfModifiedWritesOnlyAfterAnEdit)
{
    CEditableKeyLayout layout;
    ASSERT_TRUE(layout.Load(".", false, platform));
    EXPECT_TRUE(layout.SaveIfModified(".", platform));
    EXPECT_EQ(test::ReadFile("softKB.skb"), ORIGINAL);
    EXPECT_FALSE(fs::exists("new.csv"));

    layout.modified = true; // a confirmed edit, even one that changed no text
    EXPECT_TRUE(layout.SaveIfModified(".", platform));
    EXPECT_NE(test::ReadFile("softKB.skb"), ORIGINAL);
    EXPECT_EQ(test::ReadFile("softKB.skb.bak"), ORIGINAL);
}

} // namespace
} // namespace softkey
