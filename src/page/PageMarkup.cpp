// The two spellings of a page: classic and modern.
#include "page/PageMarkup.h"

#include "keyboard/KeyToken.h"
#include "platform/EnumTable.h"
#include "platform/Messages.h"
#include "platform/ShiftJis.h"
#include "platform/Texts.h"

namespace softkey {

// A key that outputs "<!--" must not hide the rest of the page.
std::string EscapeHtml(std::string_view text)
{
    // Builds a copy with each of & < > " replaced by its entity and every other byte kept, so
    // "a<b" becomes "a&lt;b". A single quote passes as it is, which suits element text and
    // double-quoted attributes.
    std::string escaped;
    escaped.reserve(text.size());
    for (const char ch : text) {
        switch (ch) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += ch;
        }
    }
    return escaped;
}

namespace {

// The classic spelling: Shift_JIS text, CRLF line ends, and font tags for sizes. Pictures carry no
// size.
class ClassicMarkup : public PageMarkup {
public:
    std::string_view LineEnd() const override { return "\r\n"; }

    std::string Head() const override
    {
        // The title is converted to Shift_JIS to match the charset the head declares. If it cannot
        // be converted, the title is left empty.
        return "<html>\n"
               "<head>\n"
               "<meta http-equiv=\"Content-type\" content=\"text/html; charset=Shift_JIS\">\n"
               "<title>" +
               Utf8ToShiftJis(texts::PAGE_TITLE).value_or("") +
               "</title>\n"
               "</head>\n"
               "<body bgColor=\"#ffffff\">\n\n";
    }

    // A text run still open is left open.
    std::string Tail(int) const override { return "\n\n</body>\n</html>\n"; }
    // Key text passes unescaped, so markup in a key's output reaches the page as markup.
    std::string Text(const std::string& shiftJis) const override { return shiftJis; }
    std::string TextRunOpen(int fontSize) const override { return GetFontOpenTag(fontSize); }
    std::string TextRunClose(int fontSize) const override { return GetFontCloseTag(fontSize); }
    std::string LineBreak() const override { return "<BR>\n"; }

    // The number and size are unused here, so the img tag has no width, height or alt.
    std::string Picture(const std::string& pictureFile, int, PictureSize) const override
    {
        return "<img src=\"" + PictureSource(pictureFile) + "\">";
    }
};

// The modern spelling: UTF-8, LF line ends and span sizes. frame is not owned and may be null,
// which gives the plain head.
class ModernMarkup : public PageMarkup {
public:
    explicit ModernMarkup(const PageFrame* pageFrame) : frame(pageFrame) { }

    std::string_view LineEnd() const override { return "\n"; }

    std::string Head() const override
    {
        // Only the frame's title is escaped. Its style and header go into the page as given.
        if (frame != nullptr) {
            return "<!DOCTYPE html>\n"
                   "<html lang=\"ja\">\n"
                   "<head>\n"
                   "<meta charset=\"utf-8\">\n"
                   "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                   "<title>" +
                   EscapeHtml(frame->title) + "</title>\n<style>\n" + frame->style + "</style>\n</head>\n<body>\n" +
                   frame->header + "\n\n";
        }
        // The std::string wrapper makes the + calls join strings rather than pointers. The title
        // stays in UTF-8, unlike the classic head.
        return std::string("<!DOCTYPE html>\n"
                           "<html lang=\"ja\">\n"
                           "<head>\n"
                           "<meta charset=\"utf-8\">\n"
                           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                           "<title>") +
               texts::PAGE_TITLE +
               "</title>\n"
               "</head>\n"
               "<body style=\"background-color:#ffffff\">\n\n";
    }

    // A text run still open is closed, as HTML5 wants every element closed.
    std::string Tail(int openFontSize) const override
    {
        // -1 means no run is open. A size below SMALLEST_FONT_SIZE opened no span, so TextRunClose
        // returns nothing for it.
        return (openFontSize >= 0 ? TextRunClose(openFontSize) : std::string()) + "\n\n</body>\n</html>\n";
    }

    // The Shift_JIS bytes are converted to UTF-8 before escaping, so the entities are inserted
    // into UTF-8 text.
    std::string Text(const std::string& shiftJis) const override { return EscapeHtml(ShiftJisToUtf8(shiftJis)); }

    std::string TextRunOpen(int fontSize) const override
    {
        // This uses the same threshold as TextRunClose, so each span that is opened is closed
        // exactly once.
        if (fontSize < SMALLEST_FONT_SIZE) {
            return {};
        }
        return "<span style=\"font-size:" + std::to_string(fontSize) + "pt\">";
    }

    std::string TextRunClose(int fontSize) const override { return fontSize >= SMALLEST_FONT_SIZE ? "</span>" : ""; }

    std::string LineBreak() const override { return "<br>\n"; }

    std::string Picture(const std::string& pictureFile, int number, PictureSize size) const override
    {
        // The picture number fills the alt text. The size comes from the caller, in pixels.
        return "<img src=\"" + PictureSource(pictureFile) + "\" width=\"" + std::to_string(size.width) +
               "\" height=\"" + std::to_string(size.height) + "\" alt=\"" +
               FillIn(texts::PICTURE_ALT, {std::to_string(number)}) + "\">";
    }

private:
    const PageFrame* frame;
};

} // namespace

// The table lists the styles in the order of the enum, so a style is its own index.
static_assert(ListsInOrder(PAGE_STYLES, &PageStyleEntry::style));

const char* PageStyleName(PageStyle style)
{
    // The style is used directly as an index, which holds only because the static_assert above
    // checks the table order.
    return PAGE_STYLES[static_cast<size_t>(style)].name;
}

std::optional<PageStyle> PageStyleFromName(std::string_view name)
{
    return FindInTable(PAGE_STYLES, &PageStyleEntry::style, &PageStyleEntry::name, name);
}

// These are the classic font tags. Sizes below SMALLEST_FONT_SIZE give no tag, and GetFontCloseTag
// matches that.
std::string GetFontOpenTag(int fontSize)
{
    if (fontSize < SMALLEST_FONT_SIZE) {
        return {};
    }
    return "<font style=\"font-size:" + std::to_string(fontSize) + "pt\">";
}

std::string GetFontCloseTag(int fontSize)
{
    return fontSize >= SMALLEST_FONT_SIZE ? "</font>" : "";
}

std::unique_ptr<PageMarkup> MakePageMarkup(PageStyle style, const PageFrame* frame)
{
    if (style == PAGE_MODERN) {
        return std::make_unique<ModernMarkup>(frame);
    }
    return std::make_unique<ClassicMarkup>();
}

// Output counts as markup when it holds a < or & and is not an action token. "<b>" counts, while
// "ab" does not.
bool ClassicPageTakesAsMarkup(const std::string& output)
{
    return output.find_first_of("<&") != std::string::npos && !IsActionToken(output);
}

std::string PictureSource(const std::string& pictureFile)
{
    // Each byte outside letters, digits, - _ . ~ and / is percent-encoded, so the folder separator
    // survives. "page 1.files/page 1.1.JPG" becomes "page%201.files/page%201.1.JPG".
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string src;
    for (const char ch : pictureFile) {
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.' || c == '~' || c == '/';
        if (plain) {
            src += ch;
        } else {
            src += '%';
            // The high nibble comes first, then the low one, both in upper-case hex.
            src += hex[c >> 4];
            src += hex[c & 0x0F];
        }
    }
    return src;
}

} // namespace softkey
