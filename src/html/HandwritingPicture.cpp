// Rendering of one handwriting group into a JPEG picture.
#include "html/HandwritingPicture.h"

#include "platform/Files.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <vector>

#include <jpeglib.h>

namespace softkey {
namespace {

constexpr int64_t kMargin = 5; // white pixels left of and above the handwriting
constexpr int kQuality = 75;
constexpr int64_t kMaxSide = JPEG_MAX_DIMENSION; // the encoder refuses longer sides
constexpr int64_t kBandBytes = int64_t{1} << 20; // rows handed to the encoder at once, in bytes

// Segments are kept to the picture plus this much on every side, so that points far out
// in odd input neither cost time nor overflow the line arithmetic.
constexpr int64_t kReach = 16;

struct Geometry {
    int64_t divisor;
    int64_t minX;
    int64_t maxX;
    int64_t minY;

    Geometry(const PictureBounds& bounds, int d)
        : divisor(std::max(d, 1)), minX(bounds.minX), maxX(bounds.maxX), minY(bounds.minY)
    {
    }

    // Divisions truncate toward zero for negative coordinates too: -15 / 10 is -1, not -2.
    int64_t Column(int64_t y) const { return y / divisor - (minY / divisor - kMargin); }
    int64_t Row(int64_t x) const { return (maxX + minX - x) / divisor - (minX / divisor - kMargin); }
};

int64_t SideLength(int64_t low, int64_t high, int divisor)
{
    return (high - low + 1) / std::max(divisor, 1) + 2 * kMargin;
}

// Pixel coordinates of one line; every value lies within the picture widened by kReach.
struct Segment {
    int32_t c0;
    int32_t r0;
    int32_t c1;
    int32_t r1;

