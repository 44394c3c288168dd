// Points, bounds and the reference points of a stroke.
#include "strokes/Strokes.h"

namespace softkey {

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
        if (hasBounds) {
            bounds.Include(point.x, point.y);
        } else {
            bounds = Rect{point.x, point.y, point.x, point.y};
            hasBounds = true;
        }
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
    return {static_cast<int>((int64_t{bounds.left} + bounds.right) / 2),
            static_cast<int>((int64_t{bounds.top} + bounds.bottom) / 2)};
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
