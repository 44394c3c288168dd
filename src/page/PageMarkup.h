// How a page's items are spelt: the classic page (Shift_JIS, the markup of its day) or the
// modern one (UTF-8 HTML5). The page writer walks the items once and asks the markup for
// each piece, so both styles say the same things in the same places.
#pragma once

#include "picture/PictureGeometry.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace softkey {

enum PageStyle {
    PAGE_CLASSIC, // Shift_JIS, font tags, bare image tags, CR LF line ends
    PAGE_MODERN,  // UTF-8 HTML5, spans, images with their size and a text, LF line ends
};

struct PageStyleEntry {
    PageStyle style;
    const char* name; // on the command line and in settings
};

// Every style once, in the order of the enum.
inline constexpr std::array<PageStyleEntry, 2> PAGE_STYLES{{
    {PAGE_CLASSIC, "classic"},
    {PAGE_MODERN, "modern"},
}};

const char* PageStyleName(PageStyle style);
// The style whose name is exactly name; nothing for any other text.
std::optional<PageStyle> PageStyleFromName(std::string_view name);

// Typed text below this size keeps the reader's own size: no tags around it on a page,
// the body's size in the notebook's PDF.
constexpr int SMALLEST_FONT_SIZE = 5;

// The classic tags around a run of typed text in fontSize points; none below
// SMALLEST_FONT_SIZE.
std::string GetFontOpenTag(int fontSize);
std::string GetFontCloseTag(int fontSize);

// What a page of a notebook adds to the modern page: its own title, a style sheet in the
// head, a header block at the top of the body, and lines of SVG pictures in the text's
// colour. Pages without one (those of softkey-convert) keep the markup as it was.
struct PageFrame {
    std::string title;  // UTF-8, shown as text
    std::string style;  // CSS
    std::string header; // markup, the body's first line
    bool inkInTextColour = false;
};

// Each piece is text with LF line ends; the page file turns them into CR LF where LineEnd
// says so.
class PageMarkup {
public:
    virtual ~PageMarkup() = default;

    virtual std::string_view LineEnd() const = 0;
    virtual std::string Head() const = 0;
    // openFontSize is that of a text run still open, or -1.
    virtual std::string Tail(int openFontSize) const = 0;
    // Typed text, as the key layout holds it (Shift_JIS). The classic page passes it
    // through byte for byte, so an output that holds markup stays markup there, as stored
    // layouts expect; the modern page shows it as text.
    virtual std::string Text(const std::string& shiftJis) const = 0;
    virtual std::string TextRunOpen(int fontSize) const = 0;
    virtual std::string TextRunClose(int fontSize) const = 0;
    virtual std::string LineBreak() const = 0;
    // The picture numbered `number` in file pictureFile (relative to the page) of size.
    virtual std::string Picture(const std::string& pictureFile, int number, PictureSize size) const = 0;
};

// The markup of style; frame (modern pages only) is kept by reference and must outlive it.
std::unique_ptr<PageMarkup> MakePageMarkup(PageStyle style, const PageFrame* frame = nullptr);

// Text as HTML shows it, in an element or an attribute: & < > and " escaped.
std::string EscapeHtml(std::string_view text);

// Whether a classic page would take the key output as markup rather than show it: it
// holds "<" or "&" and is not a token the converter acts on. The output may be Shift_JIS
// or UTF-8, whose bytes for those two characters are the same and never part of another.
bool ClassicPageTakesAsMarkup(const std::string& output);

// The image source of pictureFile: bytes outside letters, digits and - _ . ~ / are
// percent-encoded so that any file name loads from either page.
std::string PictureSource(const std::string& pictureFile);

} // namespace softkey
