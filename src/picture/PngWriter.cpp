// Encoding a handwriting picture with libpng, band by band, one bit a pixel.
#include "picture/PngWriter.h"

#include "picture/LineRaster.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstring>
#include <optional>
#include <vector>

#include <png.h>
#include <zlib.h>

namespace softkey {
namespace {

// A picture holds only paper and ink, so one bit a pixel says all of it: paper is 1, ink 0,
// which a decoder turns back into grey 255 and 0. Over the benchmark's corpus the files
// come out about a fifth smaller than at eight bits a pixel, and it is faster.
constexpr int BIT_DEPTH = 1;

// Rows of a picture are long runs of the same bytes. zlib's run-length strategy finds them
// at a fraction of the time of its default search, with files no larger; its slowest
// search saves a tenth more at over twenty times the time.
constexpr int COMPRESSION_LEVEL = 6;
constexpr int COMPRESSION_STRATEGY = Z_RLE;

// Each byte of the canvas is paper (255) or ink (0). Eight of them, first pixel in the
// highest bit, through one multiplication: the low bit of byte i moves to bit 63 - i, and
// no two of the products meet, so nothing carries.
inline unsigned char PackEight(const unsigned char* grey)
{
    if constexpr (std::endian::native == std::endian::little) {
        uint64_t eight;
        std::memcpy(&eight, grey, sizeof eight);
        return static_cast<unsigned char>(((eight & 0x0101010101010101u) * 0x8040201008040201u) >> 56);
    } else {
        unsigned char bits = 0;
        for (int i = 0; i < 8; ++i) {
            bits = static_cast<unsigned char>(bits << 1 | (grey[i] & 1));
        }
        return bits;
    }
}

// Packs one row of width pixels; the bits after the last pixel of the last byte are paper.
// The row must be readable up to whole blocks of 8 pixels, as canvas rows are.
void PackRow(const unsigned char* grey, int64_t width, unsigned char* bits)
{
    const int64_t bytes = (width + 7) / 8;
    for (int64_t i = 0; i < bytes; ++i) {
        bits[i] = PackEight(grey + 8 * i);
    }
    if (width % 8 != 0) {
        bits[bytes - 1] |= static_cast<unsigned char>(0xFF >> (width % 8));
    }
}

[[noreturn]] void FailQuietly(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp)
{
}

void WriteData(png_structp png, png_bytep data, size_t size)
{
    if (!static_cast<BufferedSink*>(png_get_io_ptr(png))->WriteBytes(data, size)) {
        png_error(png, "write failed");
    }
}

void FlushNothing(png_structp)
{
}

} // namespace

// Everything an encoding needs, allocated before the encoder starts.
struct PngPictureWriter::Job {
    Job(std::span<const InkPoint> points, const Rect& bounds, int divisor, int64_t pictureWidth, int64_t pictureHeight,
        int64_t paintRows)
        : width(pictureWidth), height(pictureHeight),
          painter(points, bounds, divisor, std::clamp<int64_t>(width, 0, PICTURE_MAX_SIDE),
                  std::clamp<int64_t>(height, 0, PICTURE_MAX_SIDE)),
          pitch(RowPitch(std::clamp<int64_t>(width, 1, PICTURE_MAX_SIDE)))
    {
        const int64_t rows = std::clamp<int64_t>(height, 1, PICTURE_MAX_SIDE);
        bandRows = std::clamp<int64_t>(paintRows > 0 ? paintRows : BAND_BYTES / pitch, 1, rows);
        static thread_local RawBuffer canvas;
        band = CanvasOrigin(canvas.Get(CanvasBytes(bandRows, pitch)), pitch);
        bits.resize(static_cast<size_t>(pitch / 8 + 1));
    }

    int64_t width; // as the geometry gives them, perhaps out of range
    int64_t height;
    BandPainter painter;
    int64_t pitch;
    int64_t bandRows = 1;
    unsigned char* band = nullptr;
    std::vector<unsigned char> bits;    // one packed row
    std::optional<BufferedSink> output; // in front of the sink of the encoding

    bool Encode(IByteSink& sink);
};

// longjmp skips destructors, so this frame holds only plain values; what outlives a jump
// (the job and its buffers) belongs to the caller.
bool PngPictureWriter::Job::Encode(IByteSink& sink)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, FailQuietly, IgnoreWarning);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    output.emplace(sink);
    png_set_write_fn(png, &*output, WriteData, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), BIT_DEPTH,
                 PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Filters predict bytes from their neighbours, which says nothing useful about packed bits.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, COMPRESSION_LEVEL);
    png_set_compression_strategy(png, COMPRESSION_STRATEGY);
    png_write_info(png, info);
    for (int64_t top = 0; top < height; top += bandRows) {
        const int64_t count = std::min(bandRows, height - top);
        painter.Paint(top, count, band, pitch);
        for (int64_t r = 0; r < count; ++r) {
            PackRow(band + r * pitch, width, bits.data());
            png_write_row(png, bits.data());
        }
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return output->Flush();
}

PngPictureWriter::PngPictureWriter(std::span<const InkPoint> points, const Rect& bounds, int divisor, int64_t paintRows)
    : job(std::make_unique<Job>(points, bounds, divisor, PictureWidth(bounds, divisor), PictureHeight(bounds, divisor),
                                std::max<int64_t>(paintRows, 0)))
{
}

PngPictureWriter::~PngPictureWriter() = default;

bool PngPictureWriter::Encode(IByteSink& out)
{
    if (!PictureFits(job->width, job->height)) {
        return false;
    }
    return job->Encode(out);
}

} // namespace softkey