    int32_t TopRow() const { return std::min(r0, r1); }
    int32_t BottomRow() const { return std::max(r0, r1) + 1; } // the pen reaches one row below
};

// Cuts the line from (c0, r0) to (c1, r1) to the widened picture. Lines already inside keep
// their exact ends; cut ends are rounded, which moves the visible part by under a pixel.
std::optional<Segment> KeepNearPicture(int64_t c0, int64_t r0, int64_t c1, int64_t r1, int64_t width,
                                       int64_t height)
{
    const int64_t low = -kReach;
    const int64_t lastColumn = width - 1 + kReach;
    const int64_t lastRow = height - 1 + kReach;
    auto inside = [&](int64_t c, int64_t r) { return c >= low && c <= lastColumn && r >= low && r <= lastRow; };
    if (inside(c0, r0) && inside(c1, r1)) {
        return Segment{static_cast<int32_t>(c0), static_cast<int32_t>(r0), static_cast<int32_t>(c1),
                       static_cast<int32_t>(r1)};
    }

    // Liang-Barsky: each side of the window bounds the part t0..t1 of the line, p * t <= q.
    const double dc = static_cast<double>(c1 - c0);
    const double dr = static_cast<double>(r1 - r0);
    double t0 = 0.0;
    double t1 = 1.0;
    auto side = [&](double p, double q) {
        if (p == 0.0) {
            return q >= 0.0;
        }
        const double t = q / p;
        if (p < 0.0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        return t0 <= t1;
    };
    if (!side(-dc, static_cast<double>(c0 - low)) || !side(dc, static_cast<double>(lastColumn - c0)) ||
        !side(-dr, static_cast<double>(r0 - low)) || !side(dr, static_cast<double>(lastRow - r0))) {
        return std::nullopt;
    }
    auto at = [](int64_t start, double delta, double t, int64_t first, int64_t last) {
        const auto v = static_cast<int64_t>(std::llround(static_cast<double>(start) + delta * t));
        return static_cast<int32_t>(std::clamp(v, first, last));
    };
    return Segment{at(c0, dc, t0, low, lastColumn), at(r0, dr, t0, low, lastRow), at(c0, dc, t1, low, lastColumn),
                   at(r0, dr, t1, low, lastRow)};
}

std::vector<Segment> PixelSegments(std::span<const InkPoint> points, const Geometry& geometry, int64_t width,
                                   int64_t height)
{
    std::vector<Segment> segments;
    bool penPlaced = false;
    int64_t column = 0;
    int64_t row = 0;
    for (const InkPoint& point : points) {
        if (point.kind != INK_PEN_DOWN && point.kind != INK_PEN_MOVE) {
            continue;
        }
        const int64_t c = geometry.Column(point.y);
        const int64_t r = geometry.Row(point.x);
        // A move before any pen-down has nowhere to draw from; it only places the pen.
        if (point.kind == INK_PEN_MOVE && penPlaced) {
            if (auto segment = KeepNearPicture(column, row, c, r, width, height)) {
                segments.push_back(*segment);
            }
        }
        column = c;
        row = r;
        penPlaced = true;
    }
    return segments;
}

int64_t FloorDiv(int64_t a, int64_t b) // b > 0
{
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

int64_t CeilDiv(int64_t a, int64_t b) // b > 0
{
    return -FloorDiv(-a, b);
}

// Holds the lines of a group and paints them into one band of rows at a time. Everything is
// allocated up front, so painting cannot fail between the encoder's calls.
class BandPainter {
public:
    // rowsPerBand 0 picks about kBandBytes worth of rows.
    BandPainter(std::vector<Segment> lines, int64_t pictureWidth, int64_t pictureHeight, int64_t rowsPerBand)
        : segments(std::move(lines)), width(pictureWidth)
    {
        std::sort(segments.begin(), segments.end(),
                  [](const Segment& a, const Segment& b) { return a.TopRow() < b.TopRow(); });
        active.reserve(segments.size());
        const int64_t stride = std::max<int64_t>(width, 1) * 3;
        const int64_t wanted = rowsPerBand > 0 ? rowsPerBand : kBandBytes / stride;
        bandRows = std::clamp<int64_t>(wanted, 1, std::max<int64_t>(pictureHeight, 1));
        pixels.resize(static_cast<size_t>(stride * bandRows));
        rows.resize(static_cast<size_t>(bandRows));
        for (int64_t i = 0; i < bandRows; ++i) {
            rows[static_cast<size_t>(i)] = pixels.data() + i * stride;
        }
    }

    int64_t BandRows() const { return bandRows; }
    JSAMPARRAY Rows() { return rows.data(); }

    // Fills rows top .. top + count - 1 (count <= BandRows()).
    void Paint(int64_t top, int64_t count) noexcept
    {
        std::memset(pixels.data(), 255, static_cast<size_t>(width * 3 * count));
        const int64_t bottom = top + count;
        while (nextSegment < segments.size() && segments[nextSegment].TopRow() < bottom) {
            active.push_back(nextSegment++);
        }
        for (size_t i = 0; i < active.size();) {
            const Segment& segment = segments[active[i]];
            if (segment.BottomRow() < top) {
                active[i] = active.back(); // finished for good: bands only move down
                active.pop_back();
                continue;
            }
            Draw(segment, top, bottom);
            ++i;
        }
    }

private:
    // A thin line steps along its longer axis and rounds the other one, so the pixel of
    // step i follows from i alone; the band's share of the line is found without walking
    // the rest of it, and bands meet without seams. The pen covers each pixel of the thin
    // line and its neighbours to the right, below, and below right.
    void Draw(const Segment& s, int64_t top, int64_t bottom) noexcept
    {
        const int64_t dc = int64_t{s.c1} - s.c0;
        const int64_t dr = int64_t{s.r1} - s.r0;
        const bool alongColumns = std::abs(dc) >= std::abs(dr);
        const int64_t n = std::max(std::abs(dc), std::abs(dr)); // steps
        const int64_t a = std::min(std::abs(dc), std::abs(dr)); // moves on the shorter axis
        const int64_t columnSign = dc < 0 ? -1 : 1;
        const int64_t rowSign = dr < 0 ? -1 : 1;

        // The pen at (c, r) touches the band when r is in top - 1 .. bottom - 1 and the
        // picture when c is in -1 .. width - 1.
        const int64_t major0 = alongColumns ? s.c0 : s.r0;
        const int64_t majorSign = alongColumns ? columnSign : rowSign;
        const int64_t majorLow = alongColumns ? -1 : top - 1;
        const int64_t majorHigh = alongColumns ? width - 1 : bottom - 1;
        const int64_t minor0 = alongColumns ? s.r0 : s.c0;
        const int64_t minorSign = alongColumns ? rowSign : columnSign;
        const int64_t minorLow = alongColumns ? top - 1 : -1;
        const int64_t minorHigh = alongColumns ? bottom - 1 : width - 1;

        int64_t first = 0;
        int64_t last = n;
        if (majorSign > 0) {
            first = std::max(first, majorLow - major0);
            last = std::min(last, majorHigh - major0);
        } else {
            first = std::max(first, major0 - majorHigh);
            last = std::min(last, major0 - majorLow);
        }
        // Step i moves q(i) = floor((2 i a + n) / 2n) along the shorter axis.
        const int64_t qLow = minorSign > 0 ? minorLow - minor0 : minor0 - minorHigh;
        const int64_t qHigh = minorSign > 0 ? minorHigh - minor0 : minor0 - minorLow;
        if (a == 0) {
            if (qLow > 0 || qHigh < 0) {
                return;
            }
        } else {
            first = std::max(first, CeilDiv(2 * n * qLow - n, 2 * a));
            last = std::min(last, FloorDiv(2 * n * (qHigh + 1) - n - 1, 2 * a));
        }
        if (first > last) {
            return;
        }

        const int64_t twoN = std::max<int64_t>(2 * n, 1); // a lone dot has n = 0
        const int64_t start = 2 * first * a + n;
        int64_t remainder = start % twoN;
        const int64_t q = start / twoN;
        int64_t column = s.c0 + columnSign * (alongColumns ? first : q);
        int64_t row = s.r0 + rowSign * (alongColumns ? q : first);
        const int64_t majorColumnStep = alongColumns ? columnSign : 0;
        const int64_t majorRowStep = alongColumns ? 0 : rowSign;
        const int64_t minorColumnStep = alongColumns ? 0 : columnSign;
        const int64_t minorRowStep = alongColumns ? rowSign : 0;
        unsigned char* const band = pixels.data();
        const int64_t stride = width * 3;

        for (int64_t i = first; i <= last; ++i) {
            for (int64_t y = row; y <= row + 1; ++y) {
                if (y < top || y >= bottom) {
                    continue;
                }
                unsigned char* line = band + (y - top) * stride;
                for (int64_t x = column; x <= column + 1; ++x) {
                    if (x >= 0 && x < width) {
                        line[x * 3] = 0;
                        line[x * 3 + 1] = 0;
                        line[x * 3 + 2] = 0;
                    }
                }
            }
            column += majorColumnStep;
            row += majorRowStep;
            remainder += 2 * a;
            if (remainder >= twoN) {
                remainder -= twoN;
                column += minorColumnStep;
                row += minorRowStep;
            }
        }
    }

    std::vector<Segment> segments; // by top row
    size_t nextSegment = 0;        // the first not yet reached by a band
    std::vector<size_t> active;    // segments that may reach the current band
    int64_t width;
    int64_t bandRows = 1;
    std::vector<unsigned char> pixels;
    std::vector<JSAMPROW> rows;
};

// libjpeg reports errors by calling error_exit, which must not return; ours jumps back to
// the encoding function instead of ending the process.
struct JpegErrors {
    jpeg_error_mgr manager; // first, so libjpeg's pointer to it is one to the whole
    std::jmp_buf jump;
};

struct JpegJob {
    jpeg_compress_struct compressor;
    JpegErrors errors;
};

[[noreturn]] void JumpBack(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

void KeepQuiet(j_common_ptr) {}

// longjmp skips destructors, so this frame holds only plain values; what outlives a jump
// (the job, the painter) belongs to the caller.
bool EncodeBands(JpegJob& job, std::FILE* out, JDIMENSION width, JDIMENSION height, BandPainter& painter)
{
    jpeg_compress_struct* const info = &job.compressor;
    info->err = jpeg_std_error(&job.errors.manager);
    job.errors.manager.error_exit = JumpBack;
    job.errors.manager.output_message = KeepQuiet;
    if (setjmp(job.errors.jump) != 0) {
        jpeg_destroy_compress(info);
        return false;
    }
    jpeg_create_compress(info);
    jpeg_stdio_dest(info, out);
    info->image_width = width;
    info->image_height = height;
    info->input_components = 3;
    info->in_color_space = JCS_RGB;
    jpeg_set_defaults(info);
    jpeg_set_quality(info, kQuality, TRUE);
    jpeg_start_compress(info, TRUE);
    while (info->next_scanline < info->image_height) {
        const int64_t top = info->next_scanline;
        const int64_t count = std::min<int64_t>(painter.BandRows(), int64_t{height} - top);
        painter.Paint(top, count);
        JSAMPARRAY rows = painter.Rows();
        const JDIMENSION written = jpeg_write_scanlines(info, rows, static_cast<JDIMENSION>(count));
        if (written != static_cast<JDIMENSION>(count)) {
            // A file destination never suspends; anything short is an error.
            jpeg_destroy_compress(info);
            return false;
        }
    }
    jpeg_finish_compress(info);
    jpeg_destroy_compress(info);
    return true;
}

int SaturatedInt(int64_t v)
{
    return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

} // namespace

PictureSize HandwritingPictureSize(const PictureBounds& bounds, int divisor)
{
    return {SaturatedInt(SideLength(bounds.minY, bounds.maxY, divisor)),
            SaturatedInt(SideLength(bounds.minX, bounds.maxX, divisor))};
}

PicturePixel HandwritingPixel(int x, int y, const PictureBounds& bounds, int divisor)
{
    const Geometry geometry(bounds, divisor);
    return {geometry.Column(y), geometry.Row(x)};
}

bool WriteHandwritingJpeg(std::span<const InkPoint> points, const PictureBounds& bounds, int divisor,
                          const std::string& utf8Path)
{
    return WriteHandwritingJpegInBands(points, bounds, divisor, utf8Path, 0);
}

bool WriteHandwritingJpegInBands(std::span<const InkPoint> points, const PictureBounds& bounds, int divisor,
                                 const std::string& utf8Path, int bandRows)
{
    const int64_t width = SideLength(bounds.minY, bounds.maxY, divisor);
    const int64_t height = SideLength(bounds.minX, bounds.maxX, divisor);
    // Sides the encoder refuses still go to it, so that it is the one to refuse them, but
    // one past its limit is enough for that, and the buffers stay sized for a valid picture.
    const auto jpegWidth = static_cast<JDIMENSION>(std::clamp<int64_t>(width, 0, kMaxSide + 1));
    const auto jpegHeight = static_cast<JDIMENSION>(std::clamp<int64_t>(height, 0, kMaxSide + 1));
    const int64_t paintWidth = std::clamp<int64_t>(width, 0, kMaxSide);
    const int64_t paintHeight = std::clamp<int64_t>(height, 0, kMaxSide);

    std::optional<BandPainter> painter;
    try {
        painter.emplace(PixelSegments(points, Geometry(bounds, divisor), paintWidth, paintHeight), paintWidth,
                        paintHeight, std::max(bandRows, 0));
    } catch (const std::bad_alloc&) {
        return false;
    }

    FilePtr file = OpenFile(utf8Path, "wb");
    if (!file) {
        return false;
    }
    JpegJob job{};
    bool ok = EncodeBands(job, file.get(), jpegWidth, jpegHeight, *painter);
    // Closing flushes the last bytes; a full disk may only show here.
    if (std::fclose(file.release()) != 0) {
        ok = false;
    }
    if (!ok) {
        try {
            std::error_code ignored;
            std::filesystem::remove(PathFromUtf8(utf8Path), ignored);
        } catch (const std::bad_alloc&) {
            // The partial file stays; the caller still learns of the failure.
        }
    }
    return ok;
}

} // namespace softkey
