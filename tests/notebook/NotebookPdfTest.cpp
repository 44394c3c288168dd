// The notebook as one PDF, read back with poppler's tools: each page's typed lines under
// its heading in the index's order, a long page continued, one outline entry a page, the
// fonts embedded, the handwriting where and as large as it should be; and a PDF that is
// written whole or not at all.
#include "NotebookFixture.h"
#include "PopplerText.h"

#include "convert/BatchConversion.h"
#include "drawing/PdfPages.h"
#include "notebook/Notebook.h"
#include "notebook/NotebookPdf.h"
#include "notebook/NotebookTexts.h"
#include "notebook/SitePaths.h"
#include "picture/LineRaster.h"
#include "picture/SvgWriter.h"
#include "platform/AtomicFile.h"
#include "platform/Files.h"
#include "platform/Texts.h"
#include "testing/FailingSink.h"
#include "testing/ScriptedPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <sstream>

namespace softkey {
namespace {

namespace fs = std::filesystem;
using test::Lines;
using test::Output;
using test::PageLines;
using test::Poppler;

// The outline as "page title", read from pdftohtml's XML, which lists its items.
std::vector<std::string> OutlineOf(const std::string& pdf)
{
    const std::string xml = Output(Poppler("pdftohtml") + " -xml -i -q -stdout \"" + pdf + "\"");
    std::vector<std::string> items;
    for (size_t at = xml.find("<item page=\""); at != std::string::npos; at = xml.find("<item page=\"", at + 1)) {
        const size_t page = at + std::string_view("<item page=\"").size();
        const size_t title = xml.find("\">", page) + 2;
        std::string text = xml.substr(title, xml.find("</item>", title) - title);
        for (const auto& [escaped, plain] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}}) {
            for (size_t found = text.find(escaped); found != std::string::npos; found = text.find(escaped, found + 1)) {
                text.replace(found, std::string_view(escaped).size(), plain);
            }
        }
        items.push_back(xml.substr(page, xml.find('"', page) - page) + " " + text);
    }
    return items;
}

// pdfinfo's value of a field ("Pages", "Title", "Page size").
std::string InfoField(const std::string& pdf, const std::string& field)
{
    for (const std::string& line : Lines(Output(Poppler("pdfinfo") + " \"" + pdf + "\""))) {
        if (line.starts_with(field + ":")) {
            const size_t value = line.find_first_not_of(' ', field.size() + 1);
            return value == std::string::npos ? std::string() : line.substr(value);
        }
    }
    return {};
}

// The words pdftotext finds on a PDF page, each with the height of its box (the face's
// line height at its size), in the order of the page.
std::vector<std::pair<std::string, double>> WordHeights(const std::string& pdf, int page)
{
    const std::string n = std::to_string(page);
    const std::string boxes = Output(Poppler("pdftotext") + " -bbox -f " + n + " -l " + n + " \"" + pdf + "\" -");
    std::vector<std::pair<std::string, double>> words;
    for (size_t at = boxes.find("<word "); at != std::string::npos; at = boxes.find("<word ", at + 1)) {
        const auto value = [&](const char* name) {
            const size_t start = boxes.find(name, at) + std::string_view(name).size();
            return std::stod(boxes.substr(start, boxes.find('"', start) - start));
        };
        const size_t text = boxes.find('>', at) + 1;
        words.emplace_back(boxes.substr(text, boxes.find("</word>", text) - text),
                           value(" yMax=\"") - value(" yMin=\""));
    }
    return words;
}

// A page drawn in grey at DOTS_PER_INCH by pdftoppm.
constexpr double DOTS_PER_INCH = 72;
constexpr double DOTS_PER_POINT = DOTS_PER_INCH / 72;

struct GreyPage {
    int width = 0;
    int height = 0;
    std::string pixels;

    int At(int x, int y) const { return static_cast<unsigned char>(pixels[static_cast<size_t>(y * width + x)]); }
};

GreyPage DrawnPage(const std::string& pdf, int page)
{
    const std::string n = std::to_string(page);
    Output(Poppler("pdftoppm") + " -r " + std::to_string(static_cast<int>(DOTS_PER_INCH)) + " -gray -singlefile -f " +
           n + " -l " + n + " \"" + pdf + "\" drawn");
    // A binary PGM: P5, width, height, 255, then a byte a pixel.
    std::istringstream in(test::ReadFile("drawn.pgm"));
    std::string magic;
    int maximum = 0;
    GreyPage grey;
    in >> magic >> grey.width >> grey.height >> maximum;
    in.get();
    grey.pixels.assign(std::istreambuf_iterator<char>(in), {});
    if (magic != "P5" || grey.pixels.size() != static_cast<size_t>(grey.width) * grey.height) {
        return {};
    }
    return grey;
}

