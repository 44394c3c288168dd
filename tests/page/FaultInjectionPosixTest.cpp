// Faults that need POSIX to be made: a disk that fills after N bytes while a page or a
// picture is written, and a save killed at any moment. Nothing written before is lost.
#include "FaultInjection.h"
#include "TestSupport.h"

#include "convert/BatchConversion.h"
#include "keyboard/KeyLayout.h"
#include "page/HtmlPageWriter.h"
#include "platform/Files.h"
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

// A disk that fills while a page is written, at any byte of the page or of one of its
// pictures, in every picture format: the page is not written, the message names the file
// and the system's reason, and what was there before is as it was, with no temporary left.
TEST(FaultInjection, DiskFillingAnywhereLeavesThePageAsItWas)
{
    test::ScopedTempDir dir;
    // About 2000 bytes of typed text around a picture full of ink (a zigzag over 511 x 595
    // pixels): the JPEG is larger than the page, the SVG smaller.
    PointList points;
    for (int i = 0; i < 100; ++i) {
        points.Tap(1500, 1500);
    }
    std::vector<std::pair<int, int>> zigzag;
    for (int i = 0; i < 100; ++i) {
        zigzag.push_back({5000 + (i % 2) * 500, 5000 + i * 6});
    }
    points.Trace(zigzag);
    for (int i = 0; i < 100; ++i) {
        points.Tap(1500, 1500);
    }
    const std::string page = PathToUtf8(dir.path() / "page.html");
    for (const PictureFormat format : {PICTURE_JPEG, PICTURE_PNG, PICTURE_SVG}) {
        if (!CanWritePictureFormat(format)) {
            continue;
        }
        SCOPED_TRACE(PictureFormatName(format));
        const std::string picture = PathToUtf8(dir.path() / "page.files" / "page.1") + PictureExtension(format);
        ScriptedPlatform reference;
        CStrokePage whole(points.data(), static_cast<int>(points.size()), TypingLayout());
        ASSERT_EQ(WriteHtmlPage(whole, page, "page", reference, {PAGE_CLASSIC, format}), PAGE_WRITTEN);
        const uintmax_t pageBytes = fs::file_size("page.html");
        const uintmax_t pictureBytes = fs::file_size(picture);
        ASSERT_GT(pageBytes, 2000u);
        const std::string old = test::ReadFile("page.html");
        const std::string oldPicture = test::ReadFile(picture);
        test::WriteFile("page.html", "an older page");
        test::WriteFile(picture, "an older picture");
        const std::vector<std::string> before = test::FilesUnder(".");

        struct Case {
            uintmax_t limit;
            std::string message;
        };
        const std::string pictureFailed = "画像ファイルの出力に失敗しました: File too large\n" + picture;
        const std::string pageFailed = "HTMLファイルの出力中でエラーが発生しました: File too large";
        // The pictures are written first, so the disk fills within the page only when the
        // page is the larger.
        std::vector<Case> cases{
            {0, pictureFailed}, {pictureBytes / 2, pictureFailed}, {pictureBytes - 1, pictureFailed}};
        if (pageBytes > pictureBytes) {
            cases.push_back({pageBytes - 1, pageFailed});
        }
        for (const Case& c : cases) {
            for (const ExistingFile existing : {KEEP_EXISTING, REPLACE_EXISTING}) {
                ScriptedPlatform platform;
                PageWriteResult result = PAGE_WRITTEN;
                {
                    FileSizeLimit cap(static_cast<rlim_t>(c.limit));
                    CStrokePage again(points.data(), static_cast<int>(points.size()), TypingLayout());
                    result = WriteHtmlPage(again, page, "page", platform, {PAGE_CLASSIC, format}, existing);
                }
                // Kept: the name is taken, and that is found before anything is written.
                if (existing == KEEP_EXISTING) {
                    EXPECT_EQ(result, PAGE_NAME_TAKEN) << c.limit;
                    EXPECT_TRUE(platform.messages.empty()) << c.limit;
                } else {
                    EXPECT_EQ(result, PAGE_NOT_WRITTEN) << c.limit;
                    EXPECT_EQ(platform.messages, (std::vector<ShownMessage>{{c.message, MessageIcon::Warning}}))
                        << c.limit;
                }
                EXPECT_EQ(test::FilesUnder("."), before) << c.limit;
                EXPECT_EQ(test::ReadFile("page.html"), "an older page") << c.limit;
                EXPECT_EQ(test::ReadFile(picture), "an older picture") << c.limit;
            }
        }
        // Without an older page, a failed page leaves nothing of itself behind.
        fs::remove_all("page.files");
        fs::remove("page.html");
        for (const Case& c : cases) {
            const uintmax_t limit = c.limit;
            ScriptedPlatform platform;
            PageWriteResult result = PAGE_WRITTEN;
            {
                FileSizeLimit cap(static_cast<rlim_t>(limit));
                CStrokePage again(points.data(), static_cast<int>(points.size()), TypingLayout());
                result = WriteHtmlPage(again, page, "page", platform, {PAGE_CLASSIC, format}, KEEP_EXISTING);
            }
            EXPECT_EQ(result, PAGE_NOT_WRITTEN) << limit;
            EXPECT_EQ(platform.messages.size(), 1u) << limit;
            EXPECT_EQ(test::FilesUnder("."), (std::vector<std::string>{"page.files/"})) << limit;
        }
        ScriptedPlatform platform;
        CStrokePage again(points.data(), static_cast<int>(points.size()), TypingLayout());
        ASSERT_EQ(WriteHtmlPage(again, page, "page", platform, {PAGE_CLASSIC, format}, KEEP_EXISTING), PAGE_WRITTEN);
        EXPECT_EQ(test::ReadFile("page.html"), old);
        EXPECT_EQ(test::ReadFile(picture), oldPicture);
        fs::remove_all("page.files");
        fs::remove("page.html");
    }
}

// A full disk while softKB.skb is saved: the old file and its backup stay as they were.
TEST(FaultInjection, SaveOnAFullDiskKeepsTheOldFile)
{
    test::ScopedTempDir dir;
    auto layout = TypingLayout();
    test::WriteFile("softKB.skb", "the old layout");
    test::WriteFile("softKB.skb.bak", "an older backup");
    ScriptedPlatform platform;
    bool saved = true;
    {
        FileSizeLimit cap(10);
        saved = layout->Save(".", platform);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(platform.messages,
              (std::vector<ShownMessage>{{"ファイル書き込みに失敗しました。: File too large", MessageIcon::Warning}}));
    EXPECT_EQ(test::FilesUnder("."), (std::vector<std::string>{"softKB.skb", "softKB.skb.bak"}));
    EXPECT_EQ(test::ReadFile("softKB.skb"), "the old layout");
    EXPECT_EQ(test::ReadFile("softKB.skb.bak"), "an older backup");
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
