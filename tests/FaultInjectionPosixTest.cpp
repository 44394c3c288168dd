// Faults that need POSIX to be made: a disk that fills after N bytes while a page or a
// picture is written, and a save killed at any moment. Nothing written before is lost.
#include "FaultInjection.h"
#include "TestSupport.h"

#include "convert/BatchConversion.h"
#include "keyboard/KeyLayout.h"
#include "page/HtmlPageWriter.h"
#include "strokes/StrokePage.h"
#include "testing/ScriptedPlatform.h"

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace softkey {
namespace {

namespace fs = std::filesystem;
using test::PointList;
using test::TypingLayout;

// While it lives, no file of this process may grow beyond limit bytes: a write past it
// fails as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit capped = saved;
        capped.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &capped);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit saved{};
    void (*previousHandler)(int) = nullptr;
};

// Typed text, a picture of 511 x 611 pixels (divisor 1), more text.
PointList TextPictureText()
{
    PointList points;
    for (int i = 0; i < 20; ++i) {
        points.Tap(1500, 1500);
    }
    points.Trace({{5000, 5000}, {5500, 5600}});
    for (int i = 0; i < 20; ++i) {
        points.Tap(1500, 1500);
    }
    return points;
}

TEST(FaultInjection, DiskFillingWhileThePageIsWritten)
{
    test::ScopedTempDir dir;
    test::WriteFile("earlier.html", "an earlier page");
    // About 5000 bytes of typed text, more than one buffer of the page file.
    PointList points;
    for (int i = 0; i < 500; ++i) {
        points.Tap(1500, 1500);
    }

    ScriptedPlatform reference;
    CStrokePage page(points.data(), static_cast<int>(points.size()), TypingLayout());
    ASSERT_TRUE(WriteHtmlPage(page, (dir.path() / "full.html").string(), "full", reference));
    const std::string whole = test::ReadFile("full.html");
    ASSERT_GT(whole.size(), 5000u);

    for (rlim_t limit : {rlim_t{0}, rlim_t{1}, rlim_t{100}, rlim_t{4096}, rlim_t{whole.size() - 1}}) {
        ScriptedPlatform platform;
        bool ok = true;
        {
            FileSizeLimit cap(limit);
            CStrokePage again(points.data(), static_cast<int>(points.size()), TypingLayout());
            ok = WriteHtmlPage(again, (dir.path() / "page.html").string(), "page", platform);
        }
        EXPECT_FALSE(ok) << limit;
        EXPECT_EQ(platform.messages,
                  (std::vector<ShownMessage>{{"HTMLファイルの出力中でエラーが発生しました", MessageIcon::Warning}}))
            << limit;
        const std::string written = test::ReadFile("page.html");
        EXPECT_LE(written.size(), limit);
        EXPECT_EQ(written, whole.substr(0, written.size())) << limit; // the page as far as it got
    }
    EXPECT_EQ(test::ReadFile("earlier.html"), "an earlier page");
    EXPECT_EQ(test::ReadFile("full.html"), whole);
}

TEST(FaultInjection, DiskFillingWhileAPictureIsWritten)
{
    test::ScopedTempDir dir;
    const PointList points = TextPictureText();
    ScriptedPlatform platform;
    bool ok = false;
    {
        // Room for the page (a few hundred bytes) but not for the picture.
        FileSizeLimit cap(2000);
        CStrokePage page(points.data(), static_cast<int>(points.size()), TypingLayout());
        ok = WriteHtmlPage(page, (dir.path() / "page.html").string(), "page", platform);
    }
    EXPECT_TRUE(ok); // the page is cut at the picture and ends with its tail
    EXPECT_EQ(platform.messages,
              (std::vector<ShownMessage>{{"画像ファイルの出力に失敗しました", MessageIcon::Warning},
                                         {"画像ファイルの出力中でエラーが発生しました", MessageIcon::Warning}}));
    const std::string font = "<font style=\"font-size:12pt\">";
    std::string text;
    for (int i = 0; i < 20; ++i) {
        text += "abcdefghij";
    }
    EXPECT_EQ(test::ReadFile("page.html"), test::PAGE_HEAD + font + text + "</font>" + test::PAGE_TAIL);
    EXPECT_FALSE(fs::exists("page.files/page.1.JPG"));
}

