// fuzz_make_seeds: writes the seed corpora of the fuzz targets into fuzz/corpus/.
//
// Usage: fuzz_make_seeds REPO_DIR
//
// Copies the sample ink files and the shipped key files, and writes hand-made inputs
// for the corners the samples never reach: cut records, skip records, wrapped
// coordinates, the rim of the key area, odd numbers and quoting in the key files.
// Only the files named here are rewritten; any other file in corpus/ stays.
#include "FuzzLayout.h"
#include "ink/InkRecordParser.h"
#include "ink/InkWriter.h"
#include "ink/Notepad.h"
#include "keyboard/KeyLayout.h"
#include "picture/HandwritingPicture.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace softkey {
namespace {

namespace fs = std::filesystem;

void WriteSeed(const fs::path& folder, const std::string& name, std::string_view bytes)
{
    fs::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + (folder / name).string());
    }
}

std::string ReadRepoFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void CopySeed(const fs::path& from, const fs::path& folder)
{
    fs::create_directories(folder);
    fs::copy_file(from, folder / from.filename(), fs::copy_options::overwrite_existing);
}

std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (const int v : values) {
        s += static_cast<char>(v);
    }
    return s;
}

// A header with its magic. Bytes 6, 7 and 8 of the header, which the reader passes over, choose the key point rule,
// no font tags, and the page style (bit 0: modern) and picture format (the rest: 0 JPEG,
// 1 PNG, 2 SVG) for the conversion target.
std::string Header(int rule = 0, int noFont = 0, int pageOptions = 0)
{
    std::string h = InkHeader();
    h[6] = static_cast<char>(rule);
    h[7] = static_cast<char>(noFont);
    h[8] = static_cast<char>(pageOptions);
    return h;
}

// The device value in 0..32767 whose conversion gives the sheet coordinate, as the 16-bit
// value the reader stores (coordinates beyond 32767 arrive wrapped).
int DeviceValue(int sheet, bool forX)
{
    int best = 0;
    int bestDistance = 1 << 30;
    for (int v = 0; v <= 32767; ++v) {
        const InkPoint p = forX ? MakeInkPoint(INK_PEN_MOVE, 0, v) : MakeInkPoint(INK_PEN_MOVE, v, 0);
        const int got = forX ? p.x : p.y;
        const int distance = got > sheet ? got - sheet : sheet - got;
        if (distance < bestDistance) {
            best = v;
            bestDistance = distance;
        }
    }
    return best;
}

struct SheetPoint {
    int x;
    int y;
};

// Four bytes of seven bits and a high byte, so the first byte is never 0x80.
std::string Sample(SheetPoint p)
{
    const int a = DeviceValue(p.y, false);
    const int b = DeviceValue(p.x, true);
    return Bytes({a % 128, a / 128, b % 128, b / 128});
}

// One stroke, finished as the writer of the samples finishes it unless told otherwise;
// a tap is a stroke of two equal points.
std::string Stroke(std::initializer_list<SheetPoint> points, bool finished = true)
{
    if (finished) {
        std::vector<DeviceSample> samples;
        for (const SheetPoint p : points) {
            samples.push_back({DeviceValue(p.y, false), DeviceValue(p.x, true)});
        }
        std::string s;
        AppendInkStroke(s, samples);
        return s;
    }
    std::string s = Bytes({0x81});
    for (const SheetPoint p : points) {
        s += Sample(p);
    }
    return s;
}

std::string Tap(SheetPoint p)
{
    return Stroke({p, p});
}

std::string SwipeUp(SheetPoint centre)
{
    return Stroke({{centre.x - 200, centre.y - 200}, {centre.x, centre.y}, {centre.x + 200, centre.y + 200}});
}

std::string SwipeDown(SheetPoint centre)
{
    return Stroke({{centre.x + 200, centre.y + 200}, {centre.x, centre.y}, {centre.x - 200, centre.y - 200}});
}

// Key centres of the conversion target's layout: bands of x from the top, columns of y.
SheetPoint Key(int band, int column)
{
    return {100 - 2000 * band, 3437 + 4875 * column};
}

