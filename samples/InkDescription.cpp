// The commands of a stroke description and the strokes they write.
//
// The description is UTF-8, one command a line; a line whose first non-blank
// character is "#" is a comment. Sheet points are written X,Y (x grows up the page,
// y to the right).
//
//   key OUTPUT [tap|up|down]  one stroke on the key that yields OUTPUT in the current
//                             input mode; without a gesture, the first that does
//   type TEXT                 one key stroke for each character of TEXT (the rest of
//                             the line, spaces included), found as for key
//   stroke X,Y X,Y ...        a handwriting trace through these points
//   write GLYPHS X,Y SIZE     handwritten characters from a small built-in set, the
//                             first with its top-left corner at X,Y, SIZE units high
//   corners                   the four taps around the key area that re-fit the key
//                             grid; only as the first strokes of a page, and the
//                             key strokes after them aim at the re-fitted keys
//
// The tool follows the input mode the way the converter does (hiragana at the start
// of every page, switched by <HIRA>, <KANA>, <HAN>), so that a description cannot
// ask for text that its page would not produce. Each stroke is checked once more after
// its conversion to device units, as the reader will see it.
#include "InkDescription.h"

#include "Glyphs.h"
#include "ink/InkPoint.h"
#include "ink/InkRecordParser.h"
#include "ink/InkWriter.h"
#include "ink/Notepad.h"
#include "platform/ShiftJis.h"
#include "strokes/KeyGrid.h"
#include "strokes/KeyText.h"
#include "strokes/Strokes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace softkey {
namespace {

struct SheetPoint {
    int x = 0;
    int y = 0;
};

using Trace = std::vector<SheetPoint>;

[[noreturn]] void Fail(const std::string& message)
{
    throw DescriptionError(message);
}

// Sheet units a key stroke travels, and the spacing of the samples of handwriting
// (a real pen reports points densely; the renderer joins them with lines).
constexpr int SWIPE_LENGTH = 400;
constexpr int TAP_LENGTH = 3;
constexpr int SAMPLE_SPACING = 40;

DeviceSample ToDevice(SheetPoint p)
{
    const std::optional<DeviceSample> sample = DeviceSampleFromSheet({p.x, p.y});
    if (!sample) {
        const Point low = NotepadCorner(false);
        const Point high = NotepadCorner(true);
        Fail("point " + std::to_string(p.x) + "," + std::to_string(p.y) + " lies outside the notepad (x " +
             std::to_string(low.x) + " to " + std::to_string(high.x) + ", y " + std::to_string(low.y) + " to " +
             std::to_string(high.y) + ")");
    }
    return *sample;
}

// The stroke of a trace as the reader decodes it: pen down, the moves, pen up where the
// last move was.
CKbStrokes Decoded(const std::vector<DeviceSample>& samples)
{
    CKbStrokes stroke;
    for (size_t i = 0; i < samples.size(); ++i) {
        stroke.AddPoint(MakeInkPoint(i == 0 ? INK_PEN_DOWN : INK_PEN_MOVE, samples[i].a, samples[i].b));
    }
    const DeviceSample& last = samples.back();
    stroke.AddPoint(MakeInkPoint(INK_PEN_UP, last.a, last.b));
    return stroke;
}

// Glyphs are set this many sizes apart along the line.
constexpr double GLYPH_ADVANCE = 1.5;

std::vector<std::string> SplitWords(std::string_view text)
{
    std::vector<std::string> words;
    std::istringstream in{std::string(text)};
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// "X,Y" in integers.
SheetPoint ParsePoint(const std::string& word)
{
    SheetPoint p;
    char comma = 0;
    std::istringstream in(word);
    if (!(in >> p.x >> comma >> p.y) || comma != ',' || in.peek() != std::char_traits<char>::eof()) {
        Fail("expected a point X,Y, found \"" + word + "\"");
    }
    return p;
}

// The characters of a UTF-8 string, each as its own string.
std::vector<std::string> Characters(std::string_view text)
{
    std::vector<std::string> chars;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        chars.emplace_back(text.substr(i, length));
        i += length;
    }
    return chars;
}

// Extra points along each segment so that a trace is sampled as a pen would be.
Trace Resampled(const Trace& trace)
{
    Trace out{trace.front()};
    for (size_t i = 1; i < trace.size(); ++i) {
        const SheetPoint from = trace[i - 1];
        const SheetPoint to = trace[i];
        const double length = std::hypot(to.x - from.x, to.y - from.y);
        const int steps = std::max(1, static_cast<int>(std::ceil(length / SAMPLE_SPACING)));
        for (int k = 1; k <= steps; ++k) {
            out.push_back({from.x + static_cast<int>(std::lround(double(to.x - from.x) * k / steps)),
                           from.y + static_cast<int>(std::lround(double(to.y - from.y) * k / steps))});
        }
    }
    return out;
}

// Runs a description: keeps the input mode and the stroke count, and writes each
// stroke's samples as the reader will decode them.
class DescriptionWriter {
public:
    explicit DescriptionWriter(CKeyLayout& keyLayout) : layout(keyLayout) { }