// The same in every picture format, with a picture full of ink (a zigzag over 511 x 595
// pixels) so that each format's file is larger than the page: the disk fills within it.
TEST(FaultInjection, DiskFillingWhileAPictureIsWrittenInEachFormat)
{
    test::ScopedTempDir dir;
    PointList points;
    points.Tap(1500, 1500);
    std::vector<std::pair<int, int>> zigzag;
    for (int i = 0; i < 100; ++i) {
        zigzag.push_back({5000 + (i % 2) * 500, 5000 + i * 6});
    }
    points.Trace(zigzag);
    points.Tap(1500, 1500);
    const std::string font = "<font style=\"font-size:12pt\">";
    const std::string cut = test::PAGE_HEAD + font + "abcdefghij</font>" + test::PAGE_TAIL;

    for (const PictureFormat format : {PICTURE_JPEG, PICTURE_PNG, PICTURE_SVG}) {
        if (!CanWritePictureFormat(format)) {
            continue;
        }
        SCOPED_TRACE(PictureFormatName(format));
        const std::string picture = std::string("page.files/page.1") + PictureExtension(format);
        ScriptedPlatform reference;
        CStrokePage whole(points.data(), static_cast<int>(points.size()), TypingLayout());
        ASSERT_TRUE(
            WriteHtmlPage(whole, (dir.path() / "page.html").string(), "page", reference, {PAGE_CLASSIC, format}));
        const uintmax_t pictureBytes = fs::file_size(picture);
        ASSERT_GT(pictureBytes, fs::file_size("page.html"));
        fs::remove_all("page.files");

        for (const uintmax_t limit :
             {fs::file_size("page.html"), (fs::file_size("page.html") + pictureBytes) / 2, pictureBytes - 1}) {
            ScriptedPlatform platform;
            bool ok = false;
            {
                FileSizeLimit cap(static_cast<rlim_t>(limit));
                CStrokePage page(points.data(), static_cast<int>(points.size()), TypingLayout());
                ok = WriteHtmlPage(page, (dir.path() / "page.html").string(), "page", platform, {PAGE_CLASSIC, format});
            }
            EXPECT_TRUE(ok) << limit;
            EXPECT_EQ(platform.messages,
                      (std::vector<ShownMessage>{{"画像ファイルの出力に失敗しました", MessageIcon::Warning},
                                                 {"画像ファイルの出力中でエラーが発生しました", MessageIcon::Warning}}))
                << limit;
            EXPECT_EQ(test::ReadFile("page.html"), cut) << limit;
            EXPECT_FALSE(fs::exists(picture)) << limit;
        }
    }
}

// A child saves two layouts by turns until it is killed; whenever it dies, softKB.skb
// holds one of the two whole, never neither, and never a mix.
TEST(FaultInjection, SaveSurvivesBeingKilledAtAnyMoment)
{
    test::ScopedTempDir dir;
    auto makeLayout = [](const char* text) {
        auto layout = std::make_unique<CKeyLayout>();
        std::string file = "\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"10\"\n";
        for (int k = 0; k < 150; ++k) {
            file += "\"0\",\"0\",\"10\",\"10\",\"" + std::string(text) + std::to_string(k) + "\"\n";
        }
        layout->LoadFromText(file, false);
        return layout;
    };
    const auto first = makeLayout("first");
    const auto second = makeLayout("second");
    const std::string texts[2] = {first->SaveToText(), second->SaveToText()};
    test::WriteFile("softKB.skb", texts[0]);

    std::mt19937 random(12345);
    for (int round = 0; round < 40; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ScriptedPlatform quiet;
            for (unsigned i = 0;; ++i) {
                (i % 2 ? second : first)->Save(".", quiet);
            }
        }
        usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(random));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        const std::string now = test::ReadFile("softKB.skb");
        ASSERT_TRUE(now == texts[0] || now == texts[1]) << "round " << round << ": " << now.size() << " bytes";
        if (fs::exists("softKB.skb.bak")) {
            const std::string backup = test::ReadFile("softKB.skb.bak");
            ASSERT_TRUE(backup == texts[0] || backup == texts[1]) << "round " << round;
        }
    }
}

} // namespace
} // namespace softkey
