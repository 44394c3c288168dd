// Drawing what the converter read from one page.
#include "drawing/Overlay.h"

#include "drawing/CairoText.h"
#include "drawing/LabelPlaces.h"
#include "drawing/OverlayFrame.h"
#include "drawing/OverlayLabels.h"
#include "ink/Notepad.h"
#include "platform/Files.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace softkey {

namespace overlay {

namespace {

// Sets cairo's source colour. Every later fill, stroke or text uses it until the next call.
void Use(cairo_t* cr, Colour c)
{
    cairo_set_source_rgb(cr, c.red, c.green, c.blue);
}

// Only adds the rectangle to the path; the caller strokes or fills it.
void Box(cairo_t* cr, const PixelBox& b)
{
    cairo_rectangle(cr, b.left, b.top, b.Width(), b.Height());
}

// The text starts at the box's left edge and is centred vertically on its middle. A struck label
// gets a 1.5-pixel line, in the label's own colour, running one pixel past each end of the box.
void DrawLabel(cairo_t* cr, const Label& label)
{
    const double middle = (label.box.top + label.box.bottom) / 2;
    Use(cr, label.colour);
    DrawText(cr, label.text, label.box.left, middle, label.size, TextAlign::LEFT);
    if (label.struck) {
        cairo_set_line_width(cr, 1.5);
        cairo_move_to(cr, label.box.left - 1, middle);
        cairo_line_to(cr, label.box.right + 1, middle);
        cairo_stroke(cr);
    }
}

// Stops at keyCount or MAX_KEYS, whichever comes first, so layout.keys is never indexed past
// MAX_KEYS. Keys with an empty rectangle are skipped.
void DrawKeys(cairo_t* cr, const Frame& f, const CKeyLayout& layout, Colour line)
{
    Use(cr, line);
    cairo_set_line_width(cr, 1);
    for (int k = 0; k < layout.keyCount && k < MAX_KEYS; ++k) {
        const KeyEntry& key = layout.keys[static_cast<size_t>(k)];
        if (!key.rect.IsEmpty()) {
            Box(cr, BoxOf(f, key.rect));
            cairo_stroke(cr);
        }
    }
}

// The round caps also make a pen-down's line of no length show as a dot.
void DrawTrace(cairo_t* cr, const Frame& f, const CStrokes& stroke, Colour colour, double width)
{
    Use(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Each line is stroked on its own, its round ends making the joins: a path of many
    // crossing lines would cost cairo far more than its lines one by one.
    ForEachLine(f, stroke, [cr](double x0, double y0, double x1, double y1) {
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        cairo_stroke(cr);
    });
}

// The legend column starts LEGEND_INSET pixels right of the picture. Text gets 320 - 32 - 16 = 272
// pixels, leaving 16 for the swatch. Each row's 10-pixel swatch is centred on the row's y, and
// rows are LEGEND_ROW apart from PAD + 6 down.
void DrawLegend(cairo_t* cr, const Frame& f)
{
    const double left = f.PictureWidth() + LEGEND_INSET;
    const double width = OVERLAY_LEGEND_WIDTH - 2 * LEGEND_INSET - 16;
    double y = PAD + 6;
    for (const OverlayLegendRow& row : LEGEND) {
        Use(cr, row.colour);
        cairo_rectangle(cr, left, y - 5, 10, 10);
        cairo_fill(cr);
        Use(cr, LEGEND_TEXT);
        DrawText(cr, row.text, left + 16, y, FittingSize(cr, row.text, width, LABEL_SIZE), TextAlign::LEFT);
        y += LEGEND_ROW;
    }
    // snprintf cuts the line to the 64-byte buffer. The extra LEGEND_ROW below leaves a blank row
    // before the scale.
    char scale[64];
    std::snprintf(scale, sizeof scale, "1 ピクセル = %g 単位", f.scale);
    y += LEGEND_ROW;
    DrawText(cr, scale, left, y, LABEL_SIZE, TextAlign::LEFT);
    DrawText(cr, OVERLAY_ORIENTATION, left, y + LEGEND_ROW, LABEL_SIZE, TextAlign::LEFT);
}

// The order matters: the background, then the legend before the clip shuts it out, then the
// notepad area, then keys, then labels, and last the strokes, so strokes lie over labels.
void Paint(cairo_t* cr, const Frame& f, const CStrokePage& page, const CKeyLayout& keysBefore)
{
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    if (f.legend) {
        DrawLegend(cr, f);
    }
    // Nothing of the sheet reaches into the legend.
    cairo_rectangle(cr, 0, 0, f.PictureWidth(), f.PictureHeight());
    // The clip stays for the rest of Paint, so nothing drawn after it reaches the legend column.
    cairo_clip(cr);
    const Point low = NotepadCorner(false);
    const Point high = NotepadCorner(true);
    cairo_set_source_rgb(cr, 0.97, 0.97, 0.95);
    // The notepad's corners go through BoxOf, which turns sheet y into columns and sheet x into
    // rows.
    Box(cr, BoxOf(f, Rect{low.x, low.y, high.x, high.y}));
    cairo_fill(cr);

    const PageContent& items = page.GetContent();
    // Only a page with an alignment item draws the earlier layout. It is drawn first, in a faint
    // colour, so the new keys' lines lie over it.
    const bool refitted =
        std::any_of(items.begin(), items.end(), [](const PageItem& item) { return item.kind == ITEM_ALIGNMENT; });
    if (refitted) {
        DrawKeys(cr, f, keysBefore, OLD_KEY_LINE);
    }
    DrawKeys(cr, f, page.GetLayout(), KEY_LINE);

    // Where the labels may go: first what the strokes and the alignment circles leave
    // free, the labels of the items before the keys' names.
    const auto& strokes = page.GetStrokes();
    // Every stroke, and every alignment circle, is taken before any label is placed, so a label
    // avoids all strokes, not only the ones before it.
    CLabelPlaces places(f.PictureWidth(), f.PictureHeight());
    for (const PageItem& item : items) {
        const CStrokes& stroke = *strokes[static_cast<size_t>(item.stroke)];
        TakeTrace(places, f, stroke, StrokeWidth(item.kind));
        if (item.kind == ITEM_ALIGNMENT) {
            places.Take(AlignmentCircle(f, stroke));
        }
    }
    std::vector<Label> labels;
    // Item labels are placed before key names, so they get first choice of places. Key names are
    // drawn first, so item labels lie over them.
    PlaceItemLabels(cr, f, page, places, labels);
    std::vector<Label> names;
    PlaceKeyNames(cr, f, page.GetLayout(), places, names);
    for (const Label& name : names) {
        DrawLabel(cr, name);
    }
    for (const Label& label : labels) {
        DrawLabel(cr, label);
    }

    // The strokes over every label.
    for (const PageItem& item : items) {
        const CStrokes& stroke = *strokes[static_cast<size_t>(item.stroke)];
        DrawTrace(cr, f, stroke, StrokeColour(item.kind), StrokeWidth(item.kind));
        if (item.kind == ITEM_ALIGNMENT) {
            const PixelBox c = AlignmentCircle(f, stroke);
            Use(cr, ALIGNMENT);
            cairo_set_line_width(cr, 2);
            cairo_new_sub_path(cr);
            // new_sub_path keeps cairo from drawing a line from the previous current point to the
            // arc's start.
            cairo_arc(cr, (c.left + c.right) / 2, (c.top + c.bottom) / 2, ALIGNMENT_RADIUS, 0, 2 * M_PI);
            cairo_stroke(cr);
        } else if (item.kind == ITEM_PICTURE || item.kind == ITEM_REUSE || item.kind == ITEM_REUSE_MISSING) {
            // A picture item whose strokes have no bounds gets no dashed box.
            if (!stroke.HasBounds()) {
                continue;
            }
            Use(cr, item.kind == ITEM_REUSE_MISSING ? REMOVED : PICTURE_BOX);
            cairo_set_line_width(cr, 1.5);
            const double dash[] = {6, 3};
            cairo_set_dash(cr, dash, 2, 0);
            Box(cr, GroupBox(f, stroke));
            cairo_stroke(cr);
            // Turns the dash off again, so later strokes are drawn solid.
            cairo_set_dash(cr, nullptr, 0, 0);
        }
    }
}

// The stream callback for cairo's PNG writer: it appends each chunk to the std::string passed as
// closure and always reports success.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Draws the overlay and hands its surface to use; false when cairo could not.
template <typename Consume>
bool Draw(const CStrokePage& page, const CKeyLayout& keysBefore, const OverlayStyle& style, Consume use)
{
    // The surface is the frame's full size, legend included.
    const Frame frame = FrameOf(page, style);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, frame.Width(), frame.Height());
    cairo_t* cr = cairo_create(surface);
    Paint(cr, frame, page, keysBefore);
    // Paint's errors are read from cr before it is destroyed.
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    // The surface is flushed so that use reads finished pixels.
    cairo_surface_flush(surface);
    // use is called only when painting succeeded. The surface is destroyed right after, so use
    // must copy whatever it keeps.
    const bool used = drawn && use(surface);
    cairo_surface_destroy(surface);
    return used;
}

} // namespace

} // namespace overlay

