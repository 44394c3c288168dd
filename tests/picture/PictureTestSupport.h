// Helpers of the picture tests: ink points that land on chosen pixels of a picture of a
// chosen size, and strokes made of them.
#pragma once

#include "ink/InkPoint.h"
#include "picture/PictureGeometry.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace softkey::test {

inline InkPoint Point(int kind, int x, int y)
{
    return {static_cast<int16_t>(kind), static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

// Pen down at the first sheet point, moves to the others, pen up at the last.
inline void AddStroke(std::vector<InkPoint>& points, const std::vector<std::pair<int, int>>& xy)
{
    points.push_back(Point(INK_PEN_DOWN, xy.front().first, xy.front().second));
    for (size_t i = 1; i < xy.size(); ++i) {
        points.push_back(Point(INK_PEN_MOVE, xy[i].first, xy[i].second));
    }
    points.push_back(Point(INK_PEN_UP, xy.back().first, xy.back().second));
}

// Picture bounds of width x height pixels at a divisor (the box and 5 pixels of margin each
// way), and the sheet point that lands on a pixel of such a picture, inside it or not.
// Sides below 10 pixels come from boxes turned inside out.
inline Rect BoundsOfSize(int width, int height, int divisor)
{
    return {0, 0, divisor * (height - 10) - 1, divisor * (width - 10) - 1};
}

inline InkPoint PointAt(int kind, const Rect& b, int divisor, int column, int row)
{
    const int y = divisor * (column + b.top / divisor - 5);
    const int x = b.right + b.left - divisor * (row + b.left / divisor - 5);
    return Point(kind, x, y);
}

using Polyline = std::vector<std::pair<int, int>>; // pixels, column then row

inline std::vector<InkPoint> PointsOf(const std::vector<Polyline>& strokes, const Rect& bounds, int divisor)
{
    std::vector<InkPoint> points;
    for (const Polyline& stroke : strokes) {
        for (size_t i = 0; i < stroke.size(); ++i) {
            points.push_back(
                PointAt(i == 0 ? INK_PEN_DOWN : INK_PEN_MOVE, bounds, divisor, stroke[i].first, stroke[i].second));
        }
        points.push_back(PointAt(INK_PEN_UP, bounds, divisor, stroke.back().first, stroke.back().second));
    }
    return points;
}

} // namespace softkey::test
