// Rendering of one handwriting group into a picture file: JPEG, PNG or SVG.
#pragma once

#include "ink/InkPoint.h"
#include "picture/PictureGeometry.h"
#include "platform/ByteSink.h"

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

// The name a format goes by on the command line and in settings (jpeg, png, svg), and back.
const char* PictureFormatName(PictureFormat format);
std::optional<PictureFormat> PictureFormatFromName(std::string_view name);

// The end of a picture file's name, with its dot: .JPG, .png or .svg.
const char* PictureExtension(PictureFormat format);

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
