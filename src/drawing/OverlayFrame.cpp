// Where the overlay puts the sheet and what it draws each stroke in.
#include "drawing/OverlayFrame.h"

#include "ink/Notepad.h"

namespace softkey::overlay {

// The frame spans the bounds of every stroke that has bounds, then the rectangles of the keys the
// items hit. With none of those it uses the key area, and failing that the notepad's corners, so
// used is set before the scale is worked out.
Frame FrameOf(const CStrokePage& page, const OverlayStyle& style)
{
    Frame frame;
    frame.legend = style.legend == OverlayLegend::BESIDE;
    const bool legend = frame.legend;
    const CKeyLayout& layout = page.GetLayout();
    for (const auto& stroke : page.GetStrokes()) {
        const Rect& b = stroke->GetBounds();
        if (stroke->HasBounds()) {
            frame.Add(b.left, b.top);
            frame.Add(b.right, b.bottom);
        }
    }
    for (const PageItem& item : page.GetContent()) {
        // Items with a negative key, or one past keyCount or MAX_KEYS, add nothing.
        if (item.key >= 0 && item.key < layout.keyCount && item.key < MAX_KEYS) {
            frame.Add(layout.keys[static_cast<size_t>(item.key)].rect);
        }
    }
    if (!frame.used) {
        frame.Add(layout.keyArea);
    }
    if (!frame.used) {
        const Point low = NotepadCorner(false);
        const Point high = NotepadCorner(true);
        frame.Add(low.x, low.y);
        frame.Add(high.x, high.y);
    }
    // Pixels for an extent itself: the point at the far end takes a row of its own, so a
    // side is the extent over the scale, plus one, plus the margins (and the legend).
    const int64_t across = OVERLAY_MAX_SIDE - 1 - static_cast<int64_t>(2 * PAD) - (legend ? OVERLAY_LEGEND_WIDTH : 0);
    const int64_t down = OVERLAY_MAX_SIDE - 1 - static_cast<int64_t>(2 * PAD);
    // Ceiling division gives the smallest whole scale that keeps both sides within
    // OVERLAY_MAX_SIDE. For example, an extent of 10000 across gives ceil(10000 / 2599) = 4 units
    // a pixel.
    const int64_t capped =
        std::max((frame.ExtentAcross() + across - 1) / across, (frame.ExtentDown() + down - 1) / down);
    // A NaN fails the comparison and so becomes 1, as does anything below 1.
    const double wanted = style.unitsPerPixel >= 1 ? style.unitsPerPixel : 1.0; // and not a NaN
    // The requested scale is used unless the cap needs a coarser one.
    frame.scale = std::max(wanted, static_cast<double>(capped));
    return frame;
}

// Sheet y (top to bottom) runs along the columns. Sheet x runs up the rows, so the sheet's right
// edge gives the box's top. Each edge is clamped to within 2 × PAD beyond the picture.
PixelBox BoxOf(const Frame& f, const Rect& r)
{
    const double xLimit = f.PictureWidth() + 2 * PAD;
    const double yLimit = f.PictureHeight() + 2 * PAD;
    return PixelBox{std::clamp(f.Column(r.top), -2 * PAD, xLimit), std::clamp(f.Row(r.right), -2 * PAD, yLimit),
                    std::clamp(f.Column(r.bottom), -2 * PAD, xLimit), std::clamp(f.Row(r.left), -2 * PAD, yLimit)};
}

PixelBox StrokeBox(const Frame& f, const CStrokes& stroke, double width)
{
    const Rect& b = stroke.GetBounds();
    // The same mapping as BoxOf without the clamp, grown by half the line width so the box covers
    // the drawn line.
    return PixelBox{f.Column(b.top), f.Row(b.right), f.Column(b.bottom), f.Row(b.left)}.Inflated(width / 2);
}

PixelBox GroupBox(const Frame& f, const CStrokes& group)
{
    return StrokeBox(f, group, 0).Inflated(4);
}

PixelBox AlignmentCircle(const Frame& f, const CStrokes& stroke)
{
    const Point c = stroke.GetCenter();
    // A point at the tap's centre grown by the radius plus one pixel: a 20 by 20 pixel box.
    return PixelBox{f.Column(c.y), f.Row(c.x), f.Column(c.y), f.Row(c.x)}.Inflated(ALIGNMENT_RADIUS + 1);
}

// Handwritten picture strokes are drawn thinner than key strokes, which are 3 pixels wide.
double StrokeWidth(PageItemKind kind)
{
    switch (kind) {
    case ITEM_PICTURE:
    case ITEM_REUSE:
    case ITEM_REUSE_MISSING:
        return 1.5;
    default:
        return 3;
    }
}

Colour StrokeColour(PageItemKind kind)
{
    switch (kind) {
    case ITEM_BACKSPACE:
        return BACKSPACE;
    case ITEM_REMOVED:
        return REMOVED;
    case ITEM_ALIGNMENT:
        return ALIGNMENT;
    case ITEM_PICTURE:
    case ITEM_REUSE:
    case ITEM_REUSE_MISSING:
        return HANDWRITING;
    // Text, line breaks and reuse marks all fall to the typed colour.
    default:
        return TYPED;
    }
}

} // namespace softkey::overlay
