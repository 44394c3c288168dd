// Pages into one output folder: the folder made when missing, pages named after their ink
// files, and pages already there replaced or kept by one answer for the whole run.
#include "TestSupport.h"

#include "convert/BatchConversion.h"
#include "convert/OutputFolder.h"
#include "testing/ScriptedPlatform.h"

#include <gtest/gtest.h>

namespace softkey {
namespace {

namespace fs = std::filesystem;

TEST(OutputFolder, MissingFolderIsMadeWithItsParentsAndAFileInItsPlaceIsRefused)
{
    test::ScopedTempDir dir;
    EXPECT_FALSE(MakeOutputFolder(dir.path() / "a" / "b"));
    EXPECT_TRUE(fs::is_directory(dir.path() / "a" / "b"));
    EXPECT_FALSE(MakeOutputFolder(dir.path() / "a")); // there already
    test::WriteFile("file", "");
    EXPECT_EQ(MakeOutputFolder(dir.path() / "file"), std::make_error_code(std::errc::not_a_directory));
    EXPECT_EQ(MakeOutputFolder(dir.path() / "file" / "below"), std::make_error_code(std::errc::not_a_directory));
    EXPECT_EQ(PageInFolder("out", "page1"), (fs::current_path() / "out" / "page1.html").string());
}

class FolderPagesRun : public testing::Test {
protected:
    void SetUp() override
    {
        layout.LoadFromText("\"0\",\"0\",\"1\",\"1\",\"0\",\"0\",\"10\"\n"
                            "\"1000\",\"1000\",\"2000\",\"2000\",\"A\"\n",
                            false);
        fs::create_directory("out");
    }
    void AddRow(const std::string& name)
    {
        test::WriteFile(name, test::InkBytes().TapAt(1500, 1500).str());
        rows.push_back({(dir.path() / name).string(), ROW_NOT_CONVERTED, {}});
    }
    std::string Out(const char* name) const { return (dir.path() / "out" / name).string(); }

    test::ScopedTempDir dir;
    ScriptedPlatform platform;
    CKeyLayout layout;
    std::vector<ConversionRow> rows;
    PageArray pages;
};

// The first page already there asks once; the answer holds for every later one, and pages
// the user chose to keep are kept without a message each.
TEST_F(FolderPagesRun, APageAlreadyThereAsksOnceToReplaceOrKeepThemAll)
{
    AddRow("a.ink");
    AddRow("b.ink");
    AddRow("c.ink");
    struct Case {
        Answer answer;
        RowState existingRows;
        std::string kept;
    } cases[] = {{Answer::Yes, ROW_CONVERTED, ""}, {Answer::No, ROW_CANCELLED, "mine"}};
    for (const Case& c : cases) {
        fs::remove_all("out");
        fs::create_directory("out");
        test::WriteFile("out/a.html", "mine");
        test::WriteFile("out/c.html", "mine");
        platform.questions.clear();
        platform.messages.clear();
        platform.QueueAnswer(c.answer);
        FolderPages intoFolder(platform, "out", ExistingPages::Ask);
        ASSERT_TRUE(ConvertFiles(rows, layout, pages, platform, intoFolder));
        EXPECT_EQ(platform.questions,
                  std::vector<std::string>{Out("a.html") +
                                           " はすでにあります。\n出力先にすでにあるページをすべて置き換えますか？\n"
                                           "（「いいえ」ではすでにあるページを残し、そのファイルは変換しません。）"});
        EXPECT_EQ(rows[0].state, c.existingRows);
        EXPECT_EQ(rows[1].state, ROW_CONVERTED);
        EXPECT_EQ(rows[2].state, c.existingRows);
        EXPECT_EQ(rows[1].pagePath, Out("b.html"));
        EXPECT_EQ(test::ReadFile("out/a.html") == "mine", !c.kept.empty());
        EXPECT_EQ(test::ReadFile("out/c.html") == "mine", !c.kept.empty());
        EXPECT_TRUE(platform.messages.empty()) << platform.messages.front();
    }
}

// Two ink files of one name in a run give one page: the second is no page of before, so it
// asks nothing and fails as in any run. Rules given up front ask nothing, and a page kept
// by rule is told.
TEST_F(FolderPagesRun, PagesOfThisRunAndRulesGivenUpFrontAskNothing)
{
    AddRow("a.ink");
    fs::create_directory("again");
    test::WriteFile("again/a.ink", test::InkBytes().TapAt(1500, 1500).str());
    rows.push_back({(dir.path() / "again" / "a.ink").string(), ROW_NOT_CONVERTED, {}});
    FolderPages intoFolder(platform, "out", ExistingPages::Ask);
    ASSERT_TRUE(ConvertFiles(rows, layout, pages, platform, intoFolder));
    EXPECT_TRUE(platform.questions.empty());
    EXPECT_EQ(rows[0].state, ROW_CONVERTED);
    EXPECT_EQ(rows[1].state, ROW_FAILED);
    ASSERT_EQ(platform.messages.size(), 1u);

    for (const ExistingPages rule : {ExistingPages::Replace, ExistingPages::Skip}) {
        platform.messages.clear();
        rows.resize(1);
        FolderPages byRule(platform, "out", rule);
        ASSERT_TRUE(ConvertFiles(rows, layout, pages, platform, byRule));
        EXPECT_TRUE(platform.questions.empty());
        EXPECT_EQ(rows[0].state, rule == ExistingPages::Replace ? ROW_CONVERTED : ROW_CANCELLED);
        EXPECT_EQ(platform.messages.size(), rule == ExistingPages::Replace ? 0u : 1u);
    }
}

} // namespace
} // namespace softkey
