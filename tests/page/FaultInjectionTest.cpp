// Faults while pages are written: pictures the encoder refuses, a replacement that fails
// half way, points that wrap, a layout without keys. Nothing crashes. (The faults that
// need POSIX to be made, a disk that fills and a save that is killed, are in
// FaultInjectionPosixTest.cpp.)
#include "FaultInjection.h"
#include "TestSupport.h"

#include "page/HtmlPageWriter.h"
#include "platform/AtomicFile.h"
#include "platform/Files.h"
#include "strokes/StrokePage.h"
#include "testing/ScriptedPlatform.h"

#include <gtest/gtest.h>

namespace softkey {
namespace {

namespace fs = std::filesystem;
using test::PointList;
using test::TypingLayout;

TEST(FaultInjection, PictureBeyondTheEncoderLimitFailsThePage)
{
    // At divisor 1 a group spanning the whole 16-bit range is 65546 pixels wide.
    test::ScopedTempDir dir;
    PointList points;
    points.Tap(1500, 1500).Trace({{5000, -32768}, {5001, 32767}}).Tap(1500, 1500);
    ScriptedPlatform platform;
    CStrokePage page(points.data(), static_cast<int>(points.size()), TypingLayout());
    EXPECT_EQ(WriteHtmlPage(page, PathToUtf8(dir.path() / "page.html"), "page", platform), PAGE_NOT_WRITTEN);
    EXPECT_EQ(platform.messages,
              (std::vector<ShownMessage>{
                  {"画像ファイルの出力に失敗しました: 画像が大きすぎます（縦横とも65500ピクセルまで）\n" +
                       PathToUtf8(dir.path() / "page.files" / "page.1.JPG"),
                   MessageIcon::Warning}}));
    EXPECT_EQ(test::FilesUnder("."), (std::vector<std::string>{"page.files/"}));
}

TEST(FaultInjection, LineAdvanceWrapsSixteenBitPoints)
{
    // The shift of a new line is done in the 16 bits of the point, as stored: a point
    // near the top of the range wraps to the bottom, and the page still converts.
    test::ScopedTempDir dir;
    PointList points;
    points.Trace({{5000, 30000}, {6000, 32000}}).Trace({{4800, 26000}, {4900, 26100}});
    CStrokePage page(points.data(), static_cast<int>(points.size()), TypingLayout());
    const auto& stored = page.GetStrokes()[0]->GetPoints();
    EXPECT_EQ(stored[3], (InkPoint{1, 5223, static_cast<int16_t>(26000 + 6674 - 65536)}));
    ScriptedPlatform platform;
    page.GetLayout().imageDivisor = 20;
    EXPECT_EQ(PAGE_WRITTEN, WriteHtmlPage(page, (dir.path() / "page.html").string(), "page", platform));
}

// A page that replaces an older one and fails as any of its files takes its name (the
// system refuses the rename: an immutable file, a removed disk) leaves the old page and
// every old picture as they were, and no temporary: the old pictures were only kept
// aside, and get their names back.
TEST(FaultInjection, FailedReplacementLeavesTheOldPageAndItsPictures)
{
    test::ScopedTempDir dir;
    struct NoCommitFails {
        ~NoCommitFails() { FailCommitForTests(0); }
    } reset;
    // Three pictures between typed text: the first replaces an old picture, the second a
    // link (where links can be made), the third takes a new name.
    PointList points;
    points.Tap(1500, 1500);
    for (int group = 0; group < 3; ++group) {
        points.Trace({{5000, 5000 + 3000 * group}, {5500, 5600 + 3000 * group}}).Tap(1500, 1500);
    }
    test::WriteFile("page.html", "the old page");
    fs::create_directory("page.files");
    test::WriteFile("page.files/page.1.JPG", "the old first picture");
    test::WriteFile("page.files/page.4.JPG", "a picture the new page no longer shows");
#ifndef _WIN32
    fs::create_symlink("../elsewhere.JPG", "page.files/page.2.JPG");
#endif
    const std::vector<std::string> before = test::FilesUnder(".");
    const std::string page = PathToUtf8(dir.path() / "page.html");
    auto picture = [&](int n) {
        return PathToUtf8(dir.path() / "page.files" / ("page." + std::to_string(n) + ".JPG"));
    };
    const std::string refused = std::make_error_code(std::errc::io_error).message();

    struct Case {
        int failingCommit; // the pictures in page order, then the page
        std::string message;
    } cases[] = {
        {1, "画像ファイルの出力に失敗しました: " + refused + "\n" + picture(1)},
        {2, "画像ファイルの出力に失敗しました: " + refused + "\n" + picture(2)},
        {3, "画像ファイルの出力に失敗しました: " + refused + "\n" + picture(3)},
        {4, "HTMLファイルの出力中でエラーが発生しました: " + refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failingCommit);
        ScriptedPlatform platform;
        CStrokePage again(points.data(), static_cast<int>(points.size()), TypingLayout());
        FailCommitForTests(c.failingCommit);
        EXPECT_EQ(WriteHtmlPage(again, page, "page", platform), PAGE_NOT_WRITTEN);
        EXPECT_EQ(platform.messages, (std::vector<ShownMessage>{{c.message, MessageIcon::Warning}}));
        EXPECT_EQ(test::FilesUnder("."), before);
        EXPECT_EQ(test::ReadFile("page.html"), "the old page");
        EXPECT_EQ(test::ReadFile("page.files/page.1.JPG"), "the old first picture");
        EXPECT_EQ(test::ReadFile("page.files/page.4.JPG"), "a picture the new page no longer shows");
#ifndef _WIN32
        EXPECT_EQ(fs::read_symlink("page.files/page.2.JPG"), "../elsewhere.JPG");
#endif
    }

    FailCommitForTests(0);
    ScriptedPlatform platform;
    CStrokePage again(points.data(), static_cast<int>(points.size()), TypingLayout());
    ASSERT_EQ(WriteHtmlPage(again, page, "page", platform), PAGE_WRITTEN);
    EXPECT_EQ(test::FilesUnder("."),
              (std::vector<std::string>{"page.files/", "page.files/page.1.JPG", "page.files/page.2.JPG",
                                        "page.files/page.3.JPG", "page.html"}));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("page.files/page.2.JPG")));
    EXPECT_NE(test::ReadFile("page.files/page.1.JPG"), "the old first picture");
}

TEST(FaultInjection, EmptyKeyAreaMakesHandwritingOfAllButTheOrigin)
{
    PointList points;
    points.Tap(0, 0).Tap(5000, 5000).Tap(-199, 199);
    CStrokePage page(points.data(), static_cast<int>(points.size()), std::make_unique<CKeyLayout>());
    ASSERT_EQ(page.GetStrokes().size(), 3u);
    EXPECT_TRUE(page.GetStrokes()[0]->IsKeyStroke());
    EXPECT_FALSE(page.GetStrokes()[1]->IsKeyStroke());
    EXPECT_TRUE(page.GetStrokes()[2]->IsKeyStroke());
}

} // namespace
} // namespace softkey
