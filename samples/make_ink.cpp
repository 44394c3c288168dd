// softkey-make-ink: writes a notepad ink file from a text description of pen strokes.
//
// Usage: softkey-make-ink LAYOUT.skb DESCRIPTION.txt OUT.ink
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
#include "ink/InkPoint.h"
#include "ink/InkRecordParser.h"
#include "ink/InkWriter.h"
#include "keyboard/KeyLayout.h"
#include "platform/Files.h"
#include "platform/ShiftJis.h"
#include "strokes/Strokes.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace softkey {
namespace {

struct SheetPoint {
    int x = 0;
    int y = 0;
};

using Trace = std::vector<SheetPoint>;

struct DescriptionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& message)
{
    throw DescriptionError(message);
}

// Sheet units a key stroke travels, and the spacing of the samples of handwriting
// (a real pen reports points densely; the renderer joins them with lines).
constexpr int SWIPE_LENGTH = 400;
constexpr int TAP_LENGTH = 3;
constexpr int SAMPLE_SPACING = 40;
// The corner taps sit this far outside the key area's corners, inside the rim in
// which a stroke still counts as a key stroke.
constexpr int CORNER_MARGIN = 100;
// Thresholds of the converter's gesture reading.
constexpr int TAP_EXTENT = 150;
constexpr int NEAR_KEY_AREA = 200;

DeviceSample ToDevice(SheetPoint p)
{
    const std::optional<DeviceSample> sample = DeviceSampleFromSheet({p.x, p.y});
    if (!sample) {
        Fail("point " + std::to_string(p.x) + "," + std::to_string(p.y) +
             " lies outside the notepad (x -5139 to 15155, y 708 to 21164)");
    }
    return *sample;
}

// The points of a trace as the reader decodes them: pen down, the moves, pen up.
std::vector<InkPoint> Decoded(const std::vector<DeviceSample>& samples)
{
    std::vector<InkPoint> points;
    for (size_t i = 0; i < samples.size(); ++i) {
        points.push_back(MakeInkPoint(i == 0 ? INK_PEN_DOWN : INK_PEN_MOVE, samples[i].a, samples[i].b));
    }
    return points;
}

struct Box {
    int minX, minY, maxX, maxY;
    int Width() const { return maxX - minX; }
    int Height() const { return maxY - minY; }
    SheetPoint Centre() const { return {(minX + maxX) / 2, (minY + maxY) / 2}; }
};

Box BoxOf(const std::vector<InkPoint>& points)
{
    Box box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const InkPoint& p : points) {
        box.minX = std::min<int>(box.minX, p.x);
        box.minY = std::min<int>(box.minY, p.y);
        box.maxX = std::max<int>(box.maxX, p.x);
        box.maxY = std::max<int>(box.maxY, p.y);
    }
    return box;
}

// The gesture the converter reads from a key stroke.
Gesture GestureOf(const std::vector<InkPoint>& points)
{
    const Box box = BoxOf(points);
    if (box.Width() <= TAP_EXTENT && box.Height() <= TAP_EXTENT) {
        return GESTURE_TAP;
    }
    const int dx = points.back().x - points.front().x;
    const int dy = points.back().y - points.front().y;
    if (dx > 0 && dy > 0) {
        return GESTURE_UP;
    }
    if (dx < 0 && dy < 0) {
        return GESTURE_DOWN;
    }
    return GESTURE_TAP;
}