struct Box {
    int left = INT32_MAX;
    int top = INT32_MAX;
    int right = -1; // the last column and row that hold ink
    int bottom = -1;
};

// Where the page's body has ink: below the heading's rule (the first row drawn across the
// column in its light grey) and above the bottom margin, where the page number stands.
Box InkInBody(const GreyPage& grey, double margin)
{
    int rule = 0;
    for (int y = 0; y < grey.height && rule == 0; ++y) {
        int light = 0;
        for (int x = 0; x < grey.width; ++x) {
            light += grey.At(x, y) >= 190 && grey.At(x, y) <= 240;
        }
        if (light > grey.width / 2) {
            rule = y;
        }
    }
    Box box;
    for (int y = rule + 3; y < grey.height - static_cast<int>(margin); ++y) {
        for (int x = 0; x < grey.width; ++x) {
            if (grey.At(x, y) < 190) {
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
            }
        }
    }
    return box;
}

class NotebookPdf : public testing::Test {
protected:
    void SetUp() override
    {
        // The fixture's notebook, and three older pages: a long one, a picture wider than
        // the text column and one taller than a page.
        test::WriteNotebookFolder();
        test::InkBytes longInk;
        for (int i = 0; i < LONG_LINES; ++i) {
            longInk.TapAt(1500, 1500 + 1000 * (i % 2 == 0 ? test::KEY_SHOP : test::KEY_TEA));
            longInk.TapAt(1500, 1500 + 1000 * test::KEY_BR);
        }
        test::WriteInkFile("ink/long.ink", longInk.str(), test::UtcTime(2026, 12, 15, 12, 0));
        test::WriteInkFile(
            "ink/wide.ink",
            test::InkBytes().Stroke({test::DeviceFromSheet(8000, 1000), test::DeviceFromSheet(8000, 20000)}).str(),
            test::UtcTime(2026, 12, 14, 12, 0));
        test::WriteInkFile(
            "ink/tall.ink",
            test::InkBytes().Stroke({test::DeviceFromSheet(-4000, 12000), test::DeviceFromSheet(15000, 12000)}).str(),
            test::UtcTime(2026, 12, 13, 12, 0));
        layout.LoadFromText(test::NotebookLayoutText(), true);
        pages = UpdateNotebook({"ink", "site", PICTURE_SVG, "買い物 & メモ", "layout-1"}, layout, platform).pages;
        platform.messages.clear();
        settings = {"ink", "notebook.pdf", "買い物 & メモ", Paper::A4};
    }

    bool Write(const std::function<bool()>& stop = {})
    {
        platform.messages.clear();
        return WriteNotebookPdf(settings, pages, layout, platform, MakePdfDocument, stop);
    }

    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> texts;
        for (const ShownMessage& message : platform.messages) {
            texts.push_back(message.text);
        }
        return texts;
    }

    // An ink file of the folder, read as the PDF reads it.
    ReadPage Read(const std::string& ink) { return ReadStrokePage("ink/" + ink, layout, platform); }

    static constexpr int LONG_LINES = 60;
    test::ScopedTempDir dir;
    CKeyLayout layout;
    NotebookPdfSettings settings;
    std::vector<NotebookPage> pages; // as the update lists them
    ScriptedPlatform platform;
};

bool HavePoppler()
{
    return !Poppler("pdftotext").empty() && !Poppler("pdfinfo").empty() && !Poppler("pdffonts").empty() &&
           !Poppler("pdftohtml").empty() && !Poppler("pdftoppm").empty();
}

