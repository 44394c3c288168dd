// Faults while pages are written: pictures the encoder refuses, points that wrap, a
// layout without keys. Nothing crashes. (FaultInjectionPosixTest.cpp has the faults
// that need POSIX to be made: a disk that fills, a save that is killed.)
#include "FaultInjection.h"
#include "TestSupport.h"

#include "page/HtmlPageWriter.h"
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
