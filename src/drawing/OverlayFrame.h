// The overlay's frame and the look of what it shows: the part of the sheet it shows and at
// what scale, where a sheet point, a stroke or a key falls in its pixels, and the sizes
// and colours of its lines, labels and legend.
#pragma once

#include "drawing/LabelPlaces.h"
#include "drawing/Overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace softkey::overlay {

inline constexpr double PAD = OVERLAY_MARGIN;
inline constexpr double LEGEND_ROW = 18;   // pixels from one legend line to the next
inline constexpr double LEGEND_INSET = 16; // pixels left and right of the legend's lines
inline constexpr double LABEL_SIZE = 12;   // what a key stroke typed, the legend
inline constexpr double TITLE_SIZE = 13;   // a picture's number
inline constexpr double NUMBER_SIZE = 14;  // an alignment tap's number
// A label's box is this many times its size high: the ink of the face's letters, centred
// where the text is drawn, with a little to spare.
inline constexpr double LABEL_HEIGHT = 1.2;

using Colour = OverlayColour;
inline constexpr Colour TYPED{0.05, 0.55, 0.2};
inline constexpr Colour REMOVED{0.85, 0.1, 0.1};
inline constexpr Colour BACKSPACE{0.9, 0.5, 0.0};
inline constexpr Colour ALIGNMENT{0.75, 0.0, 0.75};
inline constexpr Colour HANDWRITING{0.15, 0.15, 0.15};
inline constexpr Colour PICTURE_BOX{0.1, 0.35, 0.85};
inline constexpr Colour KEY_LINE{0.45, 0.6, 0.8};
inline constexpr Colour OLD_KEY_LINE{0.82, 0.82, 0.82};
inline constexpr Colour KEY_NAME{0.7, 0.78, 0.88};
inline constexpr Colour LEGEND_TEXT{0.1, 0.1, 0.1};

inline constexpr OverlayLegendRow LEGEND[] = {
    {TYPED, "入力したキー（・タップ ↗下から上 ↙上から下）"},
    {REMOVED, "BS で消えたキー（取り消し線）"},
    {BACKSPACE, "BS のキー"},
    {ALIGNMENT, "位置合わせのタップ 1〜4"},
    {PICTURE_BOX, "手書き：画像 n（再利用は元の画像の番号）"},
    {KEY_LINE, "使ったキーの枠"},
    {OLD_KEY_LINE, "位置合わせ前のキーの枠"},
};
// The rows, a blank line, the scale and the orientation.
inline constexpr double LEGEND_HEIGHT = 2 * PAD + (std::size(LEGEND) + 2) * LEGEND_ROW;

// Of the circle around an alignment tap, in pixels.
inline constexpr double ALIGNMENT_RADIUS = 9;

// The used part of the sheet, and the pixel of a sheet point. The box is spanned by the
// points added: its right and bottom edges run through the outermost ones, which are
// drawn too, so each side takes one pixel more than its extent over the scale.
struct Frame {
    Rect box;
    double scale = OVERLAY_UNITS_PER_PIXEL;
    bool legend = true;
    bool used = false; // whether anything was added

    void Add(int32_t x, int32_t y)
    {
        if (!used) {
            box = Rect{x, y, x, y};
            used = true;
            return;
        }
        box.Include(x, y);
    }
    void Add(const Rect& r)
    {
        if (!r.IsEmpty()) {
            Add(r.left, r.top);
            Add(r.right, r.bottom);
        }
    }
    double Column(int64_t y) const { return PAD + static_cast<double>(y - box.top) / scale; }
    double Row(int64_t x) const { return PAD + static_cast<double>(box.right - x) / scale; }
    int64_t ExtentAcross() const { return int64_t{box.bottom} - box.top; }
    int64_t ExtentDown() const { return int64_t{box.right} - box.left; }
    // The sheet part, left of the legend.
    int PictureWidth() const { return Side(ExtentAcross()); }
    int PictureHeight() const { return Side(ExtentDown()); }
    int Side(int64_t extent) const
    {
        return static_cast<int>(std::floor(static_cast<double>(extent) / scale) + 2 * PAD) + 1;
    }
    int Width() const { return PictureWidth() + (legend ? OVERLAY_LEGEND_WIDTH : 0); }
    int Height() const { return legend ? std::max(PictureHeight(), static_cast<int>(LEGEND_HEIGHT)) : PictureHeight(); }
};

Frame FrameOf(const CStrokePage& page, const OverlayStyle& style);

// The pixels of a sheet rectangle, cut a margin beyond the picture: a key far off the
// used part keeps to what cairo can draw, and its cut edges fall outside the picture.
PixelBox BoxOf(const Frame& f, const Rect& r);

// The pixels a stroke's lines cover.
PixelBox StrokeBox(const Frame& f, const CStrokes& stroke, double width);

// A group's box: four pixels around its strokes.
PixelBox GroupBox(const Frame& f, const CStrokes& group);

// The box of the circle drawn around an alignment tap.
PixelBox AlignmentCircle(const Frame& f, const CStrokes& stroke);

// The width and colour a stroke is drawn in, by what it became.
double StrokeWidth(PageItemKind kind);
Colour StrokeColour(PageItemKind kind);

// Calls line(x0, y0, x1, y1) for each line of the stroke in pixels, each pen-down starting
// a line of no length, so that a tap shows as a dot.
template <typename Line> void ForEachLine(const Frame& f, const CStrokes& stroke, Line line)
{
    bool placed = false;
    double x = 0;
    double y = 0;
    for (const InkPoint& p : stroke.GetPoints()) {
        if (p.kind != INK_PEN_DOWN && p.kind != INK_PEN_MOVE) {
            continue;
        }
        const double nextX = f.Column(p.y);
        const double nextY = f.Row(p.x);
        if (p.kind == INK_PEN_DOWN || !placed) {
            x = nextX;
            y = nextY;
            placed = true;
        }
        line(x, y, nextX, nextY);
        x = nextX;
        y = nextY;
    }
}

} // namespace softkey::overlay
