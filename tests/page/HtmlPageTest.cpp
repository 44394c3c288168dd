// The HTML page: exact bytes of head, body and tail; backspace, line break, reuse and
// font spans; picture numbering; and the failures with their messages.
#include "TestSupport.h"

#include "page/HandwritingImage.h"
#include "page/HtmlPageWriter.h"
#include "page/PageOptionsFile.h"
#include "platform/Files.h"
#include "strokes/StrokePage.h"
#include "testing/FailingSink.h"
#include "testing/ScriptedPlatform.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace softkey {
namespace {

namespace fs = std::filesystem;
using test::PointList;

// Every classic page expected here is HEAD + body + TAIL; these bind to the shared test constants,
// so a change there reaches each expectation in this file.
const std::string& HEAD = test::PAGE_HEAD;
const std::string& TAIL = test::PAGE_TAIL;
// The span opened around typed text at the 12-point size that Layout uses by default; at font size
// 4 the cases expect no span at all.
const std::string FONT_OPEN = "<font style=\"font-size:12pt\">";
const std::string FONT_CLOSE = "</font>";

// The classic tag for picture n of stem page1 in JPEG, relative to the page: Img(2) is <img
// src="page1.files/page1.2.JPG">.
std::string Img(int n)
{
    return "<img src=\"page1.files/page1." + std::to_string(n) + ".JPG\">";
}

// Keys along y on one band of x (1000 to 2000): each key is 1000 units wide.
const char* const KEYS[] = {"a", "b", "<BS>", "<BR>", "<REUSE>", "<KANA>", "\x82\xa0"};
// Each value is both an index into KEYS and the key's place along y, so the two must stay in the
// same order.
enum { KEY_A, KEY_B, KEY_BS, KEY_BR, KEY_REUSE, KEY_KANA, KEY_HIRA_A };

// A tap on key k.
PointList& Key(PointList& points, int k)
{
    // Taps the centre of key k: x 1500 is the middle of the band, and y 1500 + 1000k lies inside
    // 1000 + 1000k..2000 + 1000k. KEY_BR (3), for example, taps at (1500, 4500), inside
    // 4000..5000.
    return points.Tap(1500, 1500 + 1000 * k);
}

// Builds the seven keys by hand rather than from text. Each key gets its text for every mode and
// gesture, and the divisor is fixed at 10.
std::unique_ptr<CKeyLayout> Layout(int fontSize)
{
    auto layout = std::make_unique<CKeyLayout>();
    for (size_t k = 0; k < std::size(KEYS); ++k) {
        KeyEntry& key = layout->keys[k];
        // Keys are stacked along y, each 1000 units square: key 6 spans y 7000..8000.
        key.rect = Rect{1000, static_cast<int32_t>(1000 + 1000 * k), 2000, static_cast<int32_t>(2000 + 1000 * k)};
        key.outputs.fill(KEYS[k]);
        // Tokens that begin with '<' read the same in katakana mode. Plain keys read "kata-" plus
        // their text, which lets the cases see when a mode switch took effect.
        if (KEYS[k][0] != '<') {
            key.Output(MODE_KATAKANA, GESTURE_TAP) = std::string("kata-") + KEYS[k];
        }
        // keyArea is grown to enclose every key rect in turn.
        layout->keyArea = UnionRect(layout->keyArea, key.rect);
    }
    layout->keyCount = static_cast<int32_t>(std::size(KEYS));
    layout->fontSize = fontSize;
    layout->imageDivisor = 10;
    return layout;
}

// Each test gets its own temporary folder, a platform that records messages, and the last page
// written, which tests inspect after Write. Files are checked by relative names, so the tests rely
// on dir being the working directory while it lives.
class HtmlPage : public testing::Test {
protected:
    // Writes the page of the points as page1.html with stem page1; returns its bytes.
    std::string Write(const PointList& points, int fontSize = 12, bool expectOk = true, const PageOptions& options = {})
    {
        // Builds a fresh layout of the given font size for each write.
        return Write(points, Layout(fontSize), expectOk, options);
    }
    std::string Write(const PointList& points, std::unique_ptr<CKeyLayout> layout, bool expectOk,
                      const PageOptions& options)
    {
        // The page is kept in the member so that tests can reach its strokes after the call; the
        // layout is moved into it.
        page = std::make_unique<CStrokePage>(points.data(), static_cast<int>(points.size()), std::move(layout));
        // Compares success against expectOk, so a write that is meant to fail still returns
        // whatever file stands at the page's name, or an empty string if none does.
        EXPECT_EQ(WriteHtmlPage(*page, PagePath(), "page1", platform, options) == PAGE_WRITTEN, expectOk);
        return fs::is_regular_file(PagePath()) ? test::ReadFile(PagePath()) : std::string();
    }
    std::string PagePath() const { return (dir.path() / "page1.html").string(); }
    // Wraps each text as a warning so it can be compared with platform.messages; an empty list
    // gives an empty vector.
    std::vector<ShownMessage> Warnings(std::initializer_list<const char*> texts)
    {
        std::vector<ShownMessage> out;
        for (const char* t : texts) {
            out.push_back({t, MessageIcon::Warning});
        }
        return out;
    }