void WriteInkSeeds(const fs::path& folder)
{
    const std::string h = Header();
    WriteSeed(folder, "empty.ink", "");
    WriteSeed(folder, "magic-short.ink", std::string(INK_MAGIC, INK_MAGIC_SIZE - 1));
    WriteSeed(folder, "magic-only.ink", std::string(INK_MAGIC, INK_MAGIC_SIZE));
    WriteSeed(folder, "header-short.ink", h.substr(0, INK_HEADER_SIZE - 1));
    WriteSeed(folder, "header-only.ink", h);
    WriteSeed(folder, "pen-down-cut.ink", h + Bytes({0x81, 0x10, 0x20, 0x30}));
    WriteSeed(folder, "move-cut.ink", h + Bytes({0x81, 1, 2, 3, 4, 5, 6, 7, 8, 0x80, 9, 10}));
    // 0x88 and 0x90 each swallow the next byte, a 0x81 included; one ends the file.
    WriteSeed(folder, "skip-records.ink",
              h + Bytes({0x88, 0x81, 0x90, 0x81, 0x00, 0x7F, 0x81, 1, 2, 3, 4, 0x80, 5, 6, 7, 8, 0x90}));
    // 0x80 as coordinate data: the whole pen-down sample, and the byte after a marker.
    WriteSeed(
        folder, "marker-as-data.ink",
        h + Bytes({0x81, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x81, 0x88, 0x90, 0x81, 0x80, 0x80, 0x80, 0x80, 0x80}));
    // Bytes above 0x7F push the coordinates past 16 bits.
    WriteSeed(folder, "high-bytes.ink",
              h + Bytes({0x81, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x7F, 0x7F, 0x7F, 0x80, 0xFF, 0xFF, 0xFF, 0xFF}));
    WriteSeed(folder, "no-pen-up.ink", h + Bytes({0x81, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4}));
}

// Backspace and reuse with nothing before them, the mode keys, reuse of an earlier
// picture, text that must be escaped, a line break, and a mode key removed by a
// backspace, after which the backspace pass and the output pass read the next key in
// different modes.
std::string ModesPage()
{
    const SheetPoint modes = Key(1, 3);
    return Tap(Key(0, 2)) + Tap(Key(1, 0)) + Stroke({{12000, 2000}, {12100, 2100}}) + Tap(Key(0, 0)) +
           Stroke({{5000, 2000}, {9000, 8000}, {5000, 8000}}) + SwipeUp(modes) + SwipeDown(Key(2, 1)) +
           Stroke({{7000, 5000}, {7100, 5100}}) + SwipeDown(modes) + Tap(Key(2, 0)) + SwipeDown(Key(2, 2)) +
           Tap(Key(1, 1)) + SwipeUp(Key(1, 1)) + SwipeDown(Key(1, 1)) + Tap(Key(0, 3)) + Tap(modes) + Tap(Key(0, 1)) +
           SwipeUp(Key(0, 1)) + Tap(Key(0, 2)) + Tap(Key(1, 2)) + SwipeDown(modes) + Tap(Key(0, 2)) +
           SwipeDown(Key(2, 1)) + Stroke({{7000, 5000}, {7100, 5100}});
}

// A group that joins a second line just below and far left of the first, then one that
// spans the whole 16-bit sheet (a picture of many bands).
std::string WidePage()
{
    return Stroke({{6000, 4000}, {6000, 12000}}) + Stroke({{5800, 2000}, {5800, 6000}}) + SwipeUp(Key(0, 0)) +
           Stroke({{32000, 32000}, {-32000, -32000}, {32000, -32000}}) + Tap(Key(0, 1));
}

