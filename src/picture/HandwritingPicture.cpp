// A handwriting group's picture as a file: the writer set up, the file opened, encoded,
// closed, and removed again when anything failed.
#include "picture/HandwritingPictureInternal.h"

#include "picture/JpegWriter.h"
#include "picture/LineRaster.h"
#include "platform/Files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>

namespace softkey {

bool WriteHandwritingJpeg(std::span<const InkPoint> points, const PictureBounds& bounds, int divisor,
                          const std::string& utf8Path)
{
    return WriteHandwritingJpegInBands(points, bounds, divisor, utf8Path, 0);
}

bool WriteHandwritingJpegInBands(std::span<const InkPoint> points, const PictureBounds& bounds, int divisor,
                                 const std::string& utf8Path, int bandRows)
{
    std::optional<JpegPictureWriter> writer;
    try {
        writer.emplace(points, bounds, divisor, bandRows);
    } catch (const std::bad_alloc&) {
        return false;
    }

    FilePtr file = OpenFile(utf8Path, "wb");
    if (!file) {
        return false;
    }
    // Our pieces are larger than the stream's buffer; copying them through it gains nothing.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    bool ok = writer->Encode(file.get());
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
    const int64_t width = PictureSideLength(bounds.minY, bounds.maxY, divisor);
    const int64_t height = PictureSideLength(bounds.minX, bounds.maxX, divisor);
    if (size != nullptr) {
        *size = HandwritingPictureSize(bounds, divisor);
    }
    if (width < 1 || height < 1 || width > JPEG_MAX_SIDE || height > JPEG_MAX_SIDE) {
        return {};
    }
    // Bands of a height the encoder's never have: a seam in either shows as a difference
    // between the two.
    constexpr int64_t ROWS_PER_BAND = 100;
    BandPainter painter(points, bounds, divisor, width, height);
    const int64_t pitch = RowPitch(width);
    RawBuffer canvas;
    unsigned char* const grey = CanvasOrigin(canvas.Get(CanvasBytes(std::min(ROWS_PER_BAND, height), pitch)), pitch);
    std::vector<unsigned char> rgb(static_cast<size_t>(width * height * 3));
    unsigned char* out = rgb.data();
    for (int64_t top = 0; top < height; top += ROWS_PER_BAND) {
        const int64_t count = std::min(ROWS_PER_BAND, height - top);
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
    JpegPictureWriter(points, bounds, divisor, 0).PaintOnly();
}

} // namespace softkey
