// Rendering of one handwriting group into a JPEG picture.
#pragma once

#include "ink/InkPoint.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace softkey {

// The box of a group in sheet units, inclusive, over its pen-down and move points.
struct PictureBounds {
    int minX = 0;
    int minY = 0;
    int maxX = 0;
    int maxY = 0;
};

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

// The picture shows the page upright: sheet y runs left to right and sheet x bottom to
// top, shrunk by the divisor (a divisor below 1 counts as 1), with about five white pixels
// around the handwriting. Sizes beyond the range of int saturate.
PictureSize HandwritingPictureSize(const PictureBounds& bounds, int divisor);
PicturePixel HandwritingPixel(int x, int y, const PictureBounds& bounds, int divisor);

// Draws the group in black, 2 pixels wide, on white and writes it as a baseline JPEG of
// quality 75. A pen-down moves the pen, a move draws a line to its point, other kinds are
// passed over. Returns false when the file cannot be created or the encoder refuses the
// picture (a side above 65500 pixels, for one); a half-written file is then removed.
// Memory stays small whatever the picture's size: rows go to the encoder band by band.
bool WriteHandwritingJpeg(std::span<const InkPoint> points, const PictureBounds& bounds, int divisor,
                          const std::string& utf8Path);

// The same, painting bandRows rows at a time (0: as many as the encoder's band holds).
// The picture must not depend on it; tests use it to see that bands meet without seams.
bool WriteHandwritingJpegInBands(std::span<const InkPoint> points, const PictureBounds& bounds, int divisor,
                                 const std::string& utf8Path, int bandRows);

// The whole picture as RGB rows, top to bottom, 3 bytes a pixel: the pixels the JPEG
// encodes. Meant for pictures that fit in memory (tests, the benchmark's yardstick); sides
// the encoder refuses give no rows. Sets *size when size is not null.
std::vector<unsigned char> DrawHandwritingRgb(std::span<const InkPoint> points, const PictureBounds& bounds,
                                              int divisor, PictureSize* size);

// Paints the picture band by band as WriteHandwritingJpeg does and throws the rows away:
// the drawing on its own, for the benchmark.
void PaintHandwritingBands(std::span<const InkPoint> points, const PictureBounds& bounds, int divisor);

} // namespace softkey
