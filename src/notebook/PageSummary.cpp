// What the index shows of a page.
#include "notebook/PageSummary.h"

#include "page/HandwritingImage.h"
#include "platform/ShiftJis.h"
#include "strokes/PageFlow.h"

namespace softkey {

namespace {

// The length of the blank at the start of text: an ASCII blank, or the ideographic space.
size_t BlankAt(std::string_view text)
{
    // Space, tab and CR count as blanks but LF does not, so a CR left by a CRLF ending is trimmed
    // with its line while FirstLine and TextStart handle the LF themselves.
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
    // Repeats until BlankAt finds nothing, so ASCII blanks and ideographic spaces are stripped in
    // any mix and order.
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
    // The <= visits the last line, after the final LF, too. For "  \nAB ", the first line trims to
    // empty, start becomes 3, and "AB " gives "AB".
    while (start <= text.size()) {
        // Where no LF follows, find returns npos, and the min turns it into the end of text.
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
    // Leading LFs and blanks are dropped together, so empty lines before the first text never
    // become leading spaces.
    while (!text.empty() && (text[0] == '\n' || BlankAt(text) > 0)) {
        text.remove_prefix(text[0] == '\n' ? 1 : BlankAt(text));
    }
    text = Trim(text);
    // Counts characters by their UTF-8 lead byte. With maxCharacters 2, "あいう" copies 6 of its 9
    // bytes, and the loop ends with i = 6.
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
        // A sequence cut short at the end of text is clamped, so i never passes text.size().
        length = std::min(length, text.size() - i);
        if (text[i] == '\n') {
            start += ' ';
        } else {
            start.append(text.substr(i, length));
        }
        i += length;
        ++characters;
    }
    // Bytes remain only when the limit was reached. Trailing blanks were already trimmed, so an
    // excerpt that takes the whole text gets no "…".
    if (i < text.size()) {
        start += "…";
    }
    return start;
}

PageSummary SummarizePage(const CStrokePage& page)
{
    PageSummary summary;
    // Shift_JIS bytes pile up here and are converted in one piece at each line break and at the
    // end, not item by item.
    std::string shiftJis; // the text since the last line break
    const auto flush = [&] {
        summary.text += ShiftJisToUtf8(shiftJis);
        shiftJis.clear();
    };
    const PageFlow flow = ReadPageFlow(page);
    for (const FlowItem& item : flow) {
        switch (item.kind) {
        case FLOW_TEXT:
            shiftJis += item.text;
            break;
        case FLOW_LINE_BREAK:
            flush();
            summary.text += '\n';
            break;
        case FLOW_PICTURE:
            // Only picture 1, and only where it is not a reuse, gives firstPicture its size;
            // otherwise it stays 0 x 0.
            if (item.picture == 1 && !item.reused) {
                summary.firstPicture = GroupPictureSize(*item.group);
            }
            break;
        case FLOW_RUN_START: // the summary has no font sizes
        case FLOW_RUN_END:
            break;
        }
    }
    // Converts the text after the last line break, which no FLOW_LINE_BREAK flushed.
    flush();
    summary.pictures = CountPictures(flow);
    summary.title = FirstLine(summary.text);
    return summary;
}

} // namespace softkey
