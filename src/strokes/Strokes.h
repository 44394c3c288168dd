// The strokes of a page: a key stroke (one pen trace on or near the keys) and a
// handwriting group (consecutive traces away from the keys, drawn as one picture).
#pragma once

#include "geometry/Rect.h"
#include "ink/InkPoint.h"

#include <cstdint>
#include <vector>

namespace softkey {

enum class StrokeKind {
    Key,         // CKbStrokes
    Handwriting, // CInkStrokes
};

class CStrokes {
public:
    virtual ~CStrokes() = default;

    // What the stroke is, fixed when it is made; the casts below go by it.
    StrokeKind Kind() const { return kind; }
    bool IsKeyStroke() const { return kind == StrokeKind::Key; }

    // A key stroke ignores the offsets; a handwriting group shifts its copy.
    virtual void AddPointOffset(const InkPoint& point, int dx, int dy);
    // Appends the point; every point but a pen-up widens the bounds.
    virtual void AddPoint(const InkPoint& point);

    int GetCount() const { return static_cast<int>(points.size()); }
    const std::vector<InkPoint>& GetPoints() const { return points; }
    // The box spanned by the pen-down and move points: its edges run through the
    // outermost ones, so the points on its right and bottom edges lie outside it.
    // (0, 0, 0, 0) until such a point is added.
    const Rect& GetBounds() const { return bounds; }
    bool HasBounds() const { return hasBounds; }

    // Position of the first element, (0, 0) without elements.
    Point GetFirstPoint() const;
    // Position of the element before the last: a complete stroke ends with its pen-up
    // point, which repeats the last move. A stroke of one element gives that element.
    Point GetLastPoint() const;
    // Middle of the bounds, division truncating toward zero; (0, 0) without bounds.
    Point GetCenter() const;

    bool active = true;    // takes part in the output
    bool reuseRef = false; // stands for an earlier picture and is not drawn itself

protected:
    explicit CStrokes(StrokeKind strokeKind) : kind(strokeKind) { }
    void Append(const InkPoint& point);

private:
    StrokeKind kind;
    std::vector<InkPoint> points;
    Rect bounds;
    bool hasBounds = false;
};

// One pen trace on or near the keys.
class CKbStrokes : public CStrokes {
public:
    CKbStrokes() : CStrokes(StrokeKind::Key) { }
};

// Consecutive traces away from the keys, shown as one picture.
class CInkStrokes : public CStrokes {
public:
    CInkStrokes() : CStrokes(StrokeKind::Handwriting) { }

    void AddPointOffset(const InkPoint& point, int dx, int dy) override;

    int scaleDivisor = 10; // sheet units per picture pixel
};

// The stroke as the class its kind names; null when it is of the other kind.
inline CKbStrokes* AsKeyStroke(CStrokes& stroke)
{
    return stroke.IsKeyStroke() ? static_cast<CKbStrokes*>(&stroke) : nullptr;
}
inline const CInkStrokes* AsHandwriting(const CStrokes& stroke)
{
    return stroke.Kind() == StrokeKind::Handwriting ? static_cast<const CInkStrokes*>(&stroke) : nullptr;
}

} // namespace softkey
