// The key grid from four corner taps: a page that opens with four key strokes around
// the key area re-fits its layout copy's keys as a regular grid between them.
#include "strokes/KeyGrid.h"

#include <algorithm>
#include <limits>

namespace softkey {

namespace {
Rect RectFromCorners(Point a, Point b)
{
    return Rect{a.x, a.y, b.x, b.y}.Normalized();
}

bool ContainsRect(const Rect& outer, int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    return outer.left <= left && outer.top <= top && right <= outer.right && bottom <= outer.bottom;
}
} // namespace

bool RegridKeys(CKeyLayout& layout, const CStrokes& s0, const CStrokes& s1, const CStrokes& s2, const CStrokes& s3)
{
    const Rect& keyArea = layout.keyArea;
    const Point c[4] = {s0.GetCenter(), s1.GetCenter(), s2.GetCenter(), s3.GetCenter()};
    // Two and two on opposite corners: both diagonals must span the key area shrunk by the margin.
    const Rect p = RectFromCorners(c[0], c[2]);
    const Rect q = RectFromCorners(c[1], c[3]);
    const int64_t innerLeft = int64_t{keyArea.left} + KEY_AREA_MARGIN;
    const int64_t innerTop = int64_t{keyArea.top} + KEY_AREA_MARGIN;
    const int64_t innerRight = int64_t{keyArea.right} - KEY_AREA_MARGIN;
    const int64_t innerBottom = int64_t{keyArea.bottom} - KEY_AREA_MARGIN;
    if (!(innerLeft < innerRight && innerTop < innerBottom) ||
        !ContainsRect(p, innerLeft, innerTop, innerRight, innerBottom) ||
        !ContainsRect(q, innerLeft, innerTop, innerRight, innerBottom)) {
        return false;
    }

    Rect g{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const Point& corner : c) {
        g.left = std::min(g.left, corner.x);
        g.top = std::min(g.top, corner.y);
        g.right = std::max(g.right, corner.x);
        g.bottom = std::max(g.bottom, corner.y);
    }
    if (layout.gridColumns <= 0 || layout.gridRows <= 0) {
        return true;
    }
    const int64_t w = (int64_t{g.right} - g.left) / layout.gridColumns;
    const int64_t h = (int64_t{g.bottom} - g.top) / layout.gridRows;
    // Bands of x count from the top of the page (largest x) down, bands of y from the
    // left; cell (i, j) goes to key i x gridRows + j, and cells past the last key slot
    // are dropped.
    for (int64_t i = 0; i < layout.gridColumns; ++i) {
        for (int64_t j = 0; j < layout.gridRows; ++j) {
            const int64_t index = i * layout.gridRows + j;
            if (index >= MAX_KEYS) {
                return true;
            }
            const Rect cell{static_cast<int32_t>(g.right - (i + 1) * w + 1), static_cast<int32_t>(g.top + j * h),
                            static_cast<int32_t>(g.right - i * w), static_cast<int32_t>(g.top + (j + 1) * h - 1)};
            layout.keys[static_cast<size_t>(index)].rect = cell.Normalized();
        }
    }
    return true;
}

std::optional<std::array<Point, 4>> AlignmentMarks(const Rect& keyArea)
{
    const int64_t low = int64_t{keyArea.left} - ALIGNMENT_MARK_OFFSET;
    const int64_t high = int64_t{keyArea.right} + ALIGNMENT_MARK_OFFSET;
    const int64_t leftEdge = int64_t{keyArea.top} - ALIGNMENT_MARK_OFFSET;
    const int64_t rightEdge = int64_t{keyArea.bottom} + ALIGNMENT_MARK_OFFSET;
    constexpr int64_t LOWEST = std::numeric_limits<int>::min();
    constexpr int64_t HIGHEST = std::numeric_limits<int>::max();
    if (low < LOWEST || leftEdge < LOWEST || high > HIGHEST || rightEdge > HIGHEST) {
        return std::nullopt;
    }
    const Point marks[4] = {{static_cast<int>(high), static_cast<int>(leftEdge)},
                            {static_cast<int>(high), static_cast<int>(rightEdge)},
                            {static_cast<int>(low), static_cast<int>(rightEdge)},
                            {static_cast<int>(low), static_cast<int>(leftEdge)}};
    return std::to_array(marks);
}

} // namespace softkey
