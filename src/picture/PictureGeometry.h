// The frame of a handwriting picture: its size, and the pixel a sheet point lands on.
#pragma once

#include "geometry/Rect.h"

#include <algorithm>
#include <cstdint>

namespace softkey {

struct PictureSize {
    int width = 0;
    int height = 0;

    bool operator==(const PictureSize&) const = default;
};

// Column and row of a sheet point in the picture; row 0 is the top. Points outside
// the box may land outside the picture.
struct PicturePixel {
    int64_t column = 0;
    int64_t row = 0;

    bool operator==(const PicturePixel&) const = default;
};

// White pixels left of and above the handwriting.
constexpr int64_t PICTURE_MARGIN = 5;

// The longest side of a picture. It is the JPEG encoder's limit, and every format keeps
// it, so that a group converts or fails the same whatever its pictures are written as.
constexpr int64_t PICTURE_MAX_SIDE = 65500;

inline bool PictureFits(int64_t width, int64_t height)
{
    return width >= 1 && height >= 1 && width <= PICTURE_MAX_SIDE && height <= PICTURE_MAX_SIDE;
}

// The frame of a picture is the box its group's points span (CStrokes::GetBounds): the
// points on its right and bottom edges are drawn too, so each side takes in one sheet unit
// more than the box's width or height.
//
// The picture shows the page upright: sheet y runs left to right and sheet x bottom to
// top, shrunk by the divisor (a divisor below 1 counts as 1), with about five white pixels
// around the handwriting. Sizes beyond the range of int saturate.
PictureSize HandwritingPictureSize(const Rect& bounds, int divisor);
PicturePixel HandwritingPixel(int x, int y, const Rect& bounds, int divisor);

// The same arithmetic in 64 bits, for the painter and the writers.
struct PictureGeometry {
    int64_t divisor;
    int64_t minX;
    int64_t maxX;
    int64_t minY;

    PictureGeometry(const Rect& bounds, int d)
        : divisor(std::max(d, 1)), minX(bounds.left), maxX(bounds.right), minY(bounds.top)
    {
    }

    // Divisions truncate toward zero for negative coordinates too: -15 / 10 is -1, not -2.
    int64_t Column(int64_t y) const { return y / divisor - (minY / divisor - PICTURE_MARGIN); }
    int64_t Row(int64_t x) const { return (maxX + minX - x) / divisor - (minX / divisor - PICTURE_MARGIN); }
};

// Pixels along one side, from the lowest and highest sheet value on that axis, both drawn.
int64_t PictureSideLength(int64_t low, int64_t high, int divisor);
// The sides of the picture of bounds, unsaturated: sheet y across, sheet x down.
inline int64_t PictureWidth(const Rect& bounds, int divisor)
{
    return PictureSideLength(bounds.top, bounds.bottom, divisor);
}
inline int64_t PictureHeight(const Rect& bounds, int divisor)
{
    return PictureSideLength(bounds.left, bounds.right, divisor);
}

} // namespace softkey