    void Run(std::string_view description)
    {
        std::istringstream in{std::string(description)};
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            try {
                Command(line);
            } catch (const DescriptionError& e) {
                throw DescriptionError("line " + std::to_string(number) + ": " + e.what());
            }
        }
        if (cornerTaps && strokes == CORNER_STROKES) {
            Fail("line " + std::to_string(number) +
                 ": the corner taps re-fit the keys only when a stroke follows them");
        }
    }

    const std::string& Bytes() const { return ink.Bytes(); }

private:
    static constexpr int CORNER_STROKES = 4;

    void Command(const std::string& line)
    {
        const std::vector<std::string> words = SplitWords(line);
        if (words.empty() || words[0].front() == '#') {
            return;
        }
        const std::string& name = words[0];
        if (name == "key") {
            if (words.size() < 2 || words.size() > 3) {
                Fail("usage: key OUTPUT [tap|up|down]");
            }
            KeyCommand(words[1], words.size() == 3 ? ParseGesture(words[2]) : GESTURE_NONE);
        } else if (name == "type") {
            const size_t start = line.find("type") + 5;
            if (start >= line.size()) {
                Fail("usage: type TEXT");
            }
            for (const std::string& c : Characters(std::string_view(line).substr(start))) {
                KeyCommand(c, GESTURE_NONE);
            }
        } else if (name == "stroke") {
            if (words.size() < 3) {
                Fail("a stroke needs at least two points");
            }
            Trace trace;
            for (size_t i = 1; i < words.size(); ++i) {
                trace.push_back(ParsePoint(words[i]));
            }
            Handwriting(trace);
        } else if (name == "write") {
            if (words.size() != 4) {
                Fail("usage: write GLYPHS X,Y SIZE");
            }
            Write(words[1], ParsePoint(words[2]), ParseSize(words[3]));
        } else if (name == "corners") {
            if (words.size() != 1) {
                Fail("corners takes nothing more");
            }
            Corners();
        } else {
            Fail("unknown command \"" + name + "\"");
        }
    }

    static Gesture ParseGesture(const std::string& word)
    {
        if (word == "tap") {
            return GESTURE_TAP;
        }
        if (word == "up") {
            return GESTURE_UP;
        }
        if (word == "down") {
            return GESTURE_DOWN;
        }
        Fail("unknown gesture \"" + word + "\" (tap, up or down)");
    }