// Pages for the conversion target's layout.
void WriteConvertSeeds(const fs::path& folder)
{
    // The rim: up to 200 around the key area (x -4900 to 1100, y 1000 to 20500) still
    // counts as keys, one device step further is handwriting (x 1300 is not reachable);
    // a tap one unit inside a key's corner, and one on the area's far corner.
    WriteSeed(folder, "page-rim.ink",
              Header() + Tap({-5100, 800}) + Tap({1299, 20699}) + Stroke({{1301, 10000}, {3000, 12000}, {2500, 9000}}) +
                  Tap(Key(0, 0)) + Stroke({{-5101, 5000}, {-5139, 6000}}) + Tap({-899, 5876}) + Tap({1100, 20500}));

    WriteSeed(folder, "page-modes.ink", Header() + ModesPage());
    // The same as a modern page with SVG pictures.
    WriteSeed(folder, "page-modes-modern-svg.ink", Header(0, 0, 1 + 2 * 2) + ModesPage());
    // Key point rule 1, no font tags; then the same with PNG pictures on a classic page.
    WriteSeed(folder, "page-wide.ink", Header(1, 1) + WidePage());
    WriteSeed(folder, "page-wide-png.ink", Header(1, 1, 2 * 1) + WidePage());

    // Key point rule 2, and the page ends inside a key stroke.
    WriteSeed(folder, "page-unfinished.ink",
              Header(2) + Stroke({{3000, 3000}, {3200, 3300}}) + SwipeDown(Key(0, 1)) + SwipeUp(Key(2, 0)) +
                  Stroke({{Key(0, 0).x, Key(0, 0).y}, {Key(0, 0).x + 300, Key(0, 0).y + 300}}, false));

    WriteSeed(folder, "empty.ink", "");
    WriteSeed(folder, "header-only.ink", Header());
}

void WriteLayoutSeeds(const fs::path& folder)
{
    WriteSeed(folder, "empty.skb", "");
    WriteSeed(folder, "comments-only.skb", "# one\n#\n#\r\n");
    WriteSeed(folder, "header-only.skb", "\"0\",\"0\",\"6\",\"15\",\"0\",\"12\",\"10\"\r\n");
    // Blanks and signs, numbers past 32 bits, a divisor out of range, a right-to-left key.
    WriteSeed(folder, "odd-numbers.skb",
              "\" +5\",\"-7\",\"2147483648\",\"-99999999999\",\"3\",\"4\",\"21\"\n"
              "\"100\",\"900\",\"-100\",\"-900\",\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\",\"h\",\"i\"\n"
              "\" 1\",\"+2\",\"3\"\n"
              "\"-2147483648\",\"2147483647\",\"0\",\"0\",\"<NOKEY>\"\n");
    // Offsets that wrap the key rectangles.
    WriteSeed(
        folder, "offsets-wrap.skb",
        "\"2147483000\",\"-2147483000\",\"1\",\"2\",\"1\",\"4\",\"1\"\r\n"
        "\"1000\",\"-1000\",\"2000\",\"0\",\"x\",\"<BS>\",\"<BR>\",\"<REUSE>\",\"<KANA>\",\"<HAN>\",\"<HIRA>\",\"y\",\"z\"\r\n"
        "\"-10\",\"-10\",\"10\",\"10\",\"<NOKEY>\",\"<NOKEY>\",\"<NOKEY>\",\"<NOKEY>\",\"<NOKEY>\",\"<NOKEY>\","
        "\"<NOKEY>\",\"<NOKEY>\",\"<NOKEY>\"\r\n");
    // Quoting: a doubled quote, a quote inside a field, empty and unquoted fields, a
    // comma inside quotes, a CR inside a field, ten fields, and too few.
    WriteSeed(folder, "quoting.skb",
              "\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"20\"\r\n"
              "\"0\",\"0\",\"10\",\"10\",\"\"\"\",\"a\"\"b\",\"\",x,y,\"c,d\",\"e\rf\",\"g\",\"h\",\"i\"\r\n"
              "\"10\",\"10\",\"20\",\"20\",\"1\",\"2\"\r\n"
              "\"20\",\"20\",\"30\",\"30\",unquoted,text\r\n"
              "\"30\",\"30\",\"40\",\"40\",\"\"\r\n");
    // Comments between keys are passed over; the first line without a number ends the keys.
    WriteSeed(folder, "stop-early.skb",
              "# head\n\"0\",\"0\",\"1\",\"1\",\"0\",\"0\",\"5\"\n\"0\",\"0\",\"1\",\"1\",\"k\"\n# between\n"
              "\"1\",\"1\",\"2\",\"2\",\"l\"\n\n\"2\",\"2\",\"3\",\"3\",\"never\"\n\"3\",\"3\",\"4\",\"4\",\"m\"");
    // A key whose outputs overrun the reader's 4096-byte line buffer.
    std::string longLine = "\"0\",\"0\",\"0\",\"0\",\"1\",\"0\",\"10\"\n\"0\",\"0\",\"5\",\"5\",\"";
    longLine += std::string(2100, 'A') + "\",\"" + std::string(2100, 'B') + "\",\"C\"\n";
    WriteSeed(folder, "long-line.skb", longLine);
    // More key lines than there are key slots.
    std::string many = "\"0\",\"0\",\"15\",\"14\",\"2\",\"0\",\"1\"\n";
    for (int k = 0; k < MAX_KEYS + 1; ++k) {
        many += "\"" + std::to_string(k) + "\"\n";
    }
    WriteSeed(folder, "many-keys.skb", many);
}

