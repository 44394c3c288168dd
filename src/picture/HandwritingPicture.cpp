// A handwriting group's picture as a file: the writer of its format set up, the file
// opened, encoded, closed, and removed again when anything failed.
#include "picture/HandwritingPictureInternal.h"

#include "picture/JpegWriter.h"
#include "picture/LineRaster.h"
#include "picture/SvgWriter.h"
#if SOFTKEY_HAVE_PNG
#include "picture/PngWriter.h"
#endif
#include "platform/Files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <utility>

namespace softkey {

namespace {

// Opens the file, encodes into it and closes it; removes it again when anything failed.
template <class Writer> bool WriteFile(Writer& writer, const std::string& utf8Path)
{
    FilePtr file = OpenFile(utf8Path, "wb");
    if (!file) {
        return false;
    }
    // The writers hand over large pieces; copying them through the stream's buffer gains nothing.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    bool ok = false;
    try {
        ok = writer.Encode(file.get());
    } catch (const std::bad_alloc&) {
        ok = false;
    }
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

// Sets up the writer (which may not fit in memory), then writes the file.
template <class Writer, class... Args> bool Write(const std::string& utf8Path, Args&&... args)
{
    std::optional<Writer> writer;
    try {
        writer.emplace(std::forward<Args>(args)...);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return WriteFile(*writer, utf8Path);
}

} // namespace

const char* PictureFormatName(PictureFormat format)
{
    switch (format) {
    case PICTURE_JPEG:
        return "jpeg";
    case PICTURE_PNG:
        return "png";
    case PICTURE_SVG:
        return "svg";
    }
    return "";
}

std::optional<PictureFormat> PictureFormatFromName(std::string_view name)
{
    for (const PictureFormat format : {PICTURE_JPEG, PICTURE_PNG, PICTURE_SVG}) {
        if (name == PictureFormatName(format)) {
            return format;
        }
    }
    return std::nullopt;
}

const char* PictureExtension(PictureFormat format)
{
    switch (format) {
    case PICTURE_JPEG:
        return ".JPG";
    case PICTURE_PNG:
        return ".png";
    case PICTURE_SVG:
        return ".svg";
    }
    return "";
}

bool CanWritePictureFormat(PictureFormat format)
{
#if SOFTKEY_HAVE_PNG
    return format == PICTURE_JPEG || format == PICTURE_PNG || format == PICTURE_SVG;
#else
    return format == PICTURE_JPEG || format == PICTURE_SVG;
#endif
}

bool WriteHandwritingPicture(PictureFormat format, std::span<const InkPoint> points, const PictureBounds& bounds,
                             int divisor, const std::string& utf8Path)
{
    return WriteHandwritingPictureInBands(format, points, bounds, divisor, utf8Path, 0);
}

bool WriteHandwritingJpeg(std::span<const InkPoint> points, const PictureBounds& bounds, int divisor,
                          const std::string& utf8Path)
{
    return WriteHandwritingPictureInBands(PICTURE_JPEG, points, bounds, divisor, utf8Path, 0);
}

bool WriteHandwritingJpegInBands(std::span<const InkPoint> points, const PictureBounds& bounds, int divisor,
                                 const std::string& utf8Path, int bandRows)
{
    return WriteHandwritingPictureInBands(PICTURE_JPEG, points, bounds, divisor, utf8Path, bandRows);
}

bool WriteHandwritingPictureInBands(PictureFormat format, std::span<const InkPoint> points, const PictureBounds& bounds,
                                    int divisor, const std::string& utf8Path, int bandRows)
{
    switch (format) {
    case PICTURE_JPEG:
        return Write<JpegPictureWriter>(utf8Path, points, bounds, divisor, int64_t{bandRows});
    case PICTURE_PNG:
#if SOFTKEY_HAVE_PNG
        return Write<PngPictureWriter>(utf8Path, points, bounds, divisor, int64_t{bandRows});
#else
        return false;
#endif
    case PICTURE_SVG:
        return Write<SvgPictureWriter>(utf8Path, points, bounds, divisor);
    }
    return false;
}

std::vector<unsigned char> DrawHandwritingRgb(std::span<const InkPoint> points, const PictureBounds& bounds,
                                              int divisor, PictureSize* size)
{
    const int64_t width = PictureSideLength(bounds.minY, bounds.maxY, divisor);
    const int64_t height = PictureSideLength(bounds.minX, bounds.maxX, divisor);
    if (size != nullptr) {
        *size = HandwritingPictureSize(bounds, divisor);
    }
    if (!PictureFits(width, height)) {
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