// Handwritten characters on a 10 x 10 grid: "row,column" points (row 0 at the top),
// strokes separated by "|", in the usual stroke order.
const std::map<std::string, std::string, std::less<>> GLYPHS = {
    {"一", "5,1 5,9"},
    {"二", "3,2 3,8 | 7,1 7,9"},
    {"三", "2,2 2,8 | 5,3 5,7 | 8,1 8,9"},
    {"十", "4,1 4,9 | 0,5 10,5"},
    {"口", "2,2 9,2 | 2,2 2,8 9,8 | 9,2 9,8"},
    {"日", "0,2 10,2 | 0,2 0,8 10,8 | 5,2 5,8 | 10,2 10,8"},
    {"月", "0,3 7,3 10,1 | 0,3 0,8 10,8 9,7 | 3,3 3,8 | 6,3 6,8"},
    {"火", "3,2 5,3 | 3,8 5,7 | 0,5 6,5 10,1 | 6,5 10,9"},
    {"水", "0,5 10,5 9,4 | 3,1 3,4 8,1 | 3,8 5,6 | 5,6 10,9"},
    {"木", "3,1 3,9 | 0,5 10,5 | 3,5 8,1 | 3,5 8,9"},
    {"金", "0,5 4,1 | 0,5 4,9 | 4,3 4,7 | 6,2 6,8 | 4,5 10,5 | 7,3 8,4 | 7,7 8,6 | 10,1 10,9"},
    {"土", "4,2 4,8 | 1,5 10,5 | 10,1 10,9"},
    {"山", "0,5 9,5 | 3,1 9,1 9,9 | 3,9 9,9"},
    {"川", "0,2 6,2 10,1 | 1,5 8,5 | 0,8 10,8"},
    {"小", "0,5 10,5 9,4 | 4,2 7,1 | 4,8 7,9"},
    {"田", "1,1 10,1 | 1,1 1,9 10,9 | 1,5 10,5 | 5,1 5,9 | 10,1 10,9"},
    {"中", "2,1 7,1 | 2,1 2,9 7,9 | 7,1 7,9 | 0,5 10,5"},
    {"人", "0,5 5,4 10,1 | 4,5 10,9"},
    {"大", "3,1 3,9 | 0,5 5,4 10,1 | 4,5 10,9"},
    {"上", "0,5 10,5 | 4,5 4,8 | 10,1 10,9"},
    {"下", "0,1 0,9 | 0,5 10,5 | 4,5 6,8"},
    {"本", "3,1 3,9 | 0,5 10,5 | 3,5 8,1 | 3,5 8,9 | 7,3 7,7"},
    {"の", "2,5 5,5 8,3 9,2 8,1 5,0 2,1 0,4 1,8 4,10 8,9 10,7"},
};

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