std::span<const OverlayLegendRow> OverlayLegendRows()
{
    return overlay::LEGEND;
}

// On failure the image is returned with width, height and pixels all empty.
OverlayPixels OverlayImage(const CStrokePage& page, const CKeyLayout& keysBefore, const OverlayStyle& style)
{
    OverlayPixels image;
    overlay::Draw(page, keysBefore, style, [&](cairo_surface_t* surface) {
        const int width = cairo_image_surface_get_width(surface);
        const int height = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        image.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (int row = 0; row < height; ++row) {
            // Rows are read through the surface's stride, which can be wider than width × 4 bytes.
            const auto* line = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(row) * stride);
            // RGB24 leaves the top byte of each pixel unused, so setting it to 0xff gives the
            // 0xffRRGGBB that OverlayPixels promises.
            std::transform(line, line + width, image.pixels.begin() + static_cast<ptrdiff_t>(row) * width,
                           [](uint32_t pixel) { return pixel | 0xff000000u; });
        }
        image.width = width;
        image.height = height;
        return true;
    });
    return image;
}

std::string OverlayPng(const CStrokePage& page, const CKeyLayout& keysBefore, const OverlayStyle& style)
{
    std::string png;
    if (!overlay::Draw(page, keysBefore, style, [&](cairo_surface_t* surface) {
            return cairo_surface_write_to_png_stream(surface, overlay::Append, &png) == CAIRO_STATUS_SUCCESS;
        })) {
        // Output from a write that failed partway is dropped, so an empty result always means
        // failure.
        png.clear();
    }
    return png;
}

bool WriteOverlayPng(const CStrokePage& page, const CKeyLayout& keysBefore, const std::string& path,
                     ExistingFile existing, std::string* error)
{
    // Drawn with the default style, which puts the legend beside.
    const std::string png = OverlayPng(page, keysBefore);
    if (png.empty()) {
        *error = "cannot draw the overlay";
        return false;
    }
    const std::error_code written = WriteFileAtomically(path, existing, [&](IByteSink& out) { return out.Write(png); });
    // file_exists comes back when existing does not allow replacing a file already at path.
    if (written == std::errc::file_exists) {
        *error = "already exists; pass --overwrite to replace it";
        return false;
    }
    if (written) {
        *error = WithReason("cannot write the overlay", written);
        return false;
    }
    return true;
}

} // namespace softkey