    static int ParseSize(const std::string& word)
    {
        size_t used = 0;
        int size = 0;
        try {
            size = std::stoi(word, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used != word.size() || size < 50) {
            Fail("expected a glyph size of 50 units or more, found \"" + word + "\"");
        }
        return size;
    }

    void KeyCommand(const std::string& utf8, Gesture wanted)
    {
        const std::optional<std::string> sjis = Utf8ToShiftJis(utf8);
        if (!sjis || sjis->empty()) {
            Fail("\"" + utf8 + "\" has no Shift_JIS form");
        }
        // Taps first, across all keys: a character that one key taps and another
        // swipes is typed the easy way.
        for (const Gesture g : KEY_GESTURES) {
            if (wanted != GESTURE_NONE && g != wanted) {
                continue;
            }
            for (int k = 0; k < layout.keyCount; ++k) {
                if (layout.keys[static_cast<size_t>(k)].Output(typing.inputMode, g) == *sjis) {
                    KeyStroke(k, g);
                    typing.ApplyModeToken(*sjis);
                    return;
                }
            }
        }
        Fail("no key yields \"" + utf8 + "\"" + (wanted == GESTURE_NONE ? "" : " with that gesture") + " in " +
             MODE_NAMES[typing.inputMode] + " mode");
    }

    // A tap is a short touch at the key's centre; a swipe crosses the centre
    // diagonally, starting inside the key.
    void KeyStroke(int index, Gesture gesture)
    {
        const Rect& r = layout.keys[static_cast<size_t>(index)].rect;
        const SheetPoint centre{r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2};
        Trace trace;
        if (gesture == GESTURE_TAP) {
            trace = {centre, {centre.x + TAP_LENGTH, centre.y + TAP_LENGTH}};
        } else {
            const int half = SWIPE_LENGTH / 2;
            const SheetPoint low{centre.x - half, centre.y - half};
            const SheetPoint high{centre.x + half, centre.y + half};
            trace = Resampled(gesture == GESTURE_UP ? Trace{low, high} : Trace{high, low});
        }
        const CKbStrokes seen = Emit(trace);
        if (FindKey(layout, GetKeyPoint(layout, seen)) != index || GetGesture(seen) != gesture) {
            Fail("the stroke for key " + std::to_string(index) +
                 " would be read as another key or gesture "
                 "(the key is too small or overlaps an earlier one)");
        }
    }

    void Handwriting(const Trace& trace)
    {
        const Point start = Emit(Resampled(trace)).GetFirstPoint();
        if (layout.NearKeyArea(start.x, start.y)) {
            Fail("handwriting must start more than " + std::to_string(KEY_AREA_MARGIN) +
                 " units away from the key area, or it is read as a key stroke");
        }
    }

    void Write(const std::string& text, SheetPoint topLeft, int size)
    {
        int slot = 0;
        for (const std::string& c : Characters(text)) {
            const std::vector<std::vector<samples::GridPoint>> glyph = samples::GlyphStrokes(c);
            if (glyph.empty()) {
                Fail("no glyph for \"" + c + "\"; the glyphs are " + samples::GlyphNames());
            }
            const int left = topLeft.y + static_cast<int>(std::lround(slot * GLYPH_ADVANCE * size));
            for (const std::vector<samples::GridPoint>& cells : glyph) {
                Trace trace;
                for (const samples::GridPoint cell : cells) {
                    trace.push_back({topLeft.x - cell.row * size / 10, left + cell.column * size / 10});
                }
                Handwriting(trace);
            }
            ++slot;
        }
    }

    // Taps on the four alignment marks, in their order. The keys are re-fitted here as
    // the converter will re-fit them, so that the strokes that follow aim at the keys it
    // will use.
    void Corners()
    {
        if (strokes != 0) {
            Fail("the corner taps must be the first strokes of the page");
        }
        const std::optional<std::array<Point, 4>> marks = AlignmentMarks(layout.keyArea);
        if (!marks) {
            Fail("the alignment marks of the layout lie beyond the sheet's coordinates");
        }
        CKbStrokes taps[4];
        for (int i = 0; i < 4; ++i) {
            const SheetPoint mark{(*marks)[static_cast<size_t>(i)].x, (*marks)[static_cast<size_t>(i)].y};
            taps[i] = Emit({mark, {mark.x + TAP_LENGTH, mark.y + TAP_LENGTH}});
            const Point down = taps[i].GetFirstPoint();
            if (!layout.NearKeyArea(down.x, down.y) || GetGesture(taps[i]) != GESTURE_TAP) {
                Fail("a corner tap would not be read as a key stroke");
            }
        }
        if (!RegridKeys(layout, taps[0], taps[1], taps[2], taps[3])) {
            Fail("the corner taps would not span the key area");
        }
        cornerTaps = true;
    }

    // Appends one stroke: 0x81, the pen-down sample, the moves, the last announced
    // by 0x80. Returns the stroke as the reader will decode it.
    CKbStrokes Emit(const Trace& trace)
    {
        if (trace.size() < 2) {
            Fail("a stroke needs at least two points");
        }
        std::vector<DeviceSample> samples;
        for (const SheetPoint p : trace) {
            samples.push_back(ToDevice(p));
        }
        ink.StrokeDevice(samples);
        ++strokes;
        return Decoded(samples);
    }

    static constexpr const char* MODE_NAMES[3] = {"hiragana", "katakana", "half-width"};

    CKeyLayout& layout; // re-fitted by the corner taps
    InkWriter ink;
    TypingState typing;
    int strokes = 0;
    bool cornerTaps = false;
};

} // namespace

std::string WriteInkFromDescription(CKeyLayout& layout, std::string_view description)
{
    DescriptionWriter writer(layout);
    writer.Run(description);
    return writer.Bytes();
}

} // namespace softkey
