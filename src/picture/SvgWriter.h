// The SVG writer of handwriting pictures: the group's lines as one path on the frame and
// the pixels of the drawn picture, so that a browser draws them sharply at any zoom.
#pragma once

#include "ink/InkPoint.h"
#include "picture/PictureGeometry.h"
#include "platform/ByteSink.h"

#include <cstdint>
#include <memory>
#include <span>

namespace softkey {

// How the lines are coloured.
enum SvgInk {
    SVG_BLACK_ON_WHITE, // black on a white picture, whatever the page around it
    SVG_TEXT_COLOUR,    // in currentColor on no background: black, or light where the
                        // viewer prefers a dark colour scheme, as the page around it
};

// The pen of the vector pictures, in picture pixels: PEN_WIDTH wide with round ends and
// joins, centred where the painter's pen stamps it. The painter's pen on pixel (c, r)
// covers c .. c + 1 and r .. r + 1, so its middle is the corner (c + PEN_CENTRE,
// r + PEN_CENTRE). The notebook's PDF draws its handwriting with the same pen.
constexpr int64_t PEN_CENTRE = 1;
constexpr int PEN_WIDTH = 2;

// The picture is width x height CSS pixels, white, with the lines of the drawn picture
// in black, drawn with that pen.
class SvgPictureWriter {
public:
    // Finds the lines; throws std::bad_alloc when they do not fit in memory.
    SvgPictureWriter(std::span<const InkPoint> points, const Rect& bounds, int divisor,
                     SvgInk ink = SVG_BLACK_ON_WHITE);
    ~SvgPictureWriter();
    SvgPictureWriter(const SvgPictureWriter&) = delete;
    SvgPictureWriter& operator=(const SvgPictureWriter&) = delete;

    // Writes the picture into out. False when a side is outside 1 .. PICTURE_MAX_SIDE or
    // a write fails.
    bool Encode(IByteSink& out);

private:
    struct Job;
    std::unique_ptr<Job> job;
};

} // namespace softkey
