// What the index shows of a page.
#include "notebook/PageSummary.h"

#include "page/HandwritingImage.h"
#include "platform/ShiftJis.h"

namespace softkey {

namespace {

// The length of the blank at the start of text: an ASCII blank, or the ideographic space.
size_t BlankAt(std::string_view text)
{
    if (!text.empty() && (text[0] == ' ' || text[0] == '\t' || text[0] == '\r')) {
        return 1;
    }
    if (text.starts_with("\xE3\x80\x80")) {
        return 3;
    }
    return 0;
}

std::string_view Trim(std::string_view line)
{
    while (const size_t n = BlankAt(line)) {
        line.remove_prefix(n);
    }
    // From the end: the ideographic space or an ASCII blank.
    for (;;) {
        if (line.ends_with("\xE3\x80\x80")) {
            line.remove_suffix(3);
        } else if (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) {
            line.remove_suffix(1);
        } else {
            return line;
        }
    }
}

} // namespace

std::string FirstLine(std::string_view text)
{
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = Trim(text.substr(start, end - start));
        if (!line.empty()) {
            return std::string(line);
        }
        start = end + 1;
    }
    return {};
}

std::string TextStart(std::string_view text, size_t maxCharacters)
{
    std::string start;
    size_t characters = 0;
    size_t i = 0;
    while (!text.empty() && (text[0] == '\n' || BlankAt(text) > 0)) {
        text.remove_prefix(text[0] == '\n' ? 1 : BlankAt(text));
    }
    text = Trim(text);
    while (i < text.size() && characters < maxCharacters) {
        size_t length = 1;
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0) {
            length = 4;
        } else if (lead >= 0xE0) {
            length = 3;
        } else if (lead >= 0xC0) {
            length = 2;
        }
        length = std::min(length, text.size() - i);
        if (text[i] == '\n') {
            start += ' ';
        } else {
            start.append(text.substr(i, length));
        }
        i += length;
        ++characters;
    }
    if (i < text.size()) {
        start += "…";
    }
    return start;
}

PageSummary SummarizePage(const CStrokePage& page)
{
    PageSummary summary;
    std::string shiftJis; // the text since the last line break
    const auto flush = [&] {
        summary.text += ShiftJisToUtf8(shiftJis);
        shiftJis.clear();
    };
    const auto& strokes = page.GetStrokes();
    for (const PageItem& item : page.GetContent()) {
        switch (item.kind) {
        case ITEM_TEXT:
            shiftJis += item.text;
            break;
        case ITEM_LINE_BREAK:
            flush();
            summary.text += '\n';
            break;
        case ITEM_PICTURE:
            if (item.picture == 1) {
                summary.firstPicture =
                    GroupPictureSize(static_cast<const CInkStrokes&>(*strokes[static_cast<size_t>(item.stroke)]));
            }
            summary.pictures = std::max(summary.pictures, item.picture);
            break;
        default:
            break;
        }
    }
    flush();
    summary.title = FirstLine(summary.text);
    return summary;
}

} // namespace softkey