void WritePageOptionSeeds(const fs::path& folder)
{
    WriteSeed(folder, "empty.conf", "");
    WriteSeed(folder, "modern-svg.conf", "page-style=modern\npictures=svg\n");
    // CR LF lines, the last of two settings winning, PNG.
    WriteSeed(folder, "crlf-twice.conf", "pictures=svg\r\npage-style=modern\r\npictures=png\r\npage-style=classic\r\n");
    // Unknown names and values, blanks around the sign, a second sign, a CR with no line
    // feed after it at the end.
    WriteSeed(folder, "unknown.conf",
              "colour=blue\npage-style=fancy\npictures = svg\npictures=svg=1\n=modern\npage-style=modern\r");
}

// Overlay inputs: a layout, the separator, an ink file.
void WriteOverlaySeeds(const fs::path& repo, const fs::path& folder)
{
    const std::string shipped = ReadRepoFile(repo / "data" / "softKB.skb");
    const std::string separator(fuzz::OVERLAY_SEPARATOR);
    for (const char* sample : {"typing.ink", "handwriting.ink", "reuse.ink", "corners.ink"}) {
        WriteSeed(folder, fs::path(sample).stem().string() + ".overlay",
                  shipped + separator + ReadRepoFile(repo / "samples" / sample));
    }
    const std::string layout(fuzz::LAYOUT_TEXT);
    WriteSeed(folder, "page-modes.overlay", layout + separator + Header() + ModesPage());
    // Strokes over the whole 16-bit sheet: a coarser scale.
    WriteSeed(folder, "page-wide.overlay", layout + separator + Header(1) + WidePage());
    // Offsets that carry the keys billions of units away, and keys with no rectangle.
    WriteSeed(
        folder, "far-keys.overlay",
        "\"2000000000\",\"-2000000000\",\"1\",\"2\",\"1\",\"4\",\"1\"\r\n"
        "\"1000\",\"-1000\",\"2000\",\"0\",\"x\",\"<BS>\",\"<BR>\",\"<REUSE>\",\"<KANA>\",\"<HAN>\",\"<HIRA>\",\"y\",\"z\"\r\n"
        "\"5\",\"5\",\"5\",\"5\",\"a\"\r\n" +
            separator + Header() + Tap({1500, -500}) + Stroke({{3000, 3000}, {3200, 3300}}));
    WriteSeed(folder, "no-layout.overlay", separator + Header() + ModesPage());
    // Tokens whose words are Shift_JIS, one a lone lead byte, as key labels and as what a
    // tap typed: the drawings once got them as bytes that are not UTF-8.
    WriteSeed(folder, "token-words.overlay",
              "\"0\",\"0\",\"0\",\"0\",\"0\",\"12\",\"10\"\r\n"
              "\"-900\",\"1000\",\"1100\",\"5875\",\"<\x82\xa0>\",\"<\x82>\",\"b\"\r\n" +
                  separator + Header() + Tap(Key(0, 0)) + SwipeUp(Key(0, 0)));
    // A key that stretches the frame to 28180 units from the notepad's lowest x, the
    // extent at which the overlay was once one row taller than its cap.
    const int low = NotepadCorner(false).x;
    WriteSeed(folder, "tall-key.overlay",
              "\"0\",\"0\",\"0\",\"0\",\"0\",\"12\",\"10\"\r\n\"" + std::to_string(low) + "\",\"1000\",\"" +
                  std::to_string(low + 28180) + "\",\"2000\",\"a\"\r\n" + separator + Header());
}

