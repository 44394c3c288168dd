// The body of a stroke page in the PDF: its typed runs in their sizes, its line breaks and
// its pictures in line, taken from the page's flow and laid out by pango in the column.
#pragma once

#include "strokes/StrokePage.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace softkey::pdf {

// Text of no size of its own is set in the body's 16 CSS pixels, in points.
inline constexpr double BODY_POINTS = 12.0;
// A CSS pixel, a picture's pixel on the page, is 1/96 inch.
inline constexpr double POINTS_PER_PICTURE_PIXEL = 0.75;

inline double FromPango(int units)
{
    return static_cast<double>(units) / PANGO_SCALE;
}

inline int ToPango(double points)
{
    return static_cast<int>(points * PANGO_SCALE);
}

// A picture in the laid-out text: its group, drawn scale points to a picture pixel.
struct BodyPicture {
    const CInkStrokes* group = nullptr;
    int64_t width = 0; // picture pixels
    int64_t height = 0;
    double scale = POINTS_PER_PICTURE_PIXEL;
    size_t at = 0; // where its placeholder stands in the text, in bytes
};

// A run of typed text in one font size: bytes start .. end - 1 of the text.
struct TextRun {
    size_t start = 0;
    size_t end = 0;
    int fontSize = 0;
};

// The text of a page and where its runs and pictures are, before pango lays it out.
struct BodyText {
    std::string utf8;
    std::vector<TextRun> runs;
    std::vector<BodyPicture> pictures;
    double largestSize = BODY_POINTS;
};

// The page's flow as the HTML page has it: each run in its own size, over its line breaks.
BodyText CollectBody(const CStrokePage& page);

// The body laid out in a column of width points, wrapped at it, each picture made small
// enough for the column and, with room for the descent of the text beside it, for a page
// of textHeight points. The pictures are told their scales and stand in the layout's
// shapes, so body outlives it. To be released with g_object_unref.
PangoLayout* LayOutBody(cairo_t* cr, BodyText& body, double width, double textHeight);

} // namespace softkey::pdf
