// Rendering of one handwriting group into a picture file: JPEG, PNG or SVG.
#pragma once

#include "ink/InkPoint.h"
#include "picture/PictureGeometry.h"
#include "platform/ByteSink.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace softkey {

enum PictureFormat {
    PICTURE_JPEG, // baseline, quality 75: the classic pages' pictures
    PICTURE_PNG,  // lossless, one bit a pixel: exactly the drawn picture
    PICTURE_SVG,  // the lines as a vector path over the same frame
};

struct PictureFormatEntry {
    PictureFormat format;
    const char* name;      // on the command line, in settings and in the manifest
    const char* extension; // the end of a picture file's name, with its dot
};

// Every format once, in the order of the enum.
inline constexpr std::array<PictureFormatEntry, 3> PICTURE_FORMATS{{
    {PICTURE_JPEG, "jpeg", ".JPG"},
    {PICTURE_PNG, "png", ".png"},
    {PICTURE_SVG, "svg", ".svg"},
}};

const char* PictureFormatName(PictureFormat format);
const char* PictureExtension(PictureFormat format);

// The format whose name, or extension, is exactly the text; nothing for any other text,
// "JPEG" and ".jpg" included.
std::optional<PictureFormat> PictureFormatFromName(std::string_view name);
std::optional<PictureFormat> PictureFormatFromExtension(std::string_view extension);

// Whether this build writes the format: PNG needs libpng, which builds may leave out.
bool CanWritePictureFormat(PictureFormat format);

// Draws the group in black, 2 pixels wide, on white and encodes it in the format into out.
// A pen-down moves the pen, a move draws a line to its point, other kinds are passed over.
// Returns false when a side is outside 1 .. PICTURE_MAX_SIDE (the JPEG encoder's limit,
// which every format keeps), the format is not built in, the writer does not fit in memory
// or a write to out fails. Memory stays small whatever the picture's size: rows go to the
// encoder band by band.
bool EncodeHandwritingPicture(PictureFormat format, std::span<const InkPoint> points, const Rect& bounds, int divisor,
                              IByteSink& out);

// The same into a file, through the checked, atomic write: a file by that name is replaced
// only once the new one is complete, and is left as it was when anything failed.
bool WriteHandwritingPicture(PictureFormat format, std::span<const InkPoint> points, const Rect& bounds, int divisor,
                             const std::string& utf8Path);

// WriteHandwritingPicture in the JPEG format.
bool WriteHandwritingJpeg(std::span<const InkPoint> points, const Rect& bounds, int divisor,
                          const std::string& utf8Path);

} // namespace softkey
