// One page, four outputs: the HTML page, the Markdown note, the PDF (read back with
// poppler's pdftotext) and the index's summary of each of a set of pages carry the same
// typed lines and, where they show pictures, the same pictures.
#include "PopplerText.h"
#include "TypedPages.h"

#include "drawing/PdfPages.h"
#include "notebook/MarkdownNotes.h"
#include "notebook/PageSummary.h"
#include "page/HtmlPageWriter.h"
#include "platform/ByteSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace softkey {
namespace {

using test::Handwriting;
using test::PointList;
using test::TapKey;

// Typed text, full-width ＭＩＬＫ in Shift_JIS, text HTML and Markdown must escape, and
// control characters between letters.
const std::vector<std::string> KEYS = {
    "Shop", "\x82\x6c\x82\x68\x82\x6b\x82\x6a", "<BR>", "<REUSE>", "a<b>&c", "x\x01y\tz\x1b", "1. [x] *y*",
};
enum { KEY_SHOP, KEY_MILK, KEY_BR, KEY_REUSE, KEY_MARKUP, KEY_CONTROLS, KEY_MARKDOWN };

// The lines a reader sees in text: a control character is a blank, blanks run together,
// none at either end, and lines without anything else are left out.
std::vector<std::string> ShownLines(std::string_view text)
{
    std::vector<std::string> lines(1);
    for (const char ch : text) {
        if (ch == '\n') {
            lines.emplace_back();
        } else if (static_cast<unsigned char>(ch) <= 0x20 || ch == 0x7f) {
            if (!lines.back().empty() && lines.back().back() != ' ') {
                lines.back() += ' ';
            }
        } else {
            lines.back() += ch;
        }
    }
    std::vector<std::string> shown;
    for (std::string& line : lines) {
        if (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        if (!line.empty()) {
            shown.push_back(line);
        }
    }
    return shown;
}

// The picture number in a picture's file name p.N.svg, at `at`.
int PictureNumber(std::string_view text, size_t at)
{
    return std::stoi(std::string(text.substr(at + 2, text.find('.', at + 2) - at - 2)));
}

// The modern page's body without its tags, its references decoded; its pictures' numbers
// into pictures.
std::string HtmlText(const std::string& page, std::vector<int>& pictures)
{
    const size_t body = page.find('>', page.find("<body")) + 1;
    const std::string_view markup = std::string_view(page).substr(body, page.rfind("</body>") - body);
    std::string text;
    for (size_t i = 0; i < markup.size();) {
        if (markup[i] == '<') {
            const size_t end = markup.find('>', i);
            if (markup.substr(i).starts_with("<img ")) {
                pictures.push_back(PictureNumber(markup, markup.find("src=\"p.", i) + 5));
            }
            i = end + 1;
            continue;
        }
        bool decoded = false;
        for (const auto& [from, to] : {std::pair{"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&amp;", '&'}}) {
            if (markup.substr(i).starts_with(from)) {
                text += to;
                i += std::string_view(from).size();
                decoded = true;
                break;
            }
        }
        if (!decoded) {
            text += markup[i++];
        }
    }
    return text;
}

// The note's text after its front matter, each line's escapes and references decoded and
// its hard break taken away; its pictures' numbers into pictures.
std::string MarkdownText(const std::string& note, std::vector<int>& pictures)
{
    const size_t start = note.find("---\n", 4) + 4;
    std::string text;
    size_t lineStart = start;
    while (lineStart < note.size()) {
        const size_t end = note.find('\n', lineStart);
        const std::string_view line = std::string_view(note).substr(lineStart, end - lineStart);
        lineStart = end + 1;
        if (line.starts_with("![")) {
            pictures.push_back(PictureNumber(line, line.find("](p.") + 2));
            text += '\n';
            continue;
        }
        for (size_t i = 0; i < line.size();) {
            if (line.substr(i).starts_with("&#32;") || line.substr(i).starts_with("&#9;")) {
                text += ' ';
                i = line.find(';', i) + 1;
            } else if (line[i] == '\\') {
                if (i + 1 < line.size()) { // else the line's hard break
                    text += line[i + 1];
                }
                i += 2;
            } else {
                text += line[i++];
            }
        }
        text += '\n';
    }
    return text;
}

TEST(PageOutputs, EveryOutputCarriesTheSameText)
{
    test::ScopedTempDir dir;
    struct Case {
        const char* name;
        std::function<void(PointList&)> strokes;
        int fontSize;
        std::vector<std::string> lines;
        std::vector<int> pictures; // in the order the page shows them
    } cases[] = {
        {"empty page", [](PointList&) {}, 12, {}, {}},
        {"typed lines",
         [](PointList& p) {
             for (const int k : {KEY_SHOP, KEY_BR, KEY_MILK, KEY_BR, KEY_BR, KEY_MARKUP, KEY_MARKDOWN}) {
                 TapKey(p, k);
             }
         },
         12,
         {"Shop", "ＭＩＬＫ", "a<b>&c1. [x] *y*"},
         {}},
        {"a large font",
         [](PointList& p) { TapKey(TapKey(TapKey(p, KEY_MILK), KEY_BR), KEY_SHOP); },
         30,
         {"ＭＩＬＫ", "Shop"},
         {}},
        {"a font below the smallest",
         [](PointList& p) { TapKey(TapKey(TapKey(p, KEY_SHOP), KEY_BR), KEY_MARKUP); },
         4,
         {"Shop", "a<b>&c"},
         {}},
        {"pictures new and reused, text after the last",
         [](PointList& p) {
             Handwriting(TapKey(p, KEY_SHOP));
             TapKey(TapKey(TapKey(p, KEY_BR), KEY_MILK), KEY_BR);
             TapKey(Handwriting(TapKey(p, KEY_REUSE)), KEY_BR);
             TapKey(Handwriting(p, 3000), KEY_MARKUP);
         },
         12,
         {"Shop", "ＭＩＬＫ", "a<b>&c"},
         {1, 1, 2}},
        {"control characters",
         [](PointList& p) { TapKey(TapKey(TapKey(p, KEY_CONTROLS), KEY_SHOP), KEY_BR); },
         12,
         {"x y z Shop"},
         {}},
        {"line breaks alone", [](PointList& p) { TapKey(TapKey(p, KEY_BR), KEY_BR); }, 12, {}, {}},
    };
    const bool havePdfToText = !test::Poppler("pdftotext").empty();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointList points;
        c.strokes(points);
        const CStrokePage page(points.data(), static_cast<int>(points.size()), test::ColumnLayout(KEYS, c.fontSize));

        StringSink html;
        std::vector<PagePicture> written;
        ASSERT_TRUE(WritePageMarkup(page, "p", {PAGE_MODERN, PICTURE_SVG}, html, written));
        std::vector<int> shown;
        EXPECT_EQ(ShownLines(HtmlText(html.bytes, shown)), c.lines) << "HTML page";
        EXPECT_EQ(shown, c.pictures) << "HTML page";

        StringSink note;
        written.clear();
        ASSERT_TRUE(
            WriteMarkdownNote(page, {"T", "2026-12-17T14:05:00+00:00", "t.ink"}, "p", PICTURE_SVG, note, written));
        shown.clear();
        EXPECT_EQ(ShownLines(MarkdownText(note.bytes, shown)), c.lines) << "Markdown note";
        EXPECT_EQ(shown, c.pictures) << "Markdown note";

        const PageSummary summary = SummarizePage(page);
        EXPECT_EQ(ShownLines(summary.text), c.lines) << "summary";
        EXPECT_EQ(summary.pictures, c.pictures.empty() ? 0 : *std::max_element(c.pictures.begin(), c.pictures.end()))
            << "summary";

        if (havePdfToText) {
            StringSink pdf;
            PdfPages pages(pdf, {});
            ASSERT_TRUE(pages.AddPage(page, "T", {}) && pages.Finish());
            test::WriteFile("page.pdf", pdf.bytes);
            // The heading's title first and the page number last.
            std::vector<std::string> lines = test::PageLines("page.pdf", 1);
            ASSERT_GE(lines.size(), 2u);
            EXPECT_EQ(ShownLines(lines.front() + "\n" + lines.back()), (std::vector<std::string>{"T", "1"}));
            std::string text;
            for (size_t i = 1; i + 1 < lines.size(); ++i) {
                text += lines[i] + "\n";
            }
            EXPECT_EQ(ShownLines(text), c.lines) << "PDF";
        }
    }
    if (!havePdfToText) {
        GTEST_SKIP() << "poppler's pdftotext was not found when the tests were built: the PDF was not read back";
    }
}

} // namespace
} // namespace softkey