TEST_F(NotebookPdf, PagesUnderTheirHeadingsInTheIndexOrderWithAnOutlineAndEmbeddedFonts)
{
    ASSERT_TRUE(Write());
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{});
    // What the folder holds at its top, and every temporary anywhere.
    std::vector<std::string> files;
    for (const std::string& name : test::FilesUnder(".")) {
        const size_t slash = name.find('/');
        if (slash == std::string::npos || slash + 1 == name.size() || name.ends_with(".tmp")) {
            files.push_back(name);
        }
    }
    EXPECT_EQ(files, (std::vector<std::string>{"ink/", "notebook.pdf", "site/", "softKB.skb"}))
        << "nothing but the PDF beside the notebook, and no temporary";
    if (!HavePoppler()) {
        GTEST_SKIP() << "poppler's tools were not found when the tests were built: the PDF was not read back";
    }
    EXPECT_EQ(InfoField("notebook.pdf", "Title"), "買い物 & メモ");
    EXPECT_EQ(InfoField("notebook.pdf", "Page size"), "595.276 x 841.89 pts (A4)");

    // The typed lines of each page under its title and date, the page number last; the
    // invalid file has no page, the picture pages no text of their own.
    EXPECT_EQ(PageLines("notebook.pdf", 1),
              (std::vector<std::string>{"Shop", "2026年12月17日(木) 14:05", "Shop", "ＭＩＬＫ", "1"}));
    EXPECT_EQ(PageLines("notebook.pdf", 2), (std::vector<std::string>{"pic.ink", "2026年12月17日(木) 10:30", "2"}));
    EXPECT_EQ(PageLines("notebook.pdf", 3),
              (std::vector<std::string>{"teaa<b>&c", "2026年12月16日(水) 09:00", "teaa<b>&c", "3"}));
    // The long page goes on over the next PDF page, its lines in order, none twice.
    const std::vector<std::string> long1 = PageLines("notebook.pdf", 4);
    const std::vector<std::string> long2 = PageLines("notebook.pdf", 5);
    ASSERT_GT(long1.size(), 3u);
    ASSERT_GT(long2.size(), 1u);
    EXPECT_EQ(std::vector<std::string>(long1.begin(), long1.begin() + 2),
              (std::vector<std::string>{"Shop", "2026年12月15日(火) 12:00"}));
    EXPECT_EQ(long1.back(), "4");
    EXPECT_EQ(long2.back(), "5");
    std::vector<std::string> typed(long1.begin() + 2, long1.end() - 1);
    typed.insert(typed.end(), long2.begin(), long2.end() - 1);
    std::vector<std::string> expected;
    for (int i = 0; i < LONG_LINES; ++i) {
        expected.push_back(i % 2 == 0 ? "Shop" : "tea");
    }
    EXPECT_EQ(typed, expected);
    EXPECT_EQ(PageLines("notebook.pdf", 6), (std::vector<std::string>{"wide.ink", "2026年12月14日(月) 12:00", "6"}));
    // The picture taller than a page does not fit under the heading: it starts the next.
    EXPECT_EQ(PageLines("notebook.pdf", 7), (std::vector<std::string>{"tall.ink", "2026年12月13日(日) 12:00", "7"}));
    EXPECT_EQ(PageLines("notebook.pdf", 8), (std::vector<std::string>{"8"}));
    EXPECT_EQ(InfoField("notebook.pdf", "Pages"), "8");

    EXPECT_EQ(OutlineOf("notebook.pdf"),
              (std::vector<std::string>{"1 Shop", "2 pic.ink", "3 teaa<b>&c", "4 Shop", "6 wide.ink", "7 tall.ink"}));

    // Every font is embedded: the regular face of the text and the bold one of the titles.
    std::vector<std::string> fonts = Lines(Output(Poppler("pdffonts") + " notebook.pdf"));
    ASSERT_EQ(fonts.size(), 4u) << "two lines of heading, then one a font";
    for (size_t i = 2; i < fonts.size(); ++i) {
        // name, type (words), encoding, then emb, sub, uni and the object's number and generation
        std::istringstream row(fonts[i]);
        std::vector<std::string> columns{std::istream_iterator<std::string>(row), {}};
        ASSERT_GE(columns.size(), 7u) << fonts[i];
        const std::string& name = columns.front();
        const std::string& embedded = columns[columns.size() - 5];
        EXPECT_NE(name.find("NotoSansCJKjp"), std::string::npos) << fonts[i];
        EXPECT_EQ(embedded, "yes") << fonts[i];
    }
}