// Sheet inputs: a layout, after a line of options where the seed needs one.
void WriteSheetSeeds(const fs::path& repo, const fs::path& folder)
{
    const std::string shipped = ReadRepoFile(repo / "data" / "softKB.skb");
    const std::string layout(fuzz::LAYOUT_TEXT);
    WriteSeed(folder, "softKB.skb", shipped);
    // Letter paper, half the scale, and sinks that fill up part of the way.
    WriteSeed(folder, "letter-half.skb", "# sheet letter unit-mm=0.005 fail=3000\n" + shipped);
    // Twice the scale: too wide for either way of the paper.
    WriteSeed(folder, "too-large.skb", "# sheet unit-mm=0.02\n" + shipped);
    // Small keys leave their side outputs out; a title of its own, as the window reads keys.
    WriteSeed(folder, "small-keys.skb", "# sheet no-offsets unit-mm=0.0015 fail=200000 title=キー.skb\n" + layout);
    // A key reaching the end of the 32-bit range: the alignment marks beyond it once
    // overflowed.
    WriteSeed(folder, "int-edges.skb",
              "\"0\",\"0\",\"0\",\"0\",\"0\",\"12\",\"10\"\r\n\"0\",\"-2147483648\",\"2147483647\",\"10\",\"a\"\r\n");
    // A title that is not UTF-8, as a layout's file name can be: pango once warned.
    WriteSeed(folder, "title-not-utf8.skb", "# sheet title=\xff\xfe\x82\xa0.skb\n" + shipped);
    WriteSeed(folder, "no-keys.skb", "\"0\",\"0\",\"0\",\"0\",\"0\",\"12\",\"10\"\r\n");
    // Tokens whose words are Shift_JIS, in every place a key prints an output.
    WriteSeed(folder, "token-words.skb",
              "\"0\",\"0\",\"0\",\"0\",\"0\",\"12\",\"10\"\r\n"
              "\"-900\",\"1000\",\"1100\",\"5875\",\"<\x82\xa0>\",\"<\x82>\",\"<\x83\x41>\",\"<\x82\xa9>\",\"b\",\"c\","
              "\"<\x82\xaa>\",\"d\",\"e\"\r\n");
}

// Little-endian 16 bits.
std::string Int16(int value)
{
    return Bytes({value & 0xFF, (value >> 8) & 0xFF});
}

struct PicturePoint {
    int kind;
    int x;
    int y;
};

// A picture input as fuzz_picture.cpp reads it: format (bit 2: the points' own box),
// divisor, rows a band, where the filling sink fails, the frame, then the points.
std::string PictureInput(int format, int divisor, int bandRows, int failAt, Rect frame,
                         std::initializer_list<PicturePoint> points)
{
    std::string s = Bytes({format, divisor & 0xFF, bandRows}) + Int16(failAt) + Int16(frame.left) + Int16(frame.top) +
                    Int16(frame.right) + Int16(frame.bottom);
    for (const PicturePoint& p : points) {
        s += Bytes({p.kind}) + Int16(p.x) + Int16(p.y);
    }
    return s;
}

