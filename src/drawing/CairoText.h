// Text on a cairo surface through pango, in the Japanese face the window uses too.
#pragma once

#include <cairo.h>

#include <string>

namespace softkey {

enum class TextAlign { LEFT, CENTRE, RIGHT };

// The advance of the text at size (user units: the height of the face's em).
double TextWidth(cairo_t* cr, const std::string& utf8, double size);

// Draws the text with its vertical middle at y; x is its left edge, centre or right edge.
void DrawText(cairo_t* cr, const std::string& utf8, double x, double y, double size, TextAlign align);

// The largest size up to maxSize at which the text fits the width.
double FittingSize(cairo_t* cr, const std::string& utf8, double width, double maxSize);

} // namespace softkey
