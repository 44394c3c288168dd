// A handwriting group's picture: the writer of its format set up and encoded into a sink,
// or into a file through the checked, atomic write.
#include "picture/HandwritingPictureInternal.h"

#include "picture/JpegWriter.h"
#include "picture/LineRaster.h"
#include "picture/SvgWriter.h"
#include "platform/Features.h"
#if SOFTKEY_HAVE_PNG
#include "picture/PngWriter.h"
#endif
#include "platform/AtomicFile.h"
#include "platform/EnumTable.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <utility>

namespace softkey {

namespace {

// Sets up the writer (which may not fit in memory) and encodes into out.
template <class Writer, class... Args> bool Encode(IByteSink& out, Args&&... args)
{
    // The writer's buffers are sized by the picture, so a bad_alloc from building the writer or
    // from encoding becomes a plain false, like any other failure; other exceptions pass on to the
    // caller.
    try {
        Writer writer(std::forward<Args>(args)...);
        return writer.Encode(out);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace

// The table lists the formats in the order of the enum, so a format is its own index.
static_assert(ListsInOrder(PICTURE_FORMATS, &PictureFormatEntry::format));

const char* PictureFormatName(PictureFormat format)
{
    // The format must be one of the enum's values; the static_assert above makes it the entry's
    // index.
    return PICTURE_FORMATS[static_cast<size_t>(format)].name;
}

const char* PictureExtension(PictureFormat format)
{
    return PICTURE_FORMATS[static_cast<size_t>(format)].extension;
}

std::optional<PictureFormat> PictureFormatFromName(std::string_view name)
{
    return FindInTable(PICTURE_FORMATS, &PictureFormatEntry::format, &PictureFormatEntry::name, name);
}

std::optional<PictureFormat> PictureFormatFromExtension(std::string_view extension)
{
    return FindInTable(PICTURE_FORMATS, &PictureFormatEntry::format, &PictureFormatEntry::extension, extension);
}

bool CanWritePictureFormat(PictureFormat format)
{
#if SOFTKEY_HAVE_PNG
    // Kept in step with EncodeHandwritingPictureInBands, which returns false for PNG when libpng
    // is left out.
    return format == PICTURE_JPEG || format == PICTURE_PNG || format == PICTURE_SVG;
#else
    return format == PICTURE_JPEG || format == PICTURE_SVG;
#endif
}

bool EncodeHandwritingPicture(PictureFormat format, std::span<const InkPoint> points, const Rect& bounds, int divisor,
                              IByteSink& out)
{
    // A band height of 0 lets each writer use as many rows as its encoder's band holds.
    return EncodeHandwritingPictureInBands(format, points, bounds, divisor, out, 0);
}

bool EncodeHandwritingPictureInBands(PictureFormat format, std::span<const InkPoint> points, const Rect& bounds,
                                     int divisor, IByteSink& out, int bandRows)
{
    switch (format) {
    case PICTURE_JPEG:
        // JPEG and PNG take the band height as int64_t; SVG takes none, as it paints no rows.
        return Encode<JpegPictureWriter>(out, points, bounds, divisor, int64_t{bandRows});
    case PICTURE_PNG:
#if SOFTKEY_HAVE_PNG
        return Encode<PngPictureWriter>(out, points, bounds, divisor, int64_t{bandRows});
#else
        return false;
#endif
    case PICTURE_SVG:
        return Encode<SvgPictureWriter>(out, points, bounds, divisor);
    }
    // Reached only for a value outside the enum.
    return false;
}

bool WriteHandwritingPicture(PictureFormat format, std::span<const InkPoint> points, const Rect& bounds, int divisor,
                             const std::string& utf8Path)
{
    return WriteHandwritingPictureInBands(format, points, bounds, divisor, utf8Path, 0);
}

bool WriteHandwritingJpeg(std::span<const InkPoint> points, const Rect& bounds, int divisor,
                          const std::string& utf8Path)
{
    return WriteHandwritingPictureInBands(PICTURE_JPEG, points, bounds, divisor, utf8Path, 0);
}

bool WriteHandwritingJpegInBands(std::span<const InkPoint> points, const Rect& bounds, int divisor,
                                 const std::string& utf8Path, int bandRows)
{
    return WriteHandwritingPictureInBands(PICTURE_JPEG, points, bounds, divisor, utf8Path, bandRows);
}

bool WriteHandwritingPictureInBands(PictureFormat format, std::span<const InkPoint> points, const Rect& bounds,
                                    int divisor, const std::string& utf8Path, int bandRows)
{
    // The atomic write's result is negated, so its false means success here; an encoding that
    // returns false leaves any existing file as it was.
    return !WriteFileAtomically(utf8Path, REPLACE_EXISTING, [&](IByteSink& out) {
        return EncodeHandwritingPictureInBands(format, points, bounds, divisor, out, bandRows);
    });
}

std::vector<unsigned char> DrawHandwritingRgb(std::span<const InkPoint> points, const Rect& bounds, int divisor,
                                              PictureSize* size)
{
    const int64_t width = PictureWidth(bounds, divisor);
    const int64_t height = PictureHeight(bounds, divisor);
    // The size is set before the fit check, so a caller learns it even when no rows come back.
    if (size != nullptr) {
        *size = HandwritingPictureSize(bounds, divisor);
    }
    // Sides outside the encoder's range give an empty vector rather than a huge allocation.
    if (!PictureFits(width, height)) {
        return {};
    }
    // Bands of a height the encoder's never have: a seam in either shows as a difference
    // between the two.
    constexpr int64_t ROWS_PER_BAND = 100;
    BandPainter painter(points, bounds, divisor, width, height);
    const int64_t pitch = RowPitch(width);
    RawBuffer canvas;
    // Only one band of grey is held at a time, min(100, height) rows, and it is reused for each
    // band. A height of 250, for example, paints bands of 100, 100 and 50 rows.
    unsigned char* const grey = CanvasOrigin(canvas.Get(CanvasBytes(std::min(ROWS_PER_BAND, height), pitch)), pitch);
    // The whole picture is kept, width × height × 3 bytes: a 200 × 150 picture takes 90 000 bytes.
    std::vector<unsigned char> rgb(static_cast<size_t>(width * height * 3));
    unsigned char* out = rgb.data();
    for (int64_t top = 0; top < height; top += ROWS_PER_BAND) {
        const int64_t count = std::min(ROWS_PER_BAND, height - top);
        painter.Paint(top, count, grey, pitch);
        for (int64_t r = 0; r < count; ++r) {
            const unsigned char* const row = grey + r * pitch;
            for (int64_t c = 0; c < width; ++c) {
                // Each grey value goes into all three channels: the pixels whose luma the JPEG
                // encoder is handed directly.
                out[0] = out[1] = out[2] = row[c];
                out += 3;
            }
        }
    }
    return rgb;
}

void PaintHandwritingBands(std::span<const InkPoint> points, const Rect& bounds, int divisor)
{
    // paintRows 0 paints whole encoder bands. PaintOnly fills them without starting libjpeg and
    // does nothing for sides outside the encoder's range.
    JpegPictureWriter(points, bounds, divisor, 0).PaintOnly();
}

} // namespace softkey
