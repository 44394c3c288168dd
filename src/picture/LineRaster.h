// The banded line painter of handwriting pictures: the strokes of a group as 2-pixel
// lines, one byte a pixel, painted into one band of rows at a time so that a picture of
// any size needs only a band's memory.
#pragma once

#include "ink/InkPoint.h"
#include "picture/PictureGeometry.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace softkey {

constexpr unsigned char INK_GREY = 0;
constexpr unsigned char PAPER_GREY = 255;

// Rows are padded to whole blocks of this many pixels, as the JPEG encoder reads them.
constexpr int64_t ROW_ALIGN = 8;

// Segments are kept to the picture plus this much on every side, so that points far out
// in odd input neither cost time nor overflow the line arithmetic.
constexpr int64_t REACH = 16;

inline int64_t FloorDiv(int64_t a, int64_t b) // b > 0
{
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

inline int64_t CeilDiv(int64_t a, int64_t b) // b > 0
{
    return -FloorDiv(-a, b);
}

inline int64_t RoundUp(int64_t a, int64_t b) // a >= 0, b > 0
{
    return (a + b - 1) / b * b;
}

// Pixel coordinates of one line; every value lies within the picture widened by REACH.
struct Segment {
    int32_t c0;
    int32_t r0;
    int32_t c1;
    int32_t r1;

    int32_t TopRow() const { return std::min(r0, r1); }
    int32_t BottomRow() const { return std::max(r0, r1) + 1; } // the pen reaches one row below
};

// Painted rows sit in a border of spare bytes: GUARD in front of each row, a whole row
// above and below, and GUARD more at the end. The pen may then reach one pixel past every
// edge of what it paints without a test per pixel; what lands in the border is never read.
constexpr int64_t GUARD = 8;

// Bytes from one row to the next: the row padded to whole blocks of ROW_ALIGN, then the next row's guard.
inline int64_t RowPitch(int64_t width)
{
    return RoundUp(std::max<int64_t>(width, 1), ROW_ALIGN) + GUARD;
}

inline size_t CanvasBytes(int64_t rows, int64_t pitch)
{
    return static_cast<size_t>((rows + 2) * pitch + GUARD);
}

// Column 0 of the first painted row.
inline unsigned char* CanvasOrigin(unsigned char* canvas, int64_t pitch)
{
    return canvas + pitch + GUARD;
}

// How much canvas the writers paint at a time, in bytes.
constexpr int64_t BAND_BYTES = int64_t{1} << 20;

// Bytes that are always written before they are read, which a vector would clear first.
// The band canvas is one of these per thread, kept from picture to picture: a fresh
// megabyte for every picture costs more in page faults than painting it. It holds at most
// one band (about BAND_BYTES), so what is kept stays small.
class RawBuffer {
public:
    unsigned char* Get(size_t size)
    {
        if (size > capacity) {
            bytes.reset(); // never two at once
            bytes.reset(new unsigned char[size]);
            capacity = size;
        }
        return bytes.get();
    }

private:
    std::unique_ptr<unsigned char[]> bytes;
    size_t capacity = 0;
};

// The lines a group draws, in pixels and in drawing order: a pen-down places the pen and
// each move draws a line from where it was. Lines are cut to the picture widened by REACH.
void PixelSegments(std::span<const InkPoint> points, const Rect& bounds, int divisor, int64_t width, int64_t height,
                   std::vector<Segment>& segments);

// Holds the lines of a group and paints them into one band of rows at a time, one byte a
// pixel. Everything is allocated up front, so painting cannot fail between the encoder's
// calls.
class BandPainter {
public:
    // Throws std::bad_alloc when the lines do not fit in memory.
    BandPainter(std::span<const InkPoint> points, const Rect& bounds, int divisor, int64_t pictureWidth,
                int64_t pictureHeight);

    // Fills rows top .. top + count - 1 of the picture, pitch bytes apart from band on, in
    // a canvas with the guards of RowPitch. Bands come top to bottom. Each row is whitened
    // through to the next row's guard, so its padding starts out as paper.
    void Paint(int64_t top, int64_t count, unsigned char* band, int64_t pitch) noexcept;

private:
    // A thin line steps along its longer axis and rounds the other one, so the pixel of
    // step i follows from i alone; the band's share of the line is found without walking
    // the rest of it, and bands meet without seams. The pen covers each pixel of the thin
    // line and its neighbours to the right, below, and below right.
    inline void Draw(const Segment& s, int64_t top, int64_t bottom, unsigned char* band, int64_t pitch) const noexcept;

    std::vector<Segment> segments; // by top row
    size_t nextSegment = 0;        // the first not yet reached by a band
    std::vector<Segment> active;   // those that may reach the current band
    int64_t width;
};

} // namespace softkey
