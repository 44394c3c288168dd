// The JPEG writer of handwriting pictures: the painted grey plane handed to libjpeg's
// raw-data interface band by band, giving the bytes its standard RGB path gives for
// the same picture (baseline, quality 75).
#pragma once

#include "ink/InkPoint.h"
#include "picture/PictureGeometry.h"
#include "platform/ByteSink.h"

#include <cstdint>
#include <memory>
#include <span>

namespace softkey {

class JpegPictureWriter {
public:
    // Sets up the painter and the buffers; throws std::bad_alloc when they do not fit.
    // paintRows is how many rows the painter gets at a time, 0 for as many as a band holds;
    // the picture must not depend on it.
    JpegPictureWriter(std::span<const InkPoint> points, const Rect& bounds, int divisor, int64_t paintRows);
    ~JpegPictureWriter();
    JpegPictureWriter(const JpegPictureWriter&) = delete;
    JpegPictureWriter& operator=(const JpegPictureWriter&) = delete;

    // Encodes the picture into out. False when the encoder refuses it (a side above
    // PICTURE_MAX_SIDE, for one) or a write fails.
    bool Encode(IByteSink& out);

    // Paints every band as Encode does and throws the rows away: the drawing on its own.
    void PaintOnly();

private:
    struct Job;
    std::unique_ptr<Job> job;
};

} // namespace softkey
