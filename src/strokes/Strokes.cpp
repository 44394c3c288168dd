// Points, bounds and the reference points of a stroke.
#include "strokes/Strokes.h"

#include <algorithm>

namespace softkey {

void StrokeBounds::Add(int x, int y)
{
    if (empty) {
        minX = maxX = x;
        minY = maxY = y;
        empty = false;
        return;
    }
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
}

void CStrokes::AddPointOffset(const InkPoint& point, int /*dx*/, int /*dy*/)
{
    AddPoint(point);
}

void CStrokes::AddPoint(const InkPoint& point)
{
    Append(point);
}

void CStrokes::Append(const InkPoint& point)
{
    points.push_back(point);
    // The pen-up point repeats the last move, so it does not count in the bounds.
    if (point.kind != INK_PEN_UP) {
        bounds.Add(point.x, point.y);
    }
    active = true;
}

Point CStrokes::GetFirstPoint() const
{
    if (points.empty()) {
        return {};
    }
    return {points.front().x, points.front().y};
}

Point CStrokes::GetLastPoint() const
{
    if (points.empty()) {
        return {};
    }
    const InkPoint& p = points.size() >= 2 ? points[points.size() - 2] : points.front();
    return {p.x, p.y};
}

Point CStrokes::GetCenter() const
{
    if (bounds.empty) {
        return {};
    }
    return {static_cast<int>((int64_t{bounds.minX} + bounds.maxX) / 2),
            static_cast<int>((int64_t{bounds.minY} + bounds.maxY) / 2)};
}

void CInkStrokes::AddPointOffset(const InkPoint& point, int dx, int dy)
{
    // The shift is done in the 16 bits of the point, as stored.
    InkPoint shifted = point;
    shifted.x = static_cast<int16_t>(point.x + dx);
    shifted.y = static_cast<int16_t>(point.y + dy);
    Append(shifted);
}

} // namespace softkey
