// The PNG writer of handwriting pictures: the painted rows, band by band, packed to one
// bit a pixel and handed to libpng, so that the file decodes to exactly the drawn picture.
#pragma once

#include "ink/InkPoint.h"
#include "picture/PictureGeometry.h"
#include "platform/ByteSink.h"

#include <cstdint>
#include <memory>
#include <span>

namespace softkey {

class PngPictureWriter {
public:
    // Sets up the painter and the buffers; throws std::bad_alloc when they do not fit.
    // paintRows is how many rows the painter gets at a time, 0 for as many as a band
    // holds; the file does not depend on it.
    PngPictureWriter(std::span<const InkPoint> points, const Rect& bounds, int divisor, int64_t paintRows);
    ~PngPictureWriter();
    PngPictureWriter(const PngPictureWriter&) = delete;
    PngPictureWriter& operator=(const PngPictureWriter&) = delete;

    // Encodes the picture into out. False when a side is outside 1 .. PICTURE_MAX_SIDE
    // or a write fails.
    bool Encode(IByteSink& out);

private:
    struct Job;
    std::unique_ptr<Job> job;
};

} // namespace softkey