// Each picture stands at the left of the text column with the SVG picture's lines: at
// 0.75 points to a picture pixel, scaled down to the column's width when wider, and to a
// page's height when taller; the body holds no ink elsewhere.
TEST_F(NotebookPdf, HandwritingIsDrawnWhereAndAsLargeAsThePicture)
{
    ASSERT_TRUE(Write());
    if (!HavePoppler()) {
        GTEST_SKIP() << "poppler's tools were not found when the tests were built: the PDF was not drawn";
    }
    const double margin = PDF_MARGIN_MM * POINTS_PER_MM;
    const double column = SidesOf(Paper::A4).shortSide * POINTS_PER_MM - 2 * margin;
    const double body = SidesOf(Paper::A4).longSide * POINTS_PER_MM - 2 * margin;
    struct Case {
        const char* ink;
        int pdfPage;
    } cases[] = {{"pic.ink", 2}, {"wide.ink", 6}, {"tall.ink", 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ink);
        const ReadPage read = Read(c.ink);
        ASSERT_TRUE(read.page);
        const CInkStrokes* group = nullptr;
        for (const auto& stroke : read.page->GetStrokes()) {
            group = group != nullptr ? group : AsHandwriting(*stroke);
        }
        ASSERT_NE(group, nullptr);
        // Where the pen's lines reach in the picture, in its pixels.
        const int64_t width = PictureWidth(group->GetBounds(), group->scaleDivisor);
        const int64_t height = PictureHeight(group->GetBounds(), group->scaleDivisor);
        std::vector<Segment> lines;
        PixelSegments(group->GetPoints(), group->GetBounds(), group->scaleDivisor, width, height, lines);
        int64_t left = INT64_MAX, right = INT64_MIN, top = INT64_MAX, bottom = INT64_MIN;
        for (const Segment& s : lines) {
            left = std::min({left, int64_t{s.c0}, int64_t{s.c1}});
            right = std::max({right, int64_t{s.c0}, int64_t{s.c1}});
            top = std::min({top, int64_t{s.r0}, int64_t{s.r1}});
            bottom = std::max({bottom, int64_t{s.r0}, int64_t{s.r1}});
        }
        const double scale = std::min({0.75, column / static_cast<double>(width), body / static_cast<double>(height)});
        // The pen is PEN_WIDTH wide around PEN_CENTRE: its ink spans c .. c + 2 for pixel c.
        const double inkLeft = (margin + static_cast<double>(left + PEN_CENTRE - PEN_WIDTH / 2) * scale);
        const double inkRight = (margin + static_cast<double>(right + PEN_CENTRE + PEN_WIDTH / 2) * scale);
        const double inkHeight = static_cast<double>(bottom - top + PEN_WIDTH) * scale;

        const Box ink = InkInBody(DrawnPage("notebook.pdf", c.pdfPage), margin * DOTS_PER_POINT);
        ASSERT_GE(ink.right, 0) << "no ink in the body";
        EXPECT_NEAR(ink.left, inkLeft * DOTS_PER_POINT, 1.5);
        EXPECT_NEAR(ink.right + 1, inkRight * DOTS_PER_POINT, 1.5);
        EXPECT_NEAR(ink.bottom + 1 - ink.top, inkHeight * DOTS_PER_POINT, c.pdfPage == 8 ? 0.05 * body : 1.5);
        EXPECT_LE(ink.right + 1, (margin + column) * DOTS_PER_POINT + 1) << "within the column";
    }
}

// Typed text is set in the page's font size over its line breaks (the body's 12 points
// where the layout's size is below the smallest a page sets), on the paper asked for.
TEST_F(NotebookPdf, TextInThePagesFontSizeOnThePaperAskedFor)
{
    if (!HavePoppler()) {
        GTEST_SKIP() << "poppler's tools were not found when the tests were built: the PDF was not read back";
    }
    struct Case {
        int fontSize;
        double points;
        Paper paper;
        const char* pageSize;
    } cases[] = {
        {0, 12, Paper::A4, "595.276 x 841.89 pts (A4)"},
        {4, 12, Paper::Letter, "612 x 792 pts (letter)"},
        {24, 24, Paper::A4, "595.276 x 841.89 pts (A4)"},
        {30, 30, Paper::Letter, "612 x 792 pts (letter)"},
    };
    double heightPerPoint = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fontSize);
        layout.fontSize = c.fontSize;
        settings.paper = c.paper;
        ASSERT_TRUE(Write());
        EXPECT_EQ(InfoField("notebook.pdf", "Page size"), c.pageSize);
        // The title, the day and time of the heading, the two typed lines, the page number.
        const auto words = WordHeights("notebook.pdf", 1);
        ASSERT_EQ(words.size(), 6u);
        EXPECT_EQ(words[3].first, "Shop");
        EXPECT_EQ(words[4].first, "ＭＩＬＫ");
        if (heightPerPoint == 0) {
            heightPerPoint = words[3].second / c.points;
        }
        EXPECT_NEAR(words[3].second / c.points, heightPerPoint, 0.01 * heightPerPoint);
        EXPECT_NEAR(words[4].second / c.points, heightPerPoint, 0.01 * heightPerPoint);
    }
}

