// Rendering of one handwriting group into a JPEG picture.
#pragma once

#include "ink/InkPoint.h"
#include "picture/PictureGeometry.h"

#include <span>
#include <string>

namespace softkey {

// Draws the group in black, 2 pixels wide, on white and writes it as a baseline JPEG of
// quality 75. A pen-down moves the pen, a move draws a line to its point, other kinds are
// passed over. Returns false when the file cannot be created or the encoder refuses the
// picture (a side above 65500 pixels, for one); a half-written file is then removed.
// Memory stays small whatever the picture's size: rows go to the encoder band by band.
bool WriteHandwritingJpeg(std::span<const InkPoint> points, const PictureBounds& bounds, int divisor,
                          const std::string& utf8Path);

} // namespace softkey