void WritePictureSeeds(const fs::path& folder)
{
    constexpr int OWN_BOX = 4;
    const auto stroke = {PicturePoint{INK_PEN_DOWN, 1000, 1000}, PicturePoint{INK_PEN_MOVE, 1400, 1300},
                         PicturePoint{INK_PEN_MOVE, 900, 2200},  PicturePoint{INK_PEN_UP, 900, 2200},
                         PicturePoint{INK_PEN_DOWN, 1200, 1100}, PicturePoint{0, -5, 7},
                         PicturePoint{INK_PEN_MOVE, 1200, 1100}, PicturePoint{INK_PEN_UP, 1200, 1100}};
    WriteSeed(folder, "png-own-box.pic", PictureInput(PICTURE_PNG | OWN_BOX, 10, 7, 300, {}, stroke));
    WriteSeed(folder, "jpeg-own-box.pic", PictureInput(PICTURE_JPEG | OWN_BOX, 10, 16, 700, {}, stroke));
    WriteSeed(folder, "svg-own-box.pic", PictureInput(PICTURE_SVG | OWN_BOX, 10, 0, 250, {}, stroke));
    // A frame that cuts the strokes, a divisor below 1 (counts as 1), one band a row.
    WriteSeed(folder, "png-cut-frame.pic", PictureInput(PICTURE_PNG, -3, 1, 60000, {1100, 1200, 1300, 1900}, stroke));
    WriteSeed(folder, "svg-cut-frame.pic", PictureInput(PICTURE_SVG, 0, 0, 123, {1100, 1200, 1300, 1900}, stroke));
    // A frame turned inside out: refused.
    WriteSeed(folder, "inside-out.pic", PictureInput(PICTURE_PNG, 1, 0, 0, {500, 500, 100, 100}, stroke));
    // A lone dot, the ends of the 16-bit range at a large divisor.
    WriteSeed(folder, "dot.pic", PictureInput(PICTURE_JPEG | OWN_BOX, 1, 3, 5, {}, {{INK_PEN_DOWN, 7, 7}}));
    WriteSeed(
        folder, "far-ends.pic",
        PictureInput(PICTURE_PNG, 40, 33, 999, {-32768, -32768, 32767, 32767},
                     {{INK_PEN_DOWN, -32768, -32768}, {INK_PEN_MOVE, 32767, 32767}, {INK_PEN_MOVE, -32768, 32767}}));
}

void WriteFlagSeeds(const fs::path& folder)
{
    WriteSeed(folder, "empty.skb", "");
    WriteSeed(folder, "locked.skb", "1,1,1,1,1,1,1,1,1\r\n0,1,0,1,0,1,0,1,0\r\n1,1,1,1,1,1,1,1,1\r\n");
    // Short lines, missing characters, a trailing comma, no line end at the end.
    WriteSeed(folder, "short-lines.skb", "1\n1,0\n1,0,1,\n0,,1\n,1,1\n1,1,1,1,1,1,1,1,1,1,1\n1;1,1\r\r\n1,1");
    // A blank first line: nothing is read.
    WriteSeed(folder, "blank-first.skb", "\r\n1,1,1,1,1,1,1,1,1\n");
    std::string many;
    for (int k = 0; k < MAX_KEYS + 1; ++k) {
        many += k % 2 == 0 ? "1,0,1,0,1,0,1,0,1\n" : "0,1,0,1,0,1,0,1,0\n";
    }
    WriteSeed(folder, "many-keys.skb", many);
}

} // namespace
} // namespace softkey

int main(int argc, char** argv)
{
    using namespace softkey;
    if (argc != 2) {
        std::cerr << "usage: fuzz_make_seeds REPO_DIR\n";
        return 2;
    }
    try {
        const fs::path repo(argv[1]);
        const fs::path corpus = repo / "fuzz" / "corpus";
        for (const char* sample : {"typing.ink", "handwriting.ink", "reuse.ink", "corners.ink"}) {
            CopySeed(repo / "samples" / sample, corpus / "ink_parser");
            CopySeed(repo / "samples" / sample, corpus / "convert");
        }
        CopySeed(repo / "data" / "softKB.skb", corpus / "key_layout");
        CopySeed(repo / "data" / "keydef.skb", corpus / "key_flags");
        WriteInkSeeds(corpus / "ink_parser");
        WriteConvertSeeds(corpus / "convert");
        WriteLayoutSeeds(corpus / "key_layout");
        WriteFlagSeeds(corpus / "key_flags");
        WritePageOptionSeeds(corpus / "page_options");
        WriteOverlaySeeds(repo, corpus / "overlay");
        WriteSheetSeeds(repo, corpus / "sheet");
        WritePictureSeeds(corpus / "picture");
    } catch (const std::exception& e) {
        std::cerr << "fuzz_make_seeds: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
