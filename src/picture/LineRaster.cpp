// Painting the lines of a handwriting group, band by band.
#include "picture/LineRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace softkey {

namespace {

// Cuts the line from (c0, r0) to (c1, r1) to the widened picture. Lines already inside keep
// their exact ends; cut ends are rounded, which moves the visible part by under a pixel.
std::optional<Segment> KeepNearPicture(int64_t c0, int64_t r0, int64_t c1, int64_t r1, int64_t width, int64_t height)
{
    const int64_t low = -REACH;
    const int64_t lastColumn = width - 1 + REACH;
    const int64_t lastRow = height - 1 + REACH;
    auto inside = [&](int64_t c, int64_t r) { return c >= low && c <= lastColumn && r >= low && r <= lastRow; };
    if (inside(c0, r0) && inside(c1, r1)) {
        return Segment{static_cast<int32_t>(c0), static_cast<int32_t>(r0), static_cast<int32_t>(c1),
                       static_cast<int32_t>(r1)};
    }

    // Liang-Barsky: each side of the window bounds the part t0..t1 of the line, p * t <= q.
    const double dc = static_cast<double>(c1 - c0);
    const double dr = static_cast<double>(r1 - r0);
    double t0 = 0.0;
    double t1 = 1.0;
    auto side = [&](double p, double q) {
        if (p == 0.0) {
            return q >= 0.0;
        }
        const double t = q / p;
        if (p < 0.0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        return t0 <= t1;
    };
    if (!side(-dc, static_cast<double>(c0 - low)) || !side(dc, static_cast<double>(lastColumn - c0)) ||
        !side(-dr, static_cast<double>(r0 - low)) || !side(dr, static_cast<double>(lastRow - r0))) {
        return std::nullopt;
    }
    auto at = [](int64_t start, double delta, double t, int64_t first, int64_t last) {
        const auto v = static_cast<int64_t>(std::llround(static_cast<double>(start) + delta * t));
        return static_cast<int32_t>(std::clamp(v, first, last));
    };
    return Segment{at(c0, dc, t0, low, lastColumn), at(r0, dr, t0, low, lastRow), at(c0, dc, t1, low, lastColumn),
                   at(r0, dr, t1, low, lastRow)};
}

} // namespace

void PixelSegments(std::span<const InkPoint> points, const Rect& bounds, int divisor, int64_t width, int64_t height,
                   std::vector<Segment>& segments)
{
    const PictureGeometry geometry(bounds, divisor);
    segments.clear();
    segments.reserve(points.size());
    bool penPlaced = false;
    int64_t column = 0;
    int64_t row = 0;
    for (const InkPoint& point : points) {
        if (point.kind != INK_PEN_DOWN && point.kind != INK_PEN_MOVE) {
            continue;
        }
        const int64_t c = geometry.Column(point.y);
        const int64_t r = geometry.Row(point.x);
        // A move before any pen-down has nowhere to draw from; it only places the pen.
        if (point.kind == INK_PEN_MOVE && penPlaced) {
            if (auto segment = KeepNearPicture(column, row, c, r, width, height)) {
                segments.push_back(*segment);
            }
        }
        column = c;
        row = r;
        penPlaced = true;
    }
}

BandPainter::BandPainter(std::span<const InkPoint> points, const Rect& bounds, int divisor, int64_t pictureWidth,
                         int64_t pictureHeight)
    : width(pictureWidth)
{
    std::vector<Segment> lines;
    PixelSegments(points, bounds, divisor, pictureWidth, pictureHeight, lines);
    // A counting sort by top row: top rows lie in -REACH .. height - 1 + REACH, and a
    // picture has more lines than rows only when it is small.
    std::vector<size_t> firstOfRow(static_cast<size_t>(std::max<int64_t>(pictureHeight, 0) + 2 * REACH + 1));
    for (const Segment& line : lines) {
        ++firstOfRow[static_cast<size_t>(line.TopRow() + REACH + 1)];
    }
    for (size_t i = 1; i < firstOfRow.size(); ++i) {
        firstOfRow[i] += firstOfRow[i - 1];
    }
    segments.resize(lines.size());
    for (const Segment& line : lines) {
        segments[firstOfRow[static_cast<size_t>(line.TopRow() + REACH)]++] = line;
    }
    active.reserve(segments.size());
}

void BandPainter::Paint(int64_t top, int64_t count, unsigned char* band, int64_t pitch) noexcept
{
    std::memset(band - GUARD, PAPER_GREY, static_cast<size_t>(count * pitch));
    const int64_t bottom = top + count;
    while (nextSegment < segments.size() && segments[nextSegment].TopRow() < bottom) {
        active.push_back(segments[nextSegment++]);
    }
    for (size_t i = 0; i < active.size();) {
        if (active[i].BottomRow() < top) {
            active[i] = active.back(); // finished for good: bands only move down
            active.pop_back();
            continue;
        }
        Draw(active[i], top, bottom, band, pitch);
        ++i;
    }
}

void BandPainter::Draw(const Segment& s, int64_t top, int64_t bottom, unsigned char* band, int64_t pitch) const noexcept
{
    const int64_t dc = int64_t{s.c1} - s.c0;
    const int64_t dr = int64_t{s.r1} - s.r0;
    const bool alongColumns = std::abs(dc) >= std::abs(dr);
    const int64_t n = std::max(std::abs(dc), std::abs(dr)); // steps
    const int64_t a = std::min(std::abs(dc), std::abs(dr)); // moves on the shorter axis
    const int64_t columnSign = dc < 0 ? -1 : 1;
    const int64_t rowSign = dr < 0 ? -1 : 1;

    // The pen at (c, r) touches the band when r is in top - 1 .. bottom - 1 and the
    // picture when c is in -1 .. width - 1. Most lines lie there whole.
    int64_t first = 0;
    int64_t last = n;
    const bool whole = std::min(s.c0, s.c1) >= -1 && std::max(s.c0, s.c1) <= width - 1 &&
                       std::min(s.r0, s.r1) >= top - 1 && std::max(s.r0, s.r1) <= bottom - 1;
    if (!whole) {
        const int64_t major0 = alongColumns ? s.c0 : s.r0;
        const int64_t majorSign = alongColumns ? columnSign : rowSign;
        const int64_t majorLow = alongColumns ? -1 : top - 1;
        const int64_t majorHigh = alongColumns ? width - 1 : bottom - 1;
        const int64_t minor0 = alongColumns ? s.r0 : s.c0;
        const int64_t minorSign = alongColumns ? rowSign : columnSign;
        const int64_t minorLow = alongColumns ? top - 1 : -1;
        const int64_t minorHigh = alongColumns ? bottom - 1 : width - 1;
        if (majorSign > 0) {
            first = std::max(first, majorLow - major0);
            last = std::min(last, majorHigh - major0);
        } else {
            first = std::max(first, major0 - majorHigh);
            last = std::min(last, major0 - majorLow);
        }
        // Step i moves q(i) = floor((2 i a + n) / 2n) along the shorter axis.
        const int64_t qLow = minorSign > 0 ? minorLow - minor0 : minor0 - minorHigh;
        const int64_t qHigh = minorSign > 0 ? minorHigh - minor0 : minor0 - minorLow;
        if (a == 0) {
            if (qLow > 0 || qHigh < 0) {
                return;
            }
        } else {
            first = std::max(first, CeilDiv(2 * n * qLow - n, 2 * a));
            last = std::min(last, FloorDiv(2 * n * (qHigh + 1) - n - 1, 2 * a));
        }
        if (first > last) {
            return;
        }
    }

    const int64_t twoN = std::max<int64_t>(2 * n, 1); // a lone dot has n = 0
    const int64_t start = 2 * first * a + n;
    int64_t remainder = start % twoN;
    const int64_t q = start / twoN;
    const int64_t column = s.c0 + columnSign * (alongColumns ? first : q);
    const int64_t row = s.r0 + rowSign * (alongColumns ? q : first);
    const int64_t majorStep = alongColumns ? columnSign : rowSign * pitch;
    const int64_t minorStep = alongColumns ? rowSign * pitch : columnSign;

    // From column -1 of row top - 1 to column width of row bottom: all within the guards.
    unsigned char* pen = band + (row - top) * pitch + column;
    for (int64_t i = first; i <= last; ++i) {
        pen[0] = INK_GREY;
        pen[1] = INK_GREY;
        pen[pitch] = INK_GREY;
        pen[pitch + 1] = INK_GREY;
        pen += majorStep;
        remainder += 2 * a;
        if (remainder >= twoN) {
            remainder -= twoN;
            pen += minorStep;
        }
    }
}

} // namespace softkey
