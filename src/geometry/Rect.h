// Rectangles in sheet units: left and top inside, right and bottom outside.
#pragma once

#include <algorithm>
#include <cstdint>

namespace softkey {

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool IsEmpty() const { return right <= left || bottom <= top; }

    // An empty rectangle contains nothing.
    bool Contains(int64_t x, int64_t y) const { return left <= x && x < right && top <= y && y < bottom; }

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

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

} // namespace softkey
