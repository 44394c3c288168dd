// Entry points of the picture renderer for the tests and the benchmark: the picture in
// bands of a chosen height, the drawn pixels without an encoder, the drawing alone.
#pragma once

#include "picture/HandwritingPicture.h"

#include <vector>

namespace softkey {

// EncodeHandwritingPicture and WriteHandwritingPicture, painting bandRows rows at a time
// (0: as many as the encoder's band holds; SVG paints nothing). The bytes must not depend on
// it; tests use it to see that bands meet without seams.
bool EncodeHandwritingPictureInBands(PictureFormat format, std::span<const InkPoint> points, const Rect& bounds,
                                     int divisor, IByteSink& out, int bandRows);
bool WriteHandwritingPictureInBands(PictureFormat format, std::span<const InkPoint> points, const Rect& bounds,
                                    int divisor, const std::string& utf8Path, int bandRows);
bool WriteHandwritingJpegInBands(std::span<const InkPoint> points, const Rect& bounds, int divisor,
                                 const std::string& utf8Path, int bandRows);

// The whole picture as RGB rows, top to bottom, 3 bytes a pixel: the pixels the JPEG
// encodes and the PNG holds. Meant for pictures that fit in memory (tests, the benchmark's yardstick); sides
// the encoder refuses give no rows. Sets *size when size is not null.
std::vector<unsigned char> DrawHandwritingRgb(std::span<const InkPoint> points, const Rect& bounds, int divisor,
                                              PictureSize* size);

// Paints the picture band by band as WriteHandwritingJpeg does and throws the rows away:
// the drawing on its own, for the benchmark.
void PaintHandwritingBands(std::span<const InkPoint> points, const Rect& bounds, int divisor);

} // namespace softkey
