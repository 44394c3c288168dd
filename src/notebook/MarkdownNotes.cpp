// Markdown notes of a notebook.
#include "notebook/MarkdownNotes.h"

#include "notebook/IndexPage.h"
#include "notebook/ManifestNames.h"
#include "notebook/NotebookDates.h"
#include "notebook/NotebookTexts.h"
#include "notebook/SitePaths.h"
#include "page/HandwritingImage.h"
#include "platform/ShiftJis.h"
#include "platform/Texts.h"
#include "strokes/PageFlow.h"

#include <cstdio>

namespace softkey {

namespace {

// Characters that may start, end or take part in markup somewhere in a line; a backslash
// before any ASCII punctuation shows it as itself.
constexpr std::string_view MARKUP_CHARACTERS = "\\`*_{}[]<>()#+-!|~&=$^";

// Only space and tab count as blanks here; a '\r' is handled by the main loop of
// EscapeMarkdownLine instead.
bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t';
}

std::string Reference(char ch)
{
    // Called only with blanks, so any character other than a tab gets the space reference; for
    // example, two leading spaces before "a" give "&#32;&#32;a".
    return ch == '\t' ? "&#9;" : "&#32;";
}

// The lines of a stretch of text between pictures, without the empty lines at its ends
// (the stretch is a paragraph of its own), each escaped, joined by hard breaks.
std::string Paragraph(std::string_view text)
{
    // Splits on '\n' only: text without one gives a single line, and "a\n" gives "a" and an empty
    // last line, which the trimming below drops.
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    // A line holding nothing but spaces, tabs or carriage returns counts as empty.
    const auto empty = [](std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; };
    size_t first = 0;
    size_t last = lines.size();
    // Only the empty lines at the two ends are dropped, while empty lines between text lines stay
    // in the paragraph.
    while (first < last && empty(lines[first])) {
        ++first;
    }
    while (last > first && empty(lines[last - 1])) {
        --last;
    }
    std::string paragraph;
    for (size_t i = first; i < last; ++i) {
        paragraph += EscapeMarkdownLine(lines[i]);
        // Every line but the last ends with a backslash and a newline, Markdown's hard break; for
        // example, "a\nb" becomes "a\\\nb\n", and all-empty text gives "", which the caller skips.
        paragraph += i + 1 < last ? "\\\n" : "\n";
    }
    return paragraph;
}

// Text within one line of the index (its heading, an item's link): line ends and the other
// control characters, which would end the line and so the item, show as blanks.
std::string IndexText(std::string_view text)
{
    std::string line(text);
    for (char& ch : line) {
        // The cast keeps UTF-8 bytes of 0x80 and up untouched; for example, "A\nB" becomes "A B",
        // while a tab stays a tab.
        if (static_cast<unsigned char>(ch) < 0x20 && ch != '\t') {
            ch = ' ';
        }
    }
    return EscapeMarkdownLine(line);
}

std::string PictureAlt(int number)
{
    std::string alt = texts::PICTURE_ALT;
    // Requires texts::PICTURE_ALT to hold "%1", and only its first occurrence is replaced by the
    // number.
    alt.replace(alt.find("%1"), 2, std::to_string(number));
    return alt;
}

} // namespace

std::string EscapeMarkdownLine(std::string_view line)
{
    std::string escaped;
    // A quarter more is a guess for the backslashes and references; a longer result just grows the
    // string.
    escaped.reserve(line.size() + line.size() / 4);
    size_t begin = 0;
    size_t end = line.size();
    // Leading blanks become references one by one, so a reader cannot strip them.
    while (begin < end && IsBlank(line[begin])) {
        escaped += Reference(line[begin++]);
    }
    // Trailing blanks are only found here; the last loop writes them after the text, in their
    // order.
    while (end > begin && IsBlank(line[end - 1])) {
        --end;
    }
    // Stays true while every character since the first non-blank one is a digit, so "12. x"
    // becomes "12\. x"; a '.' at the line's start is not escaped by this rule.
    bool digitsSoFar = true; // "1." or "1)" at a line's start would begin a list
    for (size_t i = begin; i < end; ++i) {
        const char ch = line[i];
        if (MARKUP_CHARACTERS.find(ch) != std::string_view::npos || (digitsSoFar && i > begin && ch == '.')) {
            escaped += '\\';
        }
        // The backslash test comes first, but '\r' is not a markup character, so a dropped
        // carriage return never leaves a stray backslash; it also leaves digitsSoFar unchanged.
        if (ch == '\r') {
            continue;
        }
        escaped += ch;
        // Once a non-digit is seen, this stays false for the rest of the line.
        digitsSoFar = digitsSoFar && ch >= '0' && ch <= '9';
    }
    for (size_t i = end; i < line.size(); ++i) {
        escaped += Reference(line[i]);
    }
    return escaped;
}

