// Text on a cairo surface through pango, in the Japanese face the window uses too.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <string>

namespace softkey {

// The face of every text the drawings print: the key sheet's labels, the overlay's and
// the notebook's pages.
inline constexpr const char* TEXT_FACE = "Noto Sans CJK JP";

// A layout of the text at size user units in TEXT_FACE, to be released with
// g_object_unref. Its metrics do not snap to device pixels, so that the same drawing
// measures the same at any scale, nor do its glyphs snap to whole user units; text that
// is not UTF-8 shows U+FFFD for its bad bytes.
PangoLayout* MakeTextLayout(cairo_t* cr, const std::string& utf8, double size);

enum class TextAlign { LEFT, CENTRE, RIGHT };

// The advance of the text at size (user units: the height of the face's em).
double TextWidth(cairo_t* cr, const std::string& utf8, double size);

// Draws the text with its vertical middle at y; x is its left edge, centre or right edge.
void DrawText(cairo_t* cr, const std::string& utf8, double x, double y, double size, TextAlign align);

// The largest size up to maxSize at which the text fits the width.
double FittingSize(cairo_t* cr, const std::string& utf8, double width, double maxSize);

} // namespace softkey