    // Members are destroyed in reverse order, so page and platform go before the temporary folder
    // does.
    test::ScopedTempDir dir;
    ScriptedPlatform platform;
    std::unique_ptr<CStrokePage> page;
};

// Handwriting: a stroke at x 5000..5500, y 5000..5600 (or shifted along y).
PointList& Writing(PointList& points, int shift = 0)
{
    // The stroke lies at x 5000..5500, outside the key band at 1000..2000. A shift of 3000 moves
    // it to y 8000..8600, clear of an unshifted group, so it becomes a second picture; a shift of
    // 100 still overlaps the first.
    return points.Trace({{5000, 5000 + shift}, {5500, 5600 + shift}});
}

TEST_F(HtmlPage, EmptyPageIsTheHeadAndTheTail)
{
    EXPECT_EQ(Write(PointList()), HEAD + TAIL);
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_TRUE(fs::is_directory("page1.files"));
}

TEST_F(HtmlPage, BodyCases)
{
    struct Case {
        const char* name;
        std::function<void(PointList&)> strokes;
        int fontSize;
        std::string body;
    } cases[] = {
        {"key text only: open tag, no close", [](PointList& p) { Key(Key(p, KEY_A), KEY_B); }, 12, FONT_OPEN + "ab"},
        {"font size 4: no tags",
         [](PointList& p) {
             // The helpers return the list they were given, so nesting appends innermost first: a,
             // b, handwriting, then the trailing a.
             Writing(Key(Key(p, KEY_A), KEY_B));
             Key(p, KEY_A);
         },
         4, "ab" + Img(1) + "a"},
        {"text, picture, text", [](PointList& p) { Key(Writing(Key(p, KEY_A)), KEY_B); }, 12,
         FONT_OPEN + "a" + FONT_CLOSE + Img(1) + FONT_OPEN + "b"},
        {"line break leaves the span alone", [](PointList& p) { Key(Key(Key(p, KEY_BR), KEY_A), KEY_BR); }, 12,
         "<BR>\r\n" + FONT_OPEN + "a<BR>\r\n"},
        {"a stroke on no key still opens the span", [](PointList& p) { p.Tap(1500, 900); }, 12, FONT_OPEN},
        {"a mode token opens the span and switches",
         [](PointList& p) { Key(Key(Key(p, KEY_KANA), KEY_A), KEY_HIRA_A); }, 12, FONT_OPEN + "kata-akata-\x82\xa0"},
        {"backspace first removes only itself", [](PointList& p) { Key(Key(p, KEY_BS), KEY_A); }, 12, FONT_OPEN + "a"},
        {"backspaces pass over handwriting",
         [](PointList& p) { Key(Key(Writing(Key(Key(p, KEY_A), KEY_B)), KEY_BS), KEY_BS); }, 12, Img(1)},
        {"backspace removes a mode token", [](PointList& p) { Key(Key(Key(p, KEY_KANA), KEY_BS), KEY_A); }, 12,
         FONT_OPEN + "a"},
        {"backspace removes a line break", [](PointList& p) { Key(Key(Key(p, KEY_A), KEY_BR), KEY_BS); }, 12,
         FONT_OPEN + "a"},
        {"reuse shows the earlier picture again",
         [](PointList& p) { Writing(Key(Writing(Key(Key(Writing(p), KEY_A), KEY_REUSE)), KEY_A), 3000); }, 12,
         Img(1) + FONT_OPEN + "a" + FONT_CLOSE + Img(1) + FONT_OPEN + "a" + FONT_CLOSE + Img(2)},
        {"a key stroke between cancels the reuse",
         [](PointList& p) { Writing(Key(Key(Writing(p), KEY_REUSE), KEY_A)); }, 12,
         Img(1) + FONT_OPEN + "a" + FONT_CLOSE + Img(2)},
        {"reuse over no earlier picture writes nothing but closes the span",
         [](PointList& p) { Writing(Key(Key(Writing(p), KEY_A), KEY_REUSE), 9000); }, 12,
         Img(1) + FONT_OPEN + "a" + FONT_CLOSE},
        // The first group spans y 5000 to 5600; the second's centre is at 5599, then 5600.
        {"reuse whose centre is one unit inside the earlier group's far edge",
         [](PointList& p) { Writing(Key(Writing(p), KEY_REUSE), 299); }, 12, Img(1) + Img(1)},
        {"reuse whose centre is on the earlier group's far edge finds nothing",
         [](PointList& p) { Writing(Key(Writing(p), KEY_REUSE), 300); }, 12, Img(1)},
    };
    for (const Case& c : cases) {
        PointList points;
        c.strokes(points);
        // The body ends with no closing font tag when the page ends in typed text, as the first
        // case shows.
        EXPECT_EQ(Write(points, c.fontSize), HEAD + c.body + TAIL) << c.name;
        EXPECT_TRUE(platform.messages.empty()) << c.name;
    }
}

TEST_F(HtmlPage, PicturesAreNumberedInPageOrderAndExist)
{
    PointList points;
    // Group 1 at y 5000..5600, then "a", then a group at 8000..8600 that becomes picture 2.
    Writing(Key(Writing(points), KEY_A), 3000);
    EXPECT_EQ(Write(points), HEAD + Img(1) + FONT_OPEN + "a" + FONT_CLOSE + Img(2) + TAIL);
    EXPECT_TRUE(fs::is_regular_file("page1.files/page1.1.JPG"));
    EXPECT_TRUE(fs::is_regular_file("page1.files/page1.2.JPG"));
    EXPECT_FALSE(fs::exists("page1.files/page1.3.JPG"));

    // Writing again into the existing folder replaces the pictures.
    fs::resize_file("page1.files/page1.1.JPG", 0);
    // The picture was cut to zero bytes first; a nonzero size afterwards shows the second write
    // replaced it rather than keeping it.
    EXPECT_EQ(Write(points), HEAD + Img(1) + FONT_OPEN + "a" + FONT_CLOSE + Img(2) + TAIL);
    EXPECT_GT(fs::file_size("page1.files/page1.1.JPG"), 0u);
}

TEST_F(HtmlPage, ReusedGroupIsNotAReuseTargetAndAnOpeningGroupIs)
{
    // The opening group (index 0) is a target; the reused group stands for it and is
    // passed over by a later reuse, which again finds the opening group.
    PointList points;
    // Group 0, REUSE, a group shifted 100 that lies on group 0 (Img 1), REUSE, then a group
    // shifted 200. The reused group is passed over, and group 0 is found again. Only one picture
    // file is made.
    Writing(Key(Writing(Key(Writing(points), KEY_REUSE), 100), KEY_REUSE), 200);
    EXPECT_EQ(Write(points), HEAD + Img(1) + Img(1) + Img(1) + TAIL);
    EXPECT_FALSE(fs::exists("page1.files/page1.2.JPG"));
}

TEST_F(HtmlPage, NonAsciiNamesArePercentEncodedInTheTag)
{
    PointList points;
    Writing(points);
    auto layoutPage = std::make_unique<CStrokePage>(points.data(), static_cast<int>(points.size()), Layout(12));
    const std::string stem = "ノート 1";
    const std::string path = PathToUtf8(dir.path() / test::PathOf(stem + ".html"));
    ASSERT_EQ(PAGE_WRITTEN, WriteHtmlPage(*layoutPage, path, stem, platform));
    const std::string enc = "%E3%83%8E%E3%83%BC%E3%83%88%201";
    EXPECT_EQ(test::ReadFile(test::PathOf(path)), HEAD + "<img src=\"" + enc + ".files/" + enc + ".1.JPG\">" + TAIL);
    EXPECT_TRUE(fs::is_regular_file(test::PathOf(stem + ".files/" + stem + ".1.JPG")));
}

// A page is one unit: when it or any of its pictures cannot be written, no page is left,
// the pictures written for it are taken away again, what stood in the way is untouched,
// and one message names the file and the reason.
TEST_F(HtmlPage, PageThatCannotBeWrittenLeavesNothingOfItself)
{
    const std::string folder = PathToUtf8(dir.path() / "page1.files");
    struct Case {
        const char* what;
        std::function<void()> prepare;
        // With KEEP_EXISTING, a file already at the page's or a picture's name stops the write.
        // REPLACE_EXISTING is used where the obstacle is something that cannot be replaced anyway.
        ExistingFile existing;
        PageWriteResult result;
        std::string message; // the text, then the file it names on a line of its own
        // Names left under the folder afterwards, sorted as FilesUnder gives them; folders end in
        // '/'.
        std::vector<std::string> left;
    } cases[] = {
        {"the page's name is a folder",
         [] { fs::create_directory("page1.html"); },
         REPLACE_EXISTING,
         PAGE_NOT_WRITTEN,
         "出力するHTMLファイルのOPENに失敗しました: Is a directory",
         {"page1.html/"}},
        {"the page's name is taken",
         [] { test::WriteFile("page1.html", "mine"); },
         KEEP_EXISTING,
         PAGE_NAME_TAKEN,
         "",
         {"page1.html"}},
        {"a file where the picture folder goes",
         [] { test::WriteFile("page1.files", "mine"); },
         REPLACE_EXISTING,
         PAGE_NOT_WRITTEN,
         "画像ファイル用ディレクトリの作成でエラーが発生しました: Not a directory\n" + folder,
         {"page1.files"}},
        {"a folder where the second picture goes",
         [] { fs::create_directories("page1.files/page1.2.JPG"); },
         REPLACE_EXISTING,
         PAGE_NOT_WRITTEN,
         "画像ファイルの出力に失敗しました: Is a directory\n" + PathToUtf8(dir.path() / "page1.files" / "page1.2.JPG"),
         {"page1.files/", "page1.files/page1.2.JPG/"}},
        {"a picture of another page by the name",
         [] {
             fs::create_directory("page1.files");
             test::WriteFile("page1.files/page1.2.JPG", "mine");
         },
         KEEP_EXISTING,
         PAGE_NOT_WRITTEN,
         "画像ファイルの出力に失敗しました: File exists\n" + PathToUtf8(dir.path() / "page1.files" / "page1.2.JPG"),
         {"page1.files/", "page1.files/page1.2.JPG"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        PointList points;
        // a, handwriting, b, handwriting shifted 3000, a: two pictures, so the name of the second
        // can be blocked.
        Key(Writing(Key(Writing(Key(points, KEY_A)), KEY_B), 3000), KEY_A);
        page = std::make_unique<CStrokePage>(points.data(), static_cast<int>(points.size()), Layout(12));
        // The fixture's platform is shared by all cases, so messages from an earlier case must be
        // cleared.
        platform.messages.clear();
        EXPECT_EQ(WriteHtmlPage(*page, PagePath(), "page1", platform, {}, c.existing), c.result);
        // An empty message means the case expects no message at all, as when the name is taken and
        // KEEP_EXISTING holds.
        EXPECT_EQ(platform.messages, c.message.empty() ? Warnings({}) : Warnings({c.message.c_str()}));
        EXPECT_EQ(test::FilesUnder("."), c.left);
        for (const std::string& file : c.left) {
            // Every file that was left must still hold "mine", which shows the obstacle was not
            // overwritten.
            if (file.back() != '/') {
                EXPECT_EQ(test::ReadFile(file), "mine");
            }
        }
        fs::remove_all("page1.html");
        fs::remove_all("page1.files");
    }
}

// Pages and pictures are written through sinks, which tests can make fail after any byte.
TEST_F(HtmlPage, MarkupAndPicturesStopAtAFailedWrite)
{
    PointList points;
    Key(Writing(Key(points, KEY_A)), KEY_B);
    page = std::make_unique<CStrokePage>(points.data(), static_cast<int>(points.size()), Layout(12));
    StringSink whole;
    std::vector<PagePicture> pictures;
    // Writes only the markup into the sink and lists the pictures it refers to, each with its file
    // name and its stroke index.
    ASSERT_TRUE(WritePageMarkup(*page, "page1.files/page1", {}, whole, pictures));
    EXPECT_EQ(whole.bytes, HEAD + FONT_OPEN + "a" + FONT_CLOSE + Img(1) + FONT_OPEN + "b" + TAIL);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].file, "page1.files/page1.1.JPG");
    // Limits 0, 7, 14, and so on, each below the full size. Each write must fail, and the sink
    // must hold exactly the first limit bytes: the markup is written in order, up to the byte that
    // failed.
    for (size_t limit = 0; limit < whole.bytes.size(); limit += 7) {
        FailingSink cut(limit);
        std::vector<PagePicture> listed;
        EXPECT_FALSE(WritePageMarkup(*page, "page1.files/page1", {}, cut, listed)) << limit;
        EXPECT_EQ(cut.bytes, whole.bytes.substr(0, limit));
    }
    // The stroke index from the picture list leads back to the handwriting group to be drawn.
    const CInkStrokes& group = *AsHandwriting(*page->GetStrokes()[static_cast<size_t>(pictures[0].stroke)]);
    for (const PictureFormat format : {PICTURE_JPEG, PICTURE_PNG, PICTURE_SVG}) {
        // Formats this build cannot write are skipped rather than failed.
        if (!CanWritePictureFormat(format)) {
            continue;
        }
        SCOPED_TRACE(PictureFormatName(format));
        StringSink picture;
        ASSERT_TRUE(WriteGroupPicture(group, format, picture));
        // Cuts at the first byte, after one byte, halfway, and one byte short. Each must fail with
        // no space on device and keep exactly the bytes that fit.
        for (const size_t limit : {size_t{0}, size_t{1}, picture.bytes.size() / 2, picture.bytes.size() - 1}) {
            FailingSink cut(limit);
            EXPECT_FALSE(WriteGroupPicture(group, format, cut)) << limit;
            EXPECT_EQ(cut.Error(), std::errc::no_space_on_device);
            EXPECT_EQ(cut.bytes, picture.bytes.substr(0, limit));
        }
    }
}

TEST_F(HtmlPage, PicturesInOtherFormatsKeepTheirNamesAndReuse)
{
    PointList points;
    // A group, REUSE, a group shifted 100 (shown as picture 1 again), a, then a group shifted 3000
    // (picture 2).
    Writing(Key(Writing(Key(Writing(points), KEY_REUSE), 100), KEY_A), 3000);
    for (const PictureFormat format : {PICTURE_PNG, PICTURE_SVG}) {
        if (!CanWritePictureFormat(format)) {
            continue;
        }
        const std::string ext = PictureExtension(format);
        SCOPED_TRACE(ext);
        auto img = [&](int n) { return "<img src=\"page1.files/page1." + std::to_string(n) + ext + "\">"; };
        EXPECT_EQ(Write(points, 12, true, {PAGE_CLASSIC, format}),
                  HEAD + img(1) + img(1) + FONT_OPEN + "a" + FONT_CLOSE + img(2) + TAIL);
        EXPECT_TRUE(fs::is_regular_file("page1.files/page1.1" + ext));
        EXPECT_TRUE(fs::is_regular_file("page1.files/page1.2" + ext));
        EXPECT_FALSE(fs::exists("page1.files/page1.3" + ext));
        EXPECT_FALSE(fs::exists("page1.files/page1.1.JPG"));
        fs::remove_all("page1.files");
    }
    EXPECT_TRUE(platform.messages.empty());
}

// The modern page says what the classic one says, in UTF-8 HTML5.
const std::string MODERN_HEAD = "<!DOCTYPE html>\n"
                                "<html lang=\"ja\">\n"
                                "<head>\n"
                                "<meta charset=\"utf-8\">\n"
                                "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                                "<title>ソフトキーボードHTML変換結果</title>\n"
                                "</head>\n"
                                "<body style=\"background-color:#ffffff\">\n\n";
const std::string MODERN_TAIL = "\n\n</body>\n</html>\n";

// Neither errors nor warnings from tidy, which checks the page as HTML5; its report otherwise.
std::string TidyReport(const std::string& page)
{
#ifdef SOFTKEY_TIDY
    // Runs tidy quietly with errors only on the page, and sends its output to tidy.txt in the
    // working folder. A nonzero status returns the report, so a failed check shows why.
    const std::string command = std::string("\"") + SOFTKEY_TIDY + "\" -q -e \"" + page + "\" > tidy.txt 2>&1";
    const int status = std::system(command.c_str());
    return status == 0 ? std::string() : "tidy: " + test::ReadFile("tidy.txt");
#else
    (void)page;
    // Without tidy the report is always empty: the checks pass, and the test marks itself skipped
    // at the end.
    return {};
#endif
}

TEST_F(HtmlPage, ModernPages)
{
    // The picture and its reuse expect the same tag, since a reuse shows picture 1 again.
    const std::string modernImg = "<img src=\"page1.files/page1.1.svg\" width=\"70\" height=\"60\" alt=\"手書き 1\">";
    struct Case {
        const char* name;
        std::function<void(PointList&)> strokes;
        int fontSize;
        std::string body;
    } cases[] = {
        {"empty", [](PointList&) {}, 12, ""},
        {"text, line break, picture, reuse, text",
         [](PointList& p) {
             Writing(Key(Writing(Key(Key(Key(p, KEY_A), KEY_HIRA_A), KEY_BR)), KEY_REUSE), 100);
             Key(p, KEY_A);
         },
         12,
         "<span style=\"font-size:12pt\">aあ<br>\n</span>" + modernImg + modernImg +
             "<span style=\"font-size:12pt\">a</span>"},
        {"font size 4: no spans",
         [](PointList& p) {
             Writing(Key(Key(p, KEY_A), KEY_BR));
             Key(p, KEY_A);
         },
         4, "a<br>\n" + modernImg + "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointList points;
        c.strokes(points);
        EXPECT_EQ(Write(points, c.fontSize, true, {PAGE_MODERN, PICTURE_SVG}), MODERN_HEAD + c.body + MODERN_TAIL);
        EXPECT_EQ(TidyReport(PagePath()), "");
    }
    EXPECT_TRUE(platform.messages.empty());
#ifndef SOFTKEY_TIDY
    // The byte comparisons above have already run; the skip only records that the HTML5 check did
    // not.
    GTEST_SKIP() << "tidy was not found when the tests were built: the pages were not checked as HTML5";
#endif
}

// Stored layouts rely on the classic page taking outputs as markup; the modern page shows
// what the key says.
TEST_F(HtmlPage, KeyOutputsAreTextInModernPagesAndMarkupInClassicOnes)
{
    struct Case {
        const char* output; // Shift_JIS
        const char* modern;
    } cases[] = {
        {"<", "&lt;"},       {"&", "&amp;"},   {"AT&T", "AT&amp;T"},
        {"<!--", "&lt;!--"}, {"\"", "&quot;"}, {"<b>\x82\xa0</b>", "&lt;b&gt;あ&lt;/b&gt;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        PointList points;
        Key(Key(points, KEY_A), KEY_B);
        auto withOutput = [&c] {
            auto layout = Layout(12);
            // Replaces KEY_A's text in every mode and gesture, so a tap reads the case's output.
            layout->keys[KEY_A].outputs.fill(c.output);
            return layout;
        };
        EXPECT_EQ(Write(points, withOutput(), true, {PAGE_MODERN, PICTURE_SVG}),
                  MODERN_HEAD + "<span style=\"font-size:12pt\">" + c.modern + "b</span>" + MODERN_TAIL);
        EXPECT_EQ(TidyReport(PagePath()), "");
        // The classic page copies the output as it stands, markup included; the modern page above
        // escapes it.
        EXPECT_EQ(Write(points, withOutput(), true, {}), HEAD + FONT_OPEN + c.output + "b" + TAIL);
    }
    EXPECT_TRUE(platform.messages.empty());
#ifndef SOFTKEY_TIDY
    GTEST_SKIP() << "tidy was not found when the tests were built: the pages were not checked as HTML5";
#endif
}

TEST_F(HtmlPage, StyleNames)
{
    EXPECT_STREQ(PageStyleName(PAGE_CLASSIC), "classic");
    EXPECT_STREQ(PageStyleName(PAGE_MODERN), "modern");
    EXPECT_EQ(PageStyleFromName("classic"), PAGE_CLASSIC);
    EXPECT_EQ(PageStyleFromName("modern"), PAGE_MODERN);
    // Names must match exactly, case and spaces included; anything else yields nothing.
    for (const char* name : {"html5", "Classic", "modern ", ""}) {
        EXPECT_FALSE(PageStyleFromName(name)) << name;
    }
    EXPECT_EQ(PAGE_STYLES.size(), 2u);
}

// The page's items name the strokes they came from: what a backspace removed, which
// group a reuse shows again, and the picture numbers the page writer uses.
TEST(PageContent, ItemsNameTheirStrokes)
{
    PointList points;
    Key(points, KEY_KANA);  // 0: katakana, removed by 1
    Key(points, KEY_BS);    // 1
    Key(points, KEY_A);     // 2: "a", read again in hiragana once 0 is gone
    Writing(points);        // 3: picture 1
    Key(points, KEY_REUSE); // 4
    Writing(points, 100);   // 5: lies on 3, shows picture 1 again
    Key(points, KEY_REUSE); // 6
    Writing(points, 9000);  // 7: lies on no earlier picture
    Key(points, KEY_BR);    // 8
    Writing(points, 3000);  // 9: picture 2
    const CStrokePage page(points.data(), static_cast<int>(points.size()), Layout(12));

    struct Expected {
        PageItemKind kind;
        // The other end of a link: for a removed item, the backspace that removed it; for a
        // backspace, the item it removed; for a reuse, the group it shows; otherwise -1.
        int source;
        // The picture number that is written or shown, or 0 where none is.
        int picture;
        std::string text;
        int key;
    } expected[] = {
        {ITEM_REMOVED, 1, 0, "", KEY_KANA},
        {ITEM_BACKSPACE, 0, 0, "<BS>", KEY_BS},
        {ITEM_TEXT, -1, 0, "a", KEY_A},
        {ITEM_PICTURE, -1, 1, "", -1},
        {ITEM_REUSE_MARK, -1, 0, "<REUSE>", KEY_REUSE},
        {ITEM_REUSE, 3, 1, "", -1},
        {ITEM_REUSE_MARK, -1, 0, "<REUSE>", KEY_REUSE},
        {ITEM_REUSE_MISSING, -1, 0, "", -1},
        {ITEM_LINE_BREAK, -1, 0, "<BR>", KEY_BR},
        {ITEM_PICTURE, -1, 2, "", -1},
    };
    const PageContent& items = page.GetContent();
    ASSERT_EQ(items.size(), std::size(expected));
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].stroke, static_cast<int>(i));
        EXPECT_EQ(items[i].kind, expected[i].kind) << i;
        EXPECT_EQ(items[i].source, expected[i].source) << i;
        EXPECT_EQ(items[i].picture, expected[i].picture) << i;
        EXPECT_EQ(items[i].text, expected[i].text) << i;
        EXPECT_EQ(items[i].key, expected[i].key) << i;
    }
    // The removed item keeps the key's raw output even though its text is empty.
    EXPECT_EQ(items[0].output, "<KANA>");
    EXPECT_EQ(items[2].fontSize, 12);
    EXPECT_EQ(items[2].gesture, GESTURE_TAP);
    // The removed mode key and the backspace that removed it are both inactive.
    EXPECT_FALSE(page.GetStrokes()[0]->active);
    EXPECT_FALSE(page.GetStrokes()[1]->active);
    // reuseRef is set on both groups that follow a REUSE key, whether the earlier group was found
    // or not.
    EXPECT_TRUE(page.GetStrokes()[5]->reuseRef);
    EXPECT_TRUE(page.GetStrokes()[7]->reuseRef);
}