std::string YamlString(std::string_view text)
{
    std::string quoted = "\"";
    for (const char ch : text) {
        // Comparing the unsigned byte lets UTF-8 bytes of 0x80 and up pass unescaped.
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            quoted += '\\';
            quoted += ch;
        } else if (ch == '\n') {
            quoted += "\\n";
        } else if (ch == '\t') {
            quoted += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            char code[8];
            // Other control bytes and DEL become a four-character \xNN escape, for example byte
            // 0x01 becomes \x01; the buffer of eight holds it and the terminator.
            std::snprintf(code, sizeof code, "\\x%02X", byte);
            quoted += code;
        } else {
            quoted += ch;
        }
    }
    return quoted + "\"";
}

bool WriteMarkdownNote(const CStrokePage& page, const NoteFacts& facts, const std::string& imageBase,
                       PictureFormat format, IByteSink& out, std::vector<PagePicture>& pictures)
{
    const PageFlow flow = ReadPageFlow(page);
    // Title and source go through YamlString, while the date and the picture count are written as
    // given.
    std::string note = "---\ntitle: " + YamlString(facts.title) + "\ndate: " + facts.date +
                       "\nsource: " + YamlString(facts.source) + "\npictures: " + std::to_string(CountPictures(flow)) +
                       "\n---\n";
    std::string shiftJis; // the typed text since the last picture
    std::string text;     // the same in UTF-8, up to the last line break
    // Typed text gathers as Shift JIS until a line break or picture, then is converted in one call
    // and appended to the UTF-8 text.
    const auto flushLine = [&] {
        text += ShiftJisToUtf8(shiftJis);
        shiftJis.clear();
    };
    // The leading "\n" leaves a blank line, so each stretch between pictures is its own paragraph;
    // a stretch of only blank lines adds nothing.
    const auto flushParagraph = [&] {
        flushLine();
        const std::string paragraph = Paragraph(text);
        if (!paragraph.empty()) {
            note += "\n" + paragraph;
        }
        text.clear();
    };
    // The open paragraph must be flushed first, so that the text typed before a picture comes
    // before its image link.
    const auto picture = [&](int number) {
        flushParagraph();
        const std::string file = PictureFileName(imageBase, number, format);
        note += "\n![" + PictureAlt(number) + "](" + PictureSource(file) + ")\n";
        return file;
    };
    for (const FlowItem& item : flow) {
        switch (item.kind) {
        case FLOW_TEXT:
            shiftJis += item.text;
            break;
        case FLOW_LINE_BREAK:
            flushLine();
            text += '\n';
            break;
        case FLOW_PICTURE: {
            const std::string file = picture(item.picture);
            // A reused picture is linked again but not added to pictures a second time.
            if (!item.reused) {
                pictures.push_back({file, item.stroke});
            }
            break;
        }
        case FLOW_RUN_START: // a note has no font sizes
        case FLOW_RUN_END:
            break;
        }
        // Once the note reaches PIECE_BYTES it is written out and cleared, so a long page is not
        // held whole in memory; a failed write returns false with part of the note already in out.
        if (note.size() >= BufferedSink::PIECE_BYTES) {
            if (!out.Write(note)) {
                return false;
            }
            note.clear();
        }
    }
    // Flushes the text after the last picture or break before the final write.
    flushParagraph();
    return out.Write(note);
}

bool WriteMarkdownIndex(const std::string& title, const std::vector<const ManifestEntry*>& ordered,
                        std::string (*noteFileOf)(const std::string& ink), IByteSink& out)
{
    if (!out.Write("# " + IndexText(title) + "\n")) {
        return false;
    }
    // No DayNumber is -1 (2026-12-17 gives 20261217), so the first entry always opens a day
    // heading; a heading is written again whenever the day changes from one entry to the next.
    int day = -1;
    for (const ManifestEntry* entry : ordered) {
        const LocalTime time = ToLocalTime(entry->mtime);
        std::string lines;
        if (time.DayNumber() != day) {
            day = time.DayNumber();
            lines = "\n## " + JapaneseDay(time) + "\n\n";
        }
        // Only converted entries link to a note, with the path from index.md to the note file; the
        // others show the ink name and the reason for their state.
        if (entry->state == ENTRY_CONVERTED) {
            lines += "- " + ClockTime(time) + " [" + IndexText(EntryTitle(*entry)) + "](" +
                     LinkBetween(MARKDOWN_INDEX_FILE, noteFileOf(entry->ink)) + ")\n";
        } else {
            lines +=
                "- " + ClockTime(time) + " " + IndexText(entry->ink) + " (" + EntryStateReason(entry->state) + ")\n";
        }
        if (!out.Write(lines)) {
            return false;
        }
    }
    // Still -1 means ordered was empty, so the index gets the empty-notebook text instead of
    // items.
    if (day == -1) {
        return out.Write(std::string("\n") + texts::NOTEBOOK_EMPTY + "\n");
    }
    return true;
}

} // namespace softkey