// The PDF is written whole or not at all: a PDF already there stays as it was when the
// new one cannot be written or the export is stopped, and no temporary is left behind.
TEST_F(NotebookPdf, NotWrittenLeavesNoFileAndSaysWhy)
{
    const std::string before = "an older PDF";
    const std::string pdfPath = PathToUtf8(fs::path("notebook.pdf"));
    struct Case {
        const char* name;
        std::function<void(NotebookPdfSettings&)> change;
        std::function<bool()> stop;
        std::string message;
        std::string file; // the file the message names
    } cases[] = {
        {"a missing folder",
         [](NotebookPdfSettings& s) { s.pdfFile = "missing/notebook.pdf"; },
         {},
         WithReason(texts::NOTEBOOK_PDF_FAILED, std::make_error_code(std::errc::no_such_file_or_directory)),
         "missing/notebook.pdf"},
        {"stopped before the first page", [](NotebookPdfSettings&) {}, [] { return true; }, texts::NOTEBOOK_PDF_STOPPED,
         pdfPath},
        {"stopped after the first page", [](NotebookPdfSettings&) {}, [asked = 0]() mutable { return ++asked > 1; },
         texts::NOTEBOOK_PDF_STOPPED, pdfPath},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::WriteFile("notebook.pdf", before);
        const NotebookPdfSettings kept = settings;
        c.change(settings);
        EXPECT_FALSE(Write(c.stop));
        settings = kept;
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.message + "\n" + c.file});
        EXPECT_EQ(test::ReadFile("notebook.pdf"), before);
        EXPECT_FALSE(fs::exists("missing"));
        for (const std::string& name : test::FilesUnder(".")) {
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
        }
    }

    // An ink file gone since the update: its page is left out after the reader's message.
    fs::remove("ink/pic.ink");
    EXPECT_TRUE(Write());
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_TRUE(platform.messages[0].text.starts_with(texts::INK_OPEN_FAILED)) << platform.messages[0].text;
    EXPECT_NE(test::ReadFile("notebook.pdf"), before);
    if (HavePoppler()) {
        EXPECT_EQ(OutlineOf("notebook.pdf"),
                  (std::vector<std::string>{"1 Shop", "2 teaa<b>&c", "3 Shop", "5 wide.ink", "6 tall.ink"}));
    }
}

// The drawing stops at the first write that fails, wherever it fails, and says why; a
// notebook without pages is still a PDF, of one page that says so.
TEST_F(NotebookPdf, DrawingStopsAtAFailedWrite)
{
    const ReadPage page = Read("new.ink");
    ASSERT_TRUE(page.page);
    const auto draw = [&](IByteSink& out) {
        PdfPages pdf(out, {SidesOf(Paper::A4), "title", 0});
        bool ok = true;
        for (int i = 0; i < 40; ++i) {
            ok = pdf.AddPage(*page.page, "Shop", "2026年12月17日(木) 14:05") && ok;
        }
        const bool finished = pdf.Finish();
        EXPECT_EQ(pdf.Error(), out.Error());
        return ok && finished;
    };
    StringSink whole;
    ASSERT_TRUE(draw(whole));
    ASSERT_TRUE(whole.bytes.starts_with("%PDF-"));
    for (const size_t limit : {size_t{0}, size_t{100}, whole.bytes.size() / 2, whole.bytes.size() - 1}) {
        SCOPED_TRACE(limit);
        FailingSink failing(limit);
        EXPECT_FALSE(draw(failing));
        EXPECT_EQ(failing.Error(), std::errc::no_space_on_device);
        EXPECT_EQ(failing.bytes, whole.bytes.substr(0, limit)) << "the same bytes up to the failure";
    }

    fs::remove_all("ink");
    fs::create_directory("ink");
    pages = UpdateNotebook({"ink", "site", PICTURE_SVG, "買い物 & メモ", "layout-1"}, layout, platform).pages;
    ASSERT_TRUE(Write());
    if (HavePoppler()) {
        EXPECT_EQ(PageLines("notebook.pdf", 1),
                  (std::vector<std::string>{"買い物 & メモ", texts::NOTEBOOK_EMPTY, "1"}));
        EXPECT_EQ(OutlineOf("notebook.pdf"), std::vector<std::string>{});
    }
}

} // namespace
} // namespace softkey