TEST(PageOptionsFile, ReadsWhatItKnowsAndKeepsTheDefaultsForTheRest)
{
    struct Case {
        const char* text;
        PageOptions options;
    } cases[] = {
        {"", {}},
        {"page-style=modern\npictures=svg\n", {PAGE_MODERN, PICTURE_SVG}},
        {"pictures=svg\r\npage-style=classic\r\n", {PAGE_CLASSIC, PICTURE_SVG}},
        {"page-style=fancy\npictures=gif\ncolour=blue\nno equals sign\n", {}},
        {"page-style = modern\n", {}}, // no blanks around the sign
    };
    // Unknown keys and values, lines without '=', and blanks around the sign are ignored, and the
    // defaults are kept; CRLF lines are read like LF lines.
    for (const Case& c : cases) {
        EXPECT_EQ(ParsePageOptions(c.text), c.options) << c.text;
    }

    test::ScopedTempDir dir;
    ScriptedPlatform platform;
    const PageOptions chosen{PAGE_MODERN, PICTURE_SVG};
    // A missing file gives the defaults with no message.
    EXPECT_EQ(ReadPageOptions("settings/missing.conf", platform), PageOptions{});
    EXPECT_TRUE(platform.messages.empty());                              // a missing file is no fault
    ASSERT_TRUE(WritePageOptions("settings/page-options.conf", chosen)); // the folder is made
    EXPECT_EQ(ReadPageOptions("settings/page-options.conf", platform), chosen);
    // After the write, no file with the .new suffix is left beside the options file.
    EXPECT_FALSE(fs::exists("settings/page-options.conf.new"));
}

} // namespace
} // namespace softkey
