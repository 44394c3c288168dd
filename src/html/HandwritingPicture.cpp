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
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

// libjpeg-turbo's module table, for the forward-DCT wrapper below; its forward_DCT slot has
// kept its place and signature from 2.0 through 3.x. Elsewhere every block goes through
// the library's DCT, which writes the same bytes, only slower.
#if defined(LIBJPEG_TURBO_VERSION_NUMBER) && LIBJPEG_TURBO_VERSION_NUMBER >= 2000000 && \
    LIBJPEG_TURBO_VERSION_NUMBER < 4000000 && __has_include(<jpegint.h>)
#include <jpegint.h>
#define SOFTKEY_REUSE_FLAT_BLOCKS 1
#else
#define SOFTKEY_REUSE_FLAT_BLOCKS 0
#endif

namespace softkey {
namespace {

constexpr int64_t kMargin = 5; // white pixels left of and above the handwriting
constexpr int kQuality = 75;
constexpr int64_t kMaxSide = JPEG_MAX_DIMENSION; // the encoder refuses longer sides
constexpr int64_t kBandBytes = int64_t{1} << 20; // rows handed to the encoder at once, in bytes
constexpr size_t kOutputBytes = size_t{1} << 16; // the encoder's output goes to the file in pieces this big

constexpr unsigned char kInk = 0;
constexpr unsigned char kPaper = 255;
// libjpeg's RGB to YCbCr weights add up to exactly one for Y and to nothing for Cb and Cr,
// so a grey pixel becomes Y = its grey and Cb = Cr = 128 without rounding. Handing the
// encoder those planes ourselves skips the colour conversion and the chroma downsampling
// and still writes the bytes its RGB path would.
constexpr unsigned char kGreyChroma = 128;

// For three components jpeg_set_defaults samples luma 2 x 2 and chroma 1 x 1: an iMCU row
// is 16 luma rows and 8 of each chroma, and each plane's rows run on to whole blocks.
constexpr int64_t kBlock = DCTSIZE;
constexpr int64_t kLumaRows = 2 * DCTSIZE;
constexpr int64_t kChromaRows = DCTSIZE;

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

void PixelSegments(std::span<const InkPoint> points, const Geometry& geometry, int64_t width, int64_t height,
                   std::vector<Segment>& segments)
{
    segments.clear();
    segments.reserve(points.size());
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

int64_t RoundUp(int64_t a, int64_t b) // a >= 0, b > 0
{
    return (a + b - 1) / b * b;
}

// Painted rows sit in a border of spare bytes: kGuard in front of each row, a whole row
// above and below, and kGuard more at the end. The pen may then reach one pixel past every
// edge of what it paints without a test per pixel; what lands in the border is never read.
constexpr int64_t kGuard = 8;

// Bytes from one row to the next: the row padded to whole blocks, then the next row's guard.
int64_t RowPitch(int64_t width)
{
    return RoundUp(std::max<int64_t>(width, 1), kBlock) + kGuard;
}

size_t CanvasBytes(int64_t rows, int64_t pitch)
{
    return static_cast<size_t>((rows + 2) * pitch + kGuard);
}

// Column 0 of the first painted row.
unsigned char* CanvasOrigin(unsigned char* canvas, int64_t pitch)
{
    return canvas + pitch + kGuard;
}

// Bytes that are always written before they are read, which a vector would clear first.
// The band canvas is one of these per thread, kept from picture to picture: a fresh
// megabyte for every picture costs more in page faults than painting it. It holds at most
// one band (about kBandBytes), so what is kept stays small.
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

// Holds the lines of a group and paints them into one band of rows at a time, one byte a
// pixel. Everything is allocated up front, so painting cannot fail between the encoder's
// calls.
class BandPainter {
public:
    BandPainter(std::span<const InkPoint> points, const PictureBounds& bounds, int divisor, int64_t pictureWidth,
                int64_t pictureHeight)
        : width(pictureWidth)
    {
        std::vector<Segment> lines;
        PixelSegments(points, Geometry(bounds, divisor), pictureWidth, pictureHeight, lines);
        // A counting sort by top row: top rows lie in -kReach .. height - 1 + kReach, and a
        // picture has more lines than rows only when it is small.
        std::vector<size_t> firstOfRow(static_cast<size_t>(std::max<int64_t>(pictureHeight, 0) + 2 * kReach + 1));
        for (const Segment& line : lines) {
            ++firstOfRow[static_cast<size_t>(line.TopRow() + kReach + 1)];
        }
        for (size_t i = 1; i < firstOfRow.size(); ++i) {
            firstOfRow[i] += firstOfRow[i - 1];
        }
        segments.resize(lines.size());
        for (const Segment& line : lines) {
            segments[firstOfRow[static_cast<size_t>(line.TopRow() + kReach)]++] = line;
        }
        active.reserve(segments.size());
    }

    // Fills rows top .. top + count - 1 of the picture, pitch bytes apart from band on, in
    // a canvas with the guards of RowPitch. Bands come top to bottom. Each row is whitened
    // through to the next row's guard, so its padding starts out as paper.
    void Paint(int64_t top, int64_t count, unsigned char* band, int64_t pitch) noexcept
    {
        std::memset(band - kGuard, kPaper, static_cast<size_t>(count * pitch));
        const int64_t bottom = top + count;
        while (nextSegment < segments.size() && segments[nextSegment].TopRow() < bottom) {
            active.push_back(segments[nextSegment++]);
        }
        for (size_t i = 0; i < active.size();) {
            if (active[i].BottomRow() < top) {
                active[i] = active.back(); // finished for good: bands only move down
                active.pop_back();
                continue;
            }
            Draw(active[i], top, bottom, band, pitch);
            ++i;
        }
    }

private:
    // A thin line steps along its longer axis and rounds the other one, so the pixel of
    // step i follows from i alone; the band's share of the line is found without walking
    // the rest of it, and bands meet without seams. The pen covers each pixel of the thin
    // line and its neighbours to the right, below, and below right.
    void Draw(const Segment& s, int64_t top, int64_t bottom, unsigned char* band, int64_t pitch) const noexcept
    {
        const int64_t dc = int64_t{s.c1} - s.c0;
        const int64_t dr = int64_t{s.r1} - s.r0;
        const bool alongColumns = std::abs(dc) >= std::abs(dr);
        const int64_t n = std::max(std::abs(dc), std::abs(dr)); // steps
        const int64_t a = std::min(std::abs(dc), std::abs(dr)); // moves on the shorter axis
        const int64_t columnSign = dc < 0 ? -1 : 1;
        const int64_t rowSign = dr < 0 ? -1 : 1;

        // The pen at (c, r) touches the band when r is in top - 1 .. bottom - 1 and the
        // picture when c is in -1 .. width - 1. Most lines lie there whole.
        int64_t first = 0;
        int64_t last = n;
        const bool whole = std::min(s.c0, s.c1) >= -1 && std::max(s.c0, s.c1) <= width - 1 &&
                           std::min(s.r0, s.r1) >= top - 1 && std::max(s.r0, s.r1) <= bottom - 1;
        if (!whole) {
            const int64_t major0 = alongColumns ? s.c0 : s.r0;
            const int64_t majorSign = alongColumns ? columnSign : rowSign;
            const int64_t majorLow = alongColumns ? -1 : top - 1;
            const int64_t majorHigh = alongColumns ? width - 1 : bottom - 1;
            const int64_t minor0 = alongColumns ? s.r0 : s.c0;
            const int64_t minorSign = alongColumns ? rowSign : columnSign;
            const int64_t minorLow = alongColumns ? top - 1 : -1;
            const int64_t minorHigh = alongColumns ? bottom - 1 : width - 1;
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
        }

        const int64_t twoN = std::max<int64_t>(2 * n, 1); // a lone dot has n = 0
        const int64_t start = 2 * first * a + n;
        int64_t remainder = start % twoN;
        const int64_t q = start / twoN;
        const int64_t column = s.c0 + columnSign * (alongColumns ? first : q);
        const int64_t row = s.r0 + rowSign * (alongColumns ? q : first);
        const int64_t majorStep = alongColumns ? columnSign : rowSign * pitch;
        const int64_t minorStep = alongColumns ? rowSign * pitch : columnSign;

        // From column -1 of row top - 1 to column width of row bottom: all within the guards.
        unsigned char* pen = band + (row - top) * pitch + column;
        for (int64_t i = first; i <= last; ++i) {
            pen[0] = kInk;
            pen[1] = kInk;
            pen[pitch] = kInk;
            pen[pitch + 1] = kInk;
            pen += majorStep;
            remainder += 2 * a;
            if (remainder >= twoN) {
                remainder -= twoN;
                pen += minorStep;
            }
        }
    }

    std::vector<Segment> segments; // by top row
    size_t nextSegment = 0;        // the first not yet reached by a band
    std::vector<Segment> active;   // those that may reach the current band
    int64_t width;
};

// The picture as the encoder's raw input takes it: bands of whole iMCU rows of luma, each
// row widened to whole blocks by repeating its last pixel and the last row repeated below
// the picture, as the library pads its own planes; and one row of neutral chroma that every
// chroma row shares, since the encoder only reads its input.
class RawBands {
public:
    // paintRows is how many rows the painter gets at a time, 0 for a whole band.
    RawBands(std::span<const InkPoint> points, const PictureBounds& bounds, int divisor, int64_t pictureWidth,
             int64_t pictureHeight, int64_t paintRows)
        : painter(points, bounds, divisor, pictureWidth, pictureHeight), width(std::max<int64_t>(pictureWidth, 1)),
          height(std::max<int64_t>(pictureHeight, 1)), stride(RoundUp(width, kBlock)), pitch(RowPitch(width))
    {
        const int64_t wanted =
            paintRows > 0 ? RoundUp(paintRows, kLumaRows) : kBandBytes / pitch / kLumaRows * kLumaRows;
        bandRows = std::clamp<int64_t>(wanted, kLumaRows, RoundUp(height, kLumaRows));
        pieceRows = paintRows > 0 ? paintRows : bandRows;
        static thread_local RawBuffer canvas;
        band = CanvasOrigin(canvas.Get(CanvasBytes(bandRows, pitch)), pitch);
        lumaRows.resize(static_cast<size_t>(bandRows));
        chroma.assign(static_cast<size_t>(RoundUp(CeilDiv(width, 2), kBlock)), kGreyChroma);
        chromaRows.assign(static_cast<size_t>(kChromaRows), chroma.data());
    }

    // Whether the started encoder reads no further than these rows reach.
    bool Fit(const jpeg_compress_struct& info) const
    {
        if (info.num_components != 3 || info.max_v_samp_factor * kBlock != kLumaRows) {
            return false;
        }
        const jpeg_component_info* c = info.comp_info;
        const auto chromaWidth = static_cast<int64_t>(chroma.size());
        return c[0].v_samp_factor * kBlock == kLumaRows && c[0].width_in_blocks * kBlock <= stride &&
               c[1].v_samp_factor * kBlock == kChromaRows && c[1].width_in_blocks * kBlock <= chromaWidth &&
               c[2].v_samp_factor * kBlock == kChromaRows && c[2].width_in_blocks * kBlock <= chromaWidth;
    }

    // Paints and pads the band of picture rows from top on; returns how many rows of the
    // picture it holds. LumaRows() then has whole iMCU rows for all of them.
    int64_t Fill(int64_t top) noexcept
    {
        const int64_t count = std::min(bandRows, height - top);
        for (int64_t done = 0; done < count; done += pieceRows) {
            painter.Paint(top + done, std::min(pieceRows, count - done), band + done * pitch, pitch);
        }
        if (stride > width) {
            for (int64_t i = 0; i < count; ++i) {
                unsigned char* const row = band + i * pitch;
                std::memset(row + width, row[width - 1], static_cast<size_t>(stride - width));
            }
        }
        for (int64_t i = 0; i < bandRows; ++i) {
            lumaRows[static_cast<size_t>(i)] = band + std::min(i, count - 1) * pitch;
        }
        return count;
    }

    JSAMPARRAY LumaRows() { return lumaRows.data(); }
    JSAMPARRAY ChromaRows() { return chromaRows.data(); }

private:
    BandPainter painter;
    int64_t width;
    int64_t height;
    int64_t stride; // of the rows the encoder reads
    int64_t pitch;  // of the rows in memory
    int64_t bandRows = kLumaRows;
    int64_t pieceRows = kLumaRows;
    unsigned char* band = nullptr;
    std::vector<JSAMPROW> lumaRows;
    std::vector<unsigned char> chroma;
    std::vector<JSAMPROW> chromaRows;
};

// libjpeg reports errors by calling error_exit, which must not return; ours jumps back to
// the encoding function instead of ending the process.
struct JpegErrors {
    jpeg_error_mgr manager; // first, so libjpeg's pointer to it is one to the whole
    std::jmp_buf jump;
};

[[noreturn]] void JumpBack(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

void KeepQuiet(j_common_ptr) {}

[[noreturn]] void FailWrite(j_compress_ptr info)
{
    info->err->msg_code = JERR_FILE_WRITE;
    info->err->error_exit(reinterpret_cast<j_common_ptr>(info));
    std::abort(); // error_exit does not return
}

// Output gathered in large pieces: most pictures take a single write, where the library's
// stdio destination would make several.
struct FileOutput {
    jpeg_destination_mgr manager; // first, so libjpeg's pointer to it is one to the whole
    std::FILE* file = nullptr;
    unsigned char* buffer = nullptr; // kOutputBytes
};

void StartOutput(j_compress_ptr info)
{
    auto* out = reinterpret_cast<FileOutput*>(info->dest);
    out->manager.next_output_byte = out->buffer;
    out->manager.free_in_buffer = kOutputBytes;
}

boolean FlushOutput(j_compress_ptr info)
{
    auto* out = reinterpret_cast<FileOutput*>(info->dest);
    if (std::fwrite(out->buffer, 1, kOutputBytes, out->file) != kOutputBytes) {
        FailWrite(info);
    }
    StartOutput(info);
    return TRUE;
}

void FinishOutput(j_compress_ptr info)
{
    auto* out = reinterpret_cast<FileOutput*>(info->dest);
    const size_t used = kOutputBytes - out->manager.free_in_buffer;
    if (std::fwrite(out->buffer, 1, used, out->file) != used || std::fflush(out->file) != 0) {
        FailWrite(info);
    }
}

#if SOFTKEY_REUSE_FLAT_BLOCKS
// Most blocks of a picture are plain paper and every chroma block is flat grey, and the
// library's DCT gives a flat block of a component the same coefficients every time. Its
// forward DCT is wrapped to transform the first flat block of each value and hand out
// copies of the result after that, which takes over a third off the encoding; the file
// cannot differ, as every coefficient still comes from the library.
struct FlatBlocks {
    decltype(jpeg_forward_dct::forward_DCT) transform = nullptr;
    struct Known {
        int value = -1; // none yet
        JBLOCK coefficients;
    } known[MAX_COMPONENTS];
};

void TransformBlocks(j_compress_ptr info, jpeg_component_info* component, JSAMPARRAY samples, JBLOCKROW blocks,
                     JDIMENSION startRow, JDIMENSION startColumn, JDIMENSION count)
{
    auto* flat = static_cast<FlatBlocks*>(info->client_data);
    const JSAMPROW* rows = samples + startRow;
    for (JDIMENSION b = 0; b < count; ++b) {
        const JDIMENSION column = startColumn + b * DCTSIZE;
        uint64_t eight;
        std::memcpy(&eight, rows[0] + column, sizeof eight);
        const uint64_t same = (eight & 0xFF) * 0x0101010101010101u; // its first sample eight times
        bool isFlat = eight == same;
        for (int r = 1; r < DCTSIZE && isFlat; ++r) {
            std::memcpy(&eight, rows[r] + column, sizeof eight);
            isFlat = eight == same;
        }
        if (!isFlat) {
            flat->transform(info, component, samples, blocks + b, startRow, column, 1);
            continue;
        }
        FlatBlocks::Known& known = flat->known[component->component_index];
        const auto value = static_cast<int>(same & 0xFF);
        if (known.value != value) {
            flat->transform(info, component, samples, &known.coefficients, startRow, column, 1);
            known.value = value;
        }
        std::memcpy(blocks[b], known.coefficients, sizeof(JBLOCK));
    }
}
#else
struct FlatBlocks {};
#endif

struct JpegJob {
    jpeg_compress_struct compressor;
    JpegErrors errors;
    FileOutput output;
    FlatBlocks flat;
};

// longjmp skips destructors, so this frame holds only plain values; what outlives a jump
// (the job, the bands) belongs to the caller.
bool EncodeBands(JpegJob& job, JDIMENSION width, JDIMENSION height, RawBands& bands)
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
    job.output.manager.init_destination = StartOutput;
    job.output.manager.empty_output_buffer = FlushOutput;
    job.output.manager.term_destination = FinishOutput;
    info->dest = &job.output.manager;
    info->image_width = width;
    info->image_height = height;
    // Set up as for RGB rows, so that markers, tables and sampling are those of the RGB
    // path; only the planes come from us.
    info->input_components = 3;
    info->in_color_space = JCS_RGB;
    jpeg_set_defaults(info);
    jpeg_set_quality(info, kQuality, TRUE);
    info->raw_data_in = TRUE;
    jpeg_start_compress(info, TRUE);
    if (!bands.Fit(*info)) {
        jpeg_destroy_compress(info);
        return false;
    }
#if SOFTKEY_REUSE_FLAT_BLOCKS
    job.flat.transform = info->fdct->forward_DCT;
    info->client_data = &job.flat;
    info->fdct->forward_DCT = TransformBlocks;
#endif
    JSAMPARRAY planes[3] = {nullptr, bands.ChromaRows(), bands.ChromaRows()};
    while (info->next_scanline < info->image_height) {
        const int64_t count = bands.Fill(info->next_scanline);
        for (int64_t done = 0; done < count; done += kLumaRows) {
            planes[0] = bands.LumaRows() + done;
            if (jpeg_write_raw_data(info, planes, kLumaRows) != kLumaRows) {
                // Our destination never suspends; anything short is an error.
                jpeg_destroy_compress(info);
                return false;
            }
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

    std::optional<RawBands> bands;
    std::unique_ptr<unsigned char[]> output;
    try {
        bands.emplace(points, bounds, divisor, paintWidth, paintHeight, std::max(bandRows, 0));
        output.reset(new unsigned char[kOutputBytes]);
    } catch (const std::bad_alloc&) {
        return false;
    }

    FilePtr file = OpenFile(utf8Path, "wb");
    if (!file) {
        return false;
    }
    // Our pieces are larger than the stream's buffer; copying them through it gains nothing.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    JpegJob job{};
    job.output.file = file.get();
    job.output.buffer = output.get();
    bool ok = EncodeBands(job, jpegWidth, jpegHeight, *bands);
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

std::vector<unsigned char> DrawHandwritingRgb(std::span<const InkPoint> points, const PictureBounds& bounds,
                                              int divisor, PictureSize* size)
{
    const int64_t width = SideLength(bounds.minY, bounds.maxY, divisor);
    const int64_t height = SideLength(bounds.minX, bounds.maxX, divisor);
    if (size != nullptr) {
        *size = {SaturatedInt(width), SaturatedInt(height)};
    }
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        return {};
    }
    // Bands of a height the encoder's never have: a seam in either shows as a difference
    // between the two.
    constexpr int64_t kRows = 100;
    BandPainter painter(points, bounds, divisor, width, height);
    const int64_t pitch = RowPitch(width);
    RawBuffer canvas;
    unsigned char* const grey = CanvasOrigin(canvas.Get(CanvasBytes(std::min(kRows, height), pitch)), pitch);
    std::vector<unsigned char> rgb(static_cast<size_t>(width * height * 3));
    unsigned char* out = rgb.data();
    for (int64_t top = 0; top < height; top += kRows) {
        const int64_t count = std::min(kRows, height - top);
        painter.Paint(top, count, grey, pitch);
        for (int64_t r = 0; r < count; ++r) {
            const unsigned char* const row = grey + r * pitch;
            for (int64_t c = 0; c < width; ++c) {
                out[0] = out[1] = out[2] = row[c];
                out += 3;
            }
        }
    }
    return rgb;
}

void PaintHandwritingBands(std::span<const InkPoint> points, const PictureBounds& bounds, int divisor)
{
    const int64_t width = SideLength(bounds.minY, bounds.maxY, divisor);
    const int64_t height = SideLength(bounds.minX, bounds.maxX, divisor);
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        return;
    }
    RawBands bands(points, bounds, divisor, width, height, 0);
    int64_t top = 0;
    while (top < height) {
        top += bands.Fill(top);
    }
}

} // namespace softkey
