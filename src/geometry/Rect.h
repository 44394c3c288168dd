// Points and boxes in sheet units.
#pragma once

#include <algorithm>
#include <cstdint>

namespace softkey {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

// A box of the sheet: x from left to right, y from top to bottom. Whether it holds a
// point is half-open, the one rule for every box: the left and top edges are inside, the
// right and bottom edges outside, so that two keys that share an edge never both hold a
// point, and an empty box holds nothing.
//
// A box spanned by points (Include) has its right and bottom edges on the outermost
// points, which by that rule lie outside it. Code that takes those points in (the side
// of a picture, the frame of the overlay) counts the one unit more itself.
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool IsEmpty() const { return right <= left || bottom <= top; }

    // left <= x < right and top <= y < bottom.
    bool Contains(int64_t x, int64_t y) const { return ContainsWithin(x, y, 0); }
    // Contains for the box grown by margin on every side (an empty box too), without
    // the limits of 32 bits.
    bool ContainsWithin(int64_t x, int64_t y, int64_t margin) const
    {
        return int64_t{left} - margin <= x && x < int64_t{right} + margin && int64_t{top} - margin <= y &&
               y < int64_t{bottom} + margin;
    }

    // Moves the edges out as far as needed for them to reach (x, y).
    void Include(int32_t x, int32_t y)
    {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }

    Rect Normalized() const
    {
        return Rect{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    }

    bool operator==(const Rect&) const = default;
};

// The smallest rectangle that holds both; empty rectangles are ignored, and the union
// of two empty ones is (0, 0, 0, 0).
inline Rect UnionRect(const Rect& a, const Rect& b)
{
    if (a.IsEmpty()) {
        return b.IsEmpty() ? Rect{} : b;
    }
    if (b.IsEmpty()) {
        return a;
    }
    return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

} // namespace softkey
