// Fuzz target of the ink reader: whole-file decoding against chunked feeding and a second, independent reading.
#include "FuzzCheck.h"
#include "ink/InkRecordParser.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace softkey {
namespace {

// Real files are a few hundred kilobytes at most (the point cap is reached near 260 KB);
// larger inputs only slow the fuzzer down.
constexpr size_t INPUT_LIMIT = 1024 * 1024;

// The record rules read once more as a walk over the bytes instead of a state machine,
// so that both would have to make the same mistake to agree.
std::vector<InkPoint> ReadRecords(std::span<const uint8_t> body)
{
    std::vector<InkPoint> points;
    const size_t n = body.size();
    size_t i = 0;
    int a = 0;
    int b = 0;
    auto full = [&] { return points.size() >= MAX_INK_POINTS; };
    auto store = [&](int kind) {
        if (!full()) {
            points.push_back(MakeInkPoint(kind, a, b));
        }
    };
    // False when the body ends inside the sample.
    auto takeSample = [&] {
        if (n - i < 4) {
            return false;
        }
        a = body[i] + 128 * body[i + 1];
        b = body[i + 2] + 128 * body[i + 3];
        i += 4;
        return true;
    };

    while (i < n && !full()) {
        const uint8_t record = body[i++];
        if (record == 0x88 || record == 0x90) {
            ++i; // the byte after it is dropped, whatever it is
            continue;
        }
        if (record != 0x81) {
            continue;
        }
        if (!takeSample()) {
            break;
        }
        store(INK_PEN_DOWN);
        for (;;) {
            if (full() || i >= n) {
                return points;
            }
            const bool last = body[i] == 0x80;
            if (last) {
                ++i;
            }
            if (!takeSample()) {
                return points;
            }
            store(INK_PEN_MOVE);
            if (last) {
                store(INK_PEN_UP);
                break;
            }
        }
    }
    return points;
}

// The shape every decoded stream has, cut short anywhere: strokes open with a pen-down,
// pen-downs follow only pen-ups, and a pen-up repeats the move before it.
void CheckStreamShape(const std::vector<InkPoint>& points)
{
    for (size_t k = 0; k < points.size(); ++k) {
        const InkPoint& p = points[k];
        FUZZ_REQUIRE(p.kind == INK_PEN_DOWN || p.kind == INK_PEN_MOVE || p.kind == INK_PEN_UP);
        switch (p.kind) {
        case INK_PEN_DOWN:
            FUZZ_REQUIRE(k == 0 || points[k - 1].kind == INK_PEN_UP);
            break;
        case INK_PEN_MOVE:
            FUZZ_REQUIRE(k > 0 && points[k - 1].kind != INK_PEN_UP);
            break;
        case INK_PEN_UP:
            FUZZ_REQUIRE(k > 0 && points[k - 1].kind == INK_PEN_MOVE);
            FUZZ_REQUIRE(points[k - 1].x == p.x && points[k - 1].y == p.y);
            break;
        default:
            break;
        }
    }
}

} // namespace
} // namespace softkey

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace softkey;
    if (size > INPUT_LIMIT) {
        return 0;
    }
    const std::span<const uint8_t> bytes(data, size);

    std::vector<InkPoint> points;
    const bool parsed = ParseInkBytes(bytes, points);
    FUZZ_REQUIRE(parsed == HasInkHeader(bytes));
    if (!parsed) {
        FUZZ_REQUIRE(points.empty());
        return 0;
    }
    FUZZ_REQUIRE(points.size() <= MAX_INK_POINTS);
    CheckStreamShape(points);

    const std::span<const uint8_t> body = bytes.subspan(std::min(size, INK_HEADER_SIZE));
    FUZZ_REQUIRE(ReadRecords(body) == points);

    // The file reader feeds the parser in 64 KB chunks, so a record may straddle any
    // cut; here the bytes themselves choose the cuts (1 to 5 bytes apart).
    std::vector<InkPoint> chunked;
    InkRecordParser parser(chunked);
    for (size_t at = 0; at < body.size() && !parser.IsFull();) {
        const size_t length = std::min<size_t>(body.size() - at, 1 + body[at] % 5);
        parser.Feed(body.subspan(at, length));
        at += length;
    }
    FUZZ_REQUIRE(chunked == points);

    // Inputs are far too short to reach the point cap, which takes some 260 KB of
    // records; a list that already holds nearly MAX_INK_POINTS gets there at once.
    // Header byte 8, which the reader passes over, says how many points (1 to 8) still
    // fit: the reading must then add the first of the points above, up to that many.
    const size_t room = size > 8 ? 1 + data[8] % 8 : 1;
    // Kept between inputs: cutting it back to the common part costs nothing, copying
    // 65000 points for every input would cost most of the run.
    static std::vector<InkPoint> capped;
    capped.resize(MAX_INK_POINTS - 9, InkPoint{INK_PEN_MOVE, 0, 0});
    capped.resize(MAX_INK_POINTS - room, InkPoint{INK_PEN_MOVE, 0, 0});
    FUZZ_REQUIRE(ParseInkBytes(bytes, capped));
    FUZZ_REQUIRE(capped.size() == MAX_INK_POINTS - room + std::min(room, points.size()));
    FUZZ_REQUIRE(
        std::equal(capped.end() - static_cast<ptrdiff_t>(std::min(room, points.size())), capped.end(), points.begin()));
    return 0;
}