std::vector<Trace> ParseGlyph(const std::string& strokes)
{
    std::vector<Trace> traces(1);
    for (const std::string& word : SplitWords(strokes)) {
        if (word == "|") {
            traces.emplace_back();
        } else {
            const SheetPoint cell = ParsePoint(word);
            traces.back().push_back({cell.x, cell.y}); // row, column
        }
    }
    return traces;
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

class InkWriter {
public:
    explicit InkWriter(CKeyLayout& keyLayout) : layout(keyLayout)
    {
        bytes.assign(INK_MAGIC, INK_MAGIC_SIZE);
        bytes.resize(INK_HEADER_SIZE, '\0');
    }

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
            Fail("line " + std::to_string(number) + ": the corner taps re-fit the keys only when a stroke follows them");
        }
    }

    const std::string& Bytes() const { return bytes; }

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
        for (int g = GESTURE_TAP; g <= GESTURE_DOWN; ++g) {
            if (wanted != GESTURE_NONE && g != wanted) {
                continue;
            }
            for (int k = 0; k < layout.keyCount; ++k) {
                if (layout.keys[static_cast<size_t>(k)].outputs[static_cast<size_t>(OutputIndex(mode, g))] == *sjis) {
                    KeyStroke(k, static_cast<Gesture>(g));
                    FollowMode(*sjis);
                    return;
                }
            }
        }
        Fail("no key yields \"" + utf8 + "\"" + (wanted == GESTURE_NONE ? "" : " with that gesture") + " in " +
             MODE_NAMES[mode] + " mode");
    }

    void FollowMode(const std::string& output)
    {
        if (output == "<HIRA>") {
            mode = MODE_HIRAGANA;
        } else if (output == "<KANA>") {
            mode = MODE_KATAKANA;
        } else if (output == "<HAN>") {
            mode = MODE_HANKAKU;
        }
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
        const std::vector<InkPoint> seen = Emit(trace);
        const InkPoint down = seen.front();
        int hit = -1;
        for (int k = 0; k < layout.keyCount && hit < 0; ++k) {
            if (layout.keys[static_cast<size_t>(k)].rect.Contains(down.x, down.y)) {
                hit = k;
            }
        }
        if (hit != index || GestureOf(seen) != gesture) {
            Fail("the stroke for key " + std::to_string(index) + " would be read as another key or gesture "
                 "(the key is too small or overlaps an earlier one)");
        }
    }

    void Handwriting(const Trace& trace)
    {
        const std::vector<InkPoint> seen = Emit(Resampled(trace));
        if (layout.NearKeyArea(seen.front().x, seen.front().y)) {
            Fail("handwriting must start more than " + std::to_string(NEAR_KEY_AREA) +
                 " units away from the key area, or it is read as a key stroke");
        }
    }

    void Write(const std::string& text, SheetPoint topLeft, int size)
    {
        int slot = 0;
        for (const std::string& c : Characters(text)) {
            const auto glyph = GLYPHS.find(c);
            if (glyph == GLYPHS.end()) {
                std::string known;
                for (const auto& [name, strokesText] : GLYPHS) {
                    known += name;
                }
                Fail("no glyph for \"" + c + "\"; the glyphs are " + known);
            }
            const int left = topLeft.y + static_cast<int>(std::lround(slot * GLYPH_ADVANCE * size));
            for (const Trace& cells : ParseGlyph(glyph->second)) {
                Trace trace;
                for (const SheetPoint cell : cells) {
                    trace.push_back({topLeft.x - cell.x * size / 10, left + cell.y * size / 10});
                }
                Handwriting(trace);
            }
            ++slot;
        }
    }

    // Corner taps clockwise from the top left of the page (the largest x, the
    // smallest y), so that the first and third, and the second and fourth, are
    // opposite corners. The keys are re-fitted here as the converter will re-fit
    // them, so that the strokes that follow aim at the keys it will use.
    void Corners()
    {
        if (strokes != 0) {
            Fail("the corner taps must be the first strokes of the page");
        }
        const Rect area = layout.keyArea;
        const int low = area.left - CORNER_MARGIN;
        const int high = area.right + CORNER_MARGIN;
        const int leftEdge = area.top - CORNER_MARGIN;
        const int rightEdge = area.bottom + CORNER_MARGIN;
        const SheetPoint corners[4] = {{high, leftEdge}, {high, rightEdge}, {low, rightEdge}, {low, leftEdge}};
        CKbStrokes taps[4];
        for (int i = 0; i < 4; ++i) {
            const std::vector<InkPoint> seen = Emit({corners[i], {corners[i].x + TAP_LENGTH, corners[i].y + TAP_LENGTH}});
            if (!layout.NearKeyArea(seen.front().x, seen.front().y) || GestureOf(seen) != GESTURE_TAP) {
                Fail("a corner tap would not be read as a key stroke");
            }
            for (const InkPoint& p : seen) {
                taps[i].AddPoint(p);
            }
            taps[i].AddPoint(InkPoint{INK_PEN_UP, seen.back().x, seen.back().y});
        }
        if (!layout.RegridKeys(taps[0], taps[1], taps[2], taps[3])) {
            Fail("the corner taps would not span the key area");
        }
        cornerTaps = true;
    }

    // Appends one stroke: 0x81, the pen-down sample, the moves, the last announced
    // by 0x80. Returns the points as the reader will decode them.
    std::vector<InkPoint> Emit(const Trace& trace)
    {
        if (trace.size() < 2) {
            Fail("a stroke needs at least two points");
        }
        std::vector<DeviceSample> samples;
        for (const SheetPoint p : trace) {
            samples.push_back(ToDevice(p));
        }
        AppendInkStroke(bytes, samples);
        ++strokes;
        return Decoded(samples);
    }

    static constexpr const char* MODE_NAMES[3] = {"hiragana", "katakana", "half-width"};

    CKeyLayout& layout; // re-fitted by the corner taps
    std::string bytes;
    int mode = MODE_HIRAGANA;
    int strokes = 0;
    bool cornerTaps = false;
};

int Main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: softkey-make-ink LAYOUT.skb DESCRIPTION.txt OUT.ink\n";
        return 2;
    }
    std::string layoutText;
    std::string description;
    if (!ReadWholeFile(argv[1], layoutText)) {
        std::cerr << "softkey-make-ink: cannot read " << argv[1] << "\n";
        return 1;
    }
    if (!ReadWholeFile(argv[2], description)) {
        std::cerr << "softkey-make-ink: cannot read " << argv[2] << "\n";
        return 1;
    }
    auto layout = std::make_unique<CKeyLayout>();
    layout->LoadFromText(layoutText, true);
    if (layout->keyCount == 0) {
        std::cerr << "softkey-make-ink: " << argv[1] << " holds no keys\n";
        return 1;
    }

    InkWriter writer(*layout);
    try {
        writer.Run(description);
    } catch (const DescriptionError& e) {
        std::cerr << argv[2] << ": " << e.what() << "\n";
        return 1;
    }

    FilePtr out = OpenFile(argv[3], "wb");
    const std::string& bytes = writer.Bytes();
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out.get()) != bytes.size() ||
        std::fclose(out.release()) != 0) {
        std::cerr << "softkey-make-ink: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}

} // namespace
} // namespace softkey

int main(int argc, char** argv)
{
    return softkey::Main(argc, argv);
}
