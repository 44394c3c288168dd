// A deterministic corpus of ink files for the benchmark.
#include "Corpus.h"

#include "ink/InkWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

namespace softkey::bench {

namespace {

// Handwriting lies above the key sheet, from the top of the sheet downward.
constexpr int WRITING_TOP = 14500;   // sheet x of the first line
constexpr int WRITING_BOTTOM = 2200; // lines stay above this
constexpr int WRITING_LEFT = 1200;   // sheet y where a line starts
constexpr int WRITING_RIGHT = 20500;

class PageMaker {
public:
    PageMaker(const CKeyLayout& keys, uint32_t seed) : layout(keys), random(seed)
    {
        for (int k = 0; k < layout.keyCount; ++k) {
            const std::string& tap = layout.keys[static_cast<size_t>(k)].Output(MODE_HIRAGANA, GESTURE_TAP);
            if (!tap.empty() && tap.front() != '<') {
                textKeys.push_back(k);
            }
        }
    }

    std::string Page()
    {
        InkWriter ink;
        const int groups = Uniform(1, 3);
        for (int g = 0; g < groups; ++g) {
            Typing(ink, Uniform(5, 30));
            Writing(ink, Uniform(1, 3), Uniform(4, 10));
        }
        Typing(ink, Uniform(0, 20));
        return ink.Bytes();
    }

private:
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    void Typing(InkWriter& ink, int strokes)
    {
        for (int i = 0; i < strokes && !textKeys.empty(); ++i) {
            const Rect& r = layout
                                .keys[static_cast<size_t>(
                                    textKeys[static_cast<size_t>(Uniform(0, static_cast<int>(textKeys.size()) - 1))])]
                                .rect;
            const Point centre{(r.left + r.right) / 2 + Uniform(-100, 100),
                               (r.top + r.bottom) / 2 + Uniform(-100, 100)};
            const int swipe = Uniform(0, 5) == 0 ? 400 : 3; // one stroke in six is a swipe
            const int sign = Uniform(0, 1) ? 1 : -1;
            const Point path[] = {centre,
                                  {centre.x + sign * swipe / 2, centre.y + sign * swipe / 2},
                                  {centre.x + sign * swipe, centre.y + sign * swipe}};
            ink.Stroke(path);
        }
    }

    // Lines of "characters": each a few strokes of densely sampled, slightly curved
    // pen movement inside a cell of about 800 units.
    void Writing(InkWriter& ink, int lines, int characters)
    {
        int lineX = Uniform(WRITING_TOP - 4000, WRITING_TOP);
        for (int line = 0; line < lines && lineX - 900 > WRITING_BOTTOM; ++line) {
            int y = WRITING_LEFT + Uniform(0, 1500);
            for (int c = 0; c < characters && y + 900 < WRITING_RIGHT; ++c) {
                const int strokes = Uniform(3, 6);
                for (int s = 0; s < strokes; ++s) {
                    Point from{lineX - Uniform(0, 800), y + Uniform(0, 800)};
                    const Point to{lineX - Uniform(0, 800), y + Uniform(0, 800)};
                    const int samples = Uniform(12, 30);
                    const double bend = Uniform(-150, 150);
                    std::vector<Point> trace;
                    for (int i = 0; i <= samples; ++i) {
                        const double t = static_cast<double>(i) / samples;
                        const double arc = std::sin(t * 3.14159265358979) * bend;
                        trace.push_back({static_cast<int>(from.x + (to.x - from.x) * t + arc),
                                         static_cast<int>(from.y + (to.y - from.y) * t - arc)});
                    }
                    ink.Stroke(trace);
                }
                y += Uniform(900, 1100);
            }
            lineX -= Uniform(1100, 1400);
        }
    }

    const CKeyLayout& layout;
    std::mt19937 random;
    std::vector<int> textKeys;
};

} // namespace

std::vector<CorpusFile> MakeCorpus(const CKeyLayout& layout, int pageCount, uint32_t seed)
{
    PageMaker maker(layout, seed);
    std::vector<CorpusFile> files;
    for (int i = 0; i < pageCount; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "page%03d.ink", i + 1);
        files.push_back({name, maker.Page()});
    }
    return files;
}

CorpusFile MakeWholeSheetFile(uint32_t seed)
{
    std::mt19937 random(seed);
    auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    InkWriter ink;
    // The frame of the sheet, its diagonals, then scribbles all over it.
    const Point frame[] = {{15100, 800}, {-5100, 800}, {-5100, 21100}, {15100, 21100}, {15100, 800}};
    ink.Stroke(frame);
    const Point diagonal[] = {{15100, 800}, {-5100, 21100}};
    ink.Stroke(diagonal);
    for (int s = 0; s < 200; ++s) {
        std::vector<Point> trace;
        // Each trace starts away from the keys, so all of them stay one group.
        Point p{uniform(1400, 15000), uniform(900, 21000)};
        for (int i = 0; i < 20; ++i) {
            trace.push_back(p);
            p.x = std::clamp(p.x + uniform(-300, 300), -5100, 15100);
            p.y = std::clamp(p.y + uniform(-300, 300), 800, 21100);
        }
        ink.Stroke(trace);
    }
    return {"whole-sheet.ink", ink.Bytes()};
}

} // namespace softkey::bench
