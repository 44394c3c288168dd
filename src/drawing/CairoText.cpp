// Text on a cairo surface through pango.
#include "drawing/CairoText.h"

#include <pango/pangocairo.h>

#include <algorithm>

namespace softkey {

// The glyphs would snap to whole user units as pango places them by default: on the key
// sheet a unit is a millimetre, and 2.4 mm letters 2 mm apart run into each other.
PangoLayout* MakeTextLayout(cairo_t* cr, const std::string& utf8, double size)
{
    PangoLayout* layout = pango_cairo_create_layout(cr);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(pango_layout_get_context(layout), FALSE);
    pango_layout_context_changed(layout);
    PangoFontDescription* font = pango_font_description_from_string(TEXT_FACE);
    pango_font_description_set_absolute_size(font, std::max(size, 0.01) * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    // Text that is not UTF-8 (a file name in the heading can be any bytes) shows U+FFFD
    // for its bad bytes instead of making pango warn on the terminal.
    gchar* valid = g_utf8_make_valid(utf8.data(), static_cast<gssize>(utf8.size()));
    pango_layout_set_text(layout, valid, -1);
    g_free(valid);
    return layout;
}

double TextWidth(cairo_t* cr, const std::string& utf8, double size)
{
    PangoLayout* layout = MakeTextLayout(cr, utf8, size);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    return static_cast<double>(logical.width) / PANGO_SCALE;
}

void DrawText(cairo_t* cr, const std::string& utf8, double x, double y, double size, TextAlign align)
{
    if (utf8.empty()) {
        return;
    }
    PangoLayout* layout = MakeTextLayout(cr, utf8, size);
    PangoRectangle ink;
    PangoRectangle logical;
    pango_layout_get_extents(layout, &ink, &logical);
    const double width = static_cast<double>(logical.width) / PANGO_SCALE;
    // Centred on the ink, not the line: the face's line box holds a deep descent.
    const double middle = (static_cast<double>(ink.y) + ink.height / 2.0) / PANGO_SCALE;
    const double left = align == TextAlign::LEFT ? x : align == TextAlign::CENTRE ? x - width / 2 : x - width;
    cairo_move_to(cr, left, y - middle);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
}

double FittingSize(cairo_t* cr, const std::string& utf8, double width, double maxSize)
{
    const double atOne = TextWidth(cr, utf8, 1.0);
    if (atOne <= 0) {
        return maxSize;
    }
    return std::min(maxSize, width / atOne);
}

} // namespace softkey
