// Drawing what the converter read from one page.
#include "drawing/Overlay.h"

#include "drawing/CairoText.h"
#include "drawing/LabelPlaces.h"
#include "ink/Notepad.h"
#include "keyboard/KeyLabels.h"
#include "platform/Files.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace softkey {

namespace {

constexpr double PAD = OVERLAY_MARGIN;
constexpr double LEGEND_ROW = 18;   // pixels from one legend line to the next
constexpr double LEGEND_INSET = 16; // pixels left and right of the legend's lines
constexpr double LABEL_SIZE = 12;   // what a key stroke typed, the legend
constexpr double TITLE_SIZE = 13;   // a picture's number
constexpr double NUMBER_SIZE = 14;  // an alignment tap's number
// A label's box is this many times its size high: the ink of the face's letters, centred
// where the text is drawn, with a little to spare.
constexpr double LABEL_HEIGHT = 1.2;

using Colour = OverlayColour;
constexpr Colour TYPED{0.05, 0.55, 0.2};
constexpr Colour REMOVED{0.85, 0.1, 0.1};
constexpr Colour BACKSPACE{0.9, 0.5, 0.0};
constexpr Colour ALIGNMENT{0.75, 0.0, 0.75};
constexpr Colour HANDWRITING{0.15, 0.15, 0.15};
constexpr Colour PICTURE_BOX{0.1, 0.35, 0.85};
constexpr Colour KEY_LINE{0.45, 0.6, 0.8};
constexpr Colour OLD_KEY_LINE{0.82, 0.82, 0.82};
constexpr Colour KEY_NAME{0.7, 0.78, 0.88};
constexpr Colour LEGEND_TEXT{0.1, 0.1, 0.1};

constexpr OverlayLegendRow LEGEND[] = {
    {TYPED, "入力したキー（・タップ ↗下から上 ↙上から下）"},
    {REMOVED, "BS で消えたキー（取り消し線）"},
    {BACKSPACE, "BS のキー"},
    {ALIGNMENT, "位置合わせのタップ 1〜4"},
    {PICTURE_BOX, "手書き：画像 n（再利用は元の画像の番号）"},
    {KEY_LINE, "使ったキーの枠"},
    {OLD_KEY_LINE, "位置合わせ前のキーの枠"},
};
// The rows, a blank line, the scale and the orientation.
constexpr double LEGEND_HEIGHT = 2 * PAD + (std::size(LEGEND) + 2) * LEGEND_ROW;

void Use(cairo_t* cr, Colour c)
{
    cairo_set_source_rgb(cr, c.red, c.green, c.blue);
}

// The used part of the sheet, and the pixel of a sheet point. The box is spanned by the
// points added: its right and bottom edges run through the outermost ones, which are
// drawn too, so each side takes one pixel more than its extent over the scale.
struct Frame {
    Rect box;
    double scale = OVERLAY_UNITS_PER_PIXEL;
    bool legend = true;
    bool used = false; // whether anything was added

    void Add(int32_t x, int32_t y)
    {
        if (!used) {
            box = Rect{x, y, x, y};
            used = true;
            return;
        }
        box.Include(x, y);
    }
    void Add(const Rect& r)
    {
        if (!r.IsEmpty()) {
            Add(r.left, r.top);
            Add(r.right, r.bottom);
        }
    }
    double Column(int64_t y) const { return PAD + static_cast<double>(y - box.top) / scale; }
    double Row(int64_t x) const { return PAD + static_cast<double>(box.right - x) / scale; }
    int64_t ExtentAcross() const { return int64_t{box.bottom} - box.top; }
    int64_t ExtentDown() const { return int64_t{box.right} - box.left; }
    // The sheet part, left of the legend.
    int PictureWidth() const { return Side(ExtentAcross()); }
    int PictureHeight() const { return Side(ExtentDown()); }
    int Side(int64_t extent) const
    {
        return static_cast<int>(std::floor(static_cast<double>(extent) / scale) + 2 * PAD) + 1;
    }
    int Width() const { return PictureWidth() + (legend ? OVERLAY_LEGEND_WIDTH : 0); }
    int Height() const { return legend ? std::max(PictureHeight(), static_cast<int>(LEGEND_HEIGHT)) : PictureHeight(); }
};

Frame FrameOf(const CStrokePage& page, const OverlayStyle& style)
{
    Frame frame;
    frame.legend = style.legend == OverlayLegend::BESIDE;
    const bool legend = frame.legend;
    const CKeyLayout& layout = page.GetLayout();
    for (const auto& stroke : page.GetStrokes()) {
        const Rect& b = stroke->GetBounds();
        if (stroke->HasBounds()) {
            frame.Add(b.left, b.top);
            frame.Add(b.right, b.bottom);
        }
    }
    for (const PageItem& item : page.GetContent()) {
        if (item.key >= 0 && item.key < layout.keyCount && item.key < MAX_KEYS) {
            frame.Add(layout.keys[static_cast<size_t>(item.key)].rect);
        }
    }
    if (!frame.used) {
        frame.Add(layout.keyArea);
    }
    if (!frame.used) {
        const Point low = NotepadCorner(false);
        const Point high = NotepadCorner(true);
        frame.Add(low.x, low.y);
        frame.Add(high.x, high.y);
    }
    // Pixels for an extent itself: the point at the far end takes a row of its own, so a
    // side is the extent over the scale, plus one, plus the margins (and the legend).
    const int64_t across = OVERLAY_MAX_SIDE - 1 - static_cast<int64_t>(2 * PAD) - (legend ? OVERLAY_LEGEND_WIDTH : 0);
    const int64_t down = OVERLAY_MAX_SIDE - 1 - static_cast<int64_t>(2 * PAD);
    const int64_t capped =
        std::max((frame.ExtentAcross() + across - 1) / across, (frame.ExtentDown() + down - 1) / down);
    const double wanted = style.unitsPerPixel >= 1 ? style.unitsPerPixel : 1.0; // and not a NaN
    frame.scale = std::max(wanted, static_cast<double>(capped));
    return frame;
}

// The pixels of a sheet rectangle, cut a margin beyond the picture: a key far off the
// used part keeps to what cairo can draw, and its cut edges fall outside the picture.
PixelBox BoxOf(const Frame& f, const Rect& r)
{
    const double xLimit = f.PictureWidth() + 2 * PAD;
    const double yLimit = f.PictureHeight() + 2 * PAD;
    return PixelBox{std::clamp(f.Column(r.top), -2 * PAD, xLimit), std::clamp(f.Row(r.right), -2 * PAD, yLimit),
                    std::clamp(f.Column(r.bottom), -2 * PAD, xLimit), std::clamp(f.Row(r.left), -2 * PAD, yLimit)};
}

void Box(cairo_t* cr, const PixelBox& b)
{
    cairo_rectangle(cr, b.left, b.top, b.Width(), b.Height());
}

// A label placed and waiting to be drawn.
struct Label {
    std::string text;
    PixelBox box;
    double size;
    Colour colour;
    bool struck;
};

Label PlaceLabel(CLabelPlaces& places, const std::string& text, double size, Colour colour, bool struck,
                 const std::vector<PixelBox>& candidates)
{
    return Label{text, places.Place(candidates), size, colour, struck};
}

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

// Each key's name in the key, where the strokes and labels leave room: its middle, else
// the middle of its top or bottom edge, else a corner; the middle when all are taken,

// Calls line(x0, y0, x1, y1) for each line of the stroke in pixels, each pen-down starting
// a line of no length, so that a tap shows as a dot.
template <typename Line> void ForEachLine(const Frame& f, const CStrokes& stroke, Line line)
{
    bool placed = false;
    double x = 0;
    double y = 0;
    for (const InkPoint& p : stroke.GetPoints()) {
        if (p.kind != INK_PEN_DOWN && p.kind != INK_PEN_MOVE) {
            continue;
        }
        const double nextX = f.Column(p.y);
        const double nextY = f.Row(p.x);
        if (p.kind == INK_PEN_DOWN || !placed) {
            x = nextX;
            y = nextY;
            placed = true;
        }
        line(x, y, nextX, nextY);
        x = nextX;
        y = nextY;
    }
}

// under the strokes.
void PlaceKeyNames(cairo_t* cr, const Frame& f, const CKeyLayout& layout, CLabelPlaces& places,
                   std::vector<Label>& labels)
{
    for (int k = 0; k < layout.keyCount && k < MAX_KEYS; ++k) {
        const KeyEntry& key = layout.keys[static_cast<size_t>(k)];
        if (key.rect.IsEmpty()) {
            continue;
        }
        const PixelBox b = BoxOf(f, key.rect);
        if (b.right < 0 || b.bottom < 0 || b.left > f.PictureWidth() || b.top > f.PictureHeight()) {
            continue;
        }
        const std::string name = KeyLabel(key.Output(MODE_HIRAGANA, GESTURE_TAP));
        const double size = std::clamp(b.Height() * 0.3, 6.0, 18.0);
        const double width = TextWidth(cr, name, size);
        const double height = size * LABEL_HEIGHT;
        const double left = (b.left + b.right - width) / 2;
        const double middle = (b.top + b.bottom - height) / 2;
        std::vector<PixelBox> candidates{PixelBox{left, middle, left + width, middle + height}};
        for (const double top : {b.top + 2, b.bottom - 2 - height}) {
            for (const double x : {left, b.left + 3, b.right - 3 - width}) {
                const PixelBox part{x, top, x + width, top + height};
                if (part.top >= b.top && part.bottom <= b.bottom && part.left >= b.left && part.right <= b.right) {
                    candidates.push_back(part);
                }
            }
        }
        labels.push_back(PlaceLabel(places, name, size, KEY_NAME, false, candidates));
    }
}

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

// The same lines, taken from where labels may go.
void TakeTrace(CLabelPlaces& places, const Frame& f, const CStrokes& stroke, double width)
{
    ForEachLine(f, stroke, [&](double x0, double y0, double x1, double y1) { places.TakeLine(x0, y0, x1, y1, width); });
}

const char* GestureMark(int gesture)
{
    switch (gesture) {
    case GESTURE_UP:
        return "↗";
    case GESTURE_DOWN:
        return "↙";
    case GESTURE_TAP:
        return "・";
    default:
        return "";
    }
}

// What a key stroke typed, or the word of the control it was.
std::string KeyStrokeLabel(const PageItem& item)
{
    if (item.key < 0) {
        return std::string(GestureMark(item.gesture)) + "キーなし";
    }
    return std::string(GestureMark(item.gesture)) + KeyLabel(item.output);
}

// The pixels a stroke's lines cover.
PixelBox StrokeBox(const Frame& f, const CStrokes& stroke, double width)
{
    const Rect& b = stroke.GetBounds();
    return PixelBox{f.Column(b.top), f.Row(b.right), f.Column(b.bottom), f.Row(b.left)}.Inflated(width / 2);
}

// A group's box: four pixels around its strokes.
PixelBox GroupBox(const Frame& f, const CStrokes& group)
{
    return StrokeBox(f, group, 0).Inflated(4);
}

constexpr double ALIGNMENT_RADIUS = 9;

PixelBox AlignmentCircle(const Frame& f, const CStrokes& stroke)
{
    const Point c = stroke.GetCenter();
    return PixelBox{f.Column(c.y), f.Row(c.x), f.Column(c.y), f.Row(c.x)}.Inflated(ALIGNMENT_RADIUS + 1);
}

double StrokeWidth(PageItemKind kind)
{
    switch (kind) {
    case ITEM_PICTURE:
    case ITEM_REUSE:
    case ITEM_REUSE_MISSING:
        return 1.5;
    default:
        return 3;
    }
}

Colour StrokeColour(PageItemKind kind)
{
    switch (kind) {
    case ITEM_BACKSPACE:
        return BACKSPACE;
    case ITEM_REMOVED:
        return REMOVED;
    case ITEM_ALIGNMENT:
        return ALIGNMENT;
    case ITEM_PICTURE:
    case ITEM_REUSE:
    case ITEM_REUSE_MISSING:
        return HANDWRITING;
    default:
        return TYPED;
    }
}

// The labels of the items: what a key stroke typed beside it, an alignment tap's number
// beside its circle, a picture's number above its box.
void PlaceItemLabels(cairo_t* cr, const Frame& f, const CStrokePage& page, CLabelPlaces& places,
                     std::vector<Label>& labels)
{
    const auto& strokes = page.GetStrokes();
    int alignment = 0;
    for (const PageItem& item : page.GetContent()) {
        const CStrokes& stroke = *strokes[static_cast<size_t>(item.stroke)];
        if (!stroke.HasBounds()) {
            continue;
        }
        std::string text;
        double size = LABEL_SIZE;
        Colour colour = StrokeColour(item.kind);
        PixelBox around = StrokeBox(f, stroke, StrokeWidth(item.kind));
        bool titleAbove = false;
        switch (item.kind) {
        case ITEM_TEXT:
        case ITEM_LINE_BREAK:
        case ITEM_REUSE_MARK:
        case ITEM_BACKSPACE:
        case ITEM_REMOVED:
            text = KeyStrokeLabel(item);
            break;
        case ITEM_ALIGNMENT:
            text = std::to_string(++alignment);
            size = NUMBER_SIZE;
            around = AlignmentCircle(f, stroke);
            break;
        case ITEM_PICTURE:
            text = "画像 " + std::to_string(item.picture);
            break;
        case ITEM_REUSE:
            text = "画像 " + std::to_string(item.picture) + " を再利用";
            break;
        case ITEM_REUSE_MISSING:
            text = "再利用する画像なし（表示されない）";
            break;
        }
        if (item.kind == ITEM_PICTURE || item.kind == ITEM_REUSE || item.kind == ITEM_REUSE_MISSING) {
            size = TITLE_SIZE;
            colour = item.kind == ITEM_REUSE_MISSING ? REMOVED : PICTURE_BOX;
            around = GroupBox(f, stroke);
            titleAbove = true;
        }
        const double width = TextWidth(cr, text, size);
        const double height = size * LABEL_HEIGHT;
        std::vector<PixelBox> candidates;
        if (titleAbove) {
            // A title reads best on its box's top edge, else under it.
            candidates.push_back(PixelBox{around.left, around.top - 1 - height, around.left + width, around.top - 1});
            candidates.push_back(
                PixelBox{around.left, around.bottom + 1, around.left + width, around.bottom + 1 + height});
        }
        const std::vector<PixelBox> beside = PlacesAround(around, width, height);
        candidates.insert(candidates.end(), beside.begin(), beside.end());
        labels.push_back(PlaceLabel(places, text, size, colour, item.kind == ITEM_REMOVED, candidates));
    }
}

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
    char scale[64];
    std::snprintf(scale, sizeof scale, "1 ピクセル = %g 単位", f.scale);
    y += LEGEND_ROW;
    DrawText(cr, scale, left, y, LABEL_SIZE, TextAlign::LEFT);
    DrawText(cr, OVERLAY_ORIENTATION, left, y + LEGEND_ROW, LABEL_SIZE, TextAlign::LEFT);
}

void Paint(cairo_t* cr, const Frame& f, const CStrokePage& page, const CKeyLayout& keysBefore)
{
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    if (f.legend) {
        DrawLegend(cr, f);
    }
    // Nothing of the sheet reaches into the legend.
    cairo_rectangle(cr, 0, 0, f.PictureWidth(), f.PictureHeight());
    cairo_clip(cr);
    const Point low = NotepadCorner(false);
    const Point high = NotepadCorner(true);
    cairo_set_source_rgb(cr, 0.97, 0.97, 0.95);
    Box(cr, BoxOf(f, Rect{low.x, low.y, high.x, high.y}));
    cairo_fill(cr);

    const PageContent& items = page.GetContent();
    const bool refitted =
        std::any_of(items.begin(), items.end(), [](const PageItem& item) { return item.kind == ITEM_ALIGNMENT; });
    if (refitted) {
        DrawKeys(cr, f, keysBefore, OLD_KEY_LINE);
    }
    DrawKeys(cr, f, page.GetLayout(), KEY_LINE);

    // Where the labels may go: first what the strokes and the alignment circles leave
    // free, the labels of the items before the keys' names.
    const auto& strokes = page.GetStrokes();
    CLabelPlaces places(f.PictureWidth(), f.PictureHeight());
    for (const PageItem& item : items) {
        const CStrokes& stroke = *strokes[static_cast<size_t>(item.stroke)];
        TakeTrace(places, f, stroke, StrokeWidth(item.kind));
        if (item.kind == ITEM_ALIGNMENT) {
            places.Take(AlignmentCircle(f, stroke));
        }
    }
    std::vector<Label> labels;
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
            cairo_arc(cr, (c.left + c.right) / 2, (c.top + c.bottom) / 2, ALIGNMENT_RADIUS, 0, 2 * M_PI);
            cairo_stroke(cr);
        } else if (item.kind == ITEM_PICTURE || item.kind == ITEM_REUSE || item.kind == ITEM_REUSE_MISSING) {
            if (!stroke.HasBounds()) {
                continue;
            }
            Use(cr, item.kind == ITEM_REUSE_MISSING ? REMOVED : PICTURE_BOX);
            cairo_set_line_width(cr, 1.5);
            const double dash[] = {6, 3};
            cairo_set_dash(cr, dash, 2, 0);
            Box(cr, GroupBox(f, stroke));
            cairo_stroke(cr);
            cairo_set_dash(cr, nullptr, 0, 0);
        }
    }
}

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

std::span<const OverlayLegendRow> OverlayLegendRows()
{
    return LEGEND;
}

namespace {

// Draws the overlay and hands its surface to use; false when cairo could not.
template <typename Consume>
bool Draw(const CStrokePage& page, const CKeyLayout& keysBefore, const OverlayStyle& style, Consume use)
{
    const Frame frame = FrameOf(page, style);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, frame.Width(), frame.Height());
    cairo_t* cr = cairo_create(surface);
    Paint(cr, frame, page, keysBefore);
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const bool used = drawn && use(surface);
    cairo_surface_destroy(surface);
    return used;
}

} // namespace

OverlayPixels OverlayImage(const CStrokePage& page, const CKeyLayout& keysBefore, const OverlayStyle& style)
{
    OverlayPixels image;
    Draw(page, keysBefore, style, [&](cairo_surface_t* surface) {
        const int width = cairo_image_surface_get_width(surface);
        const int height = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        image.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (int row = 0; row < height; ++row) {
            const auto* line = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(row) * stride);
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
    if (!Draw(page, keysBefore, style, [&](cairo_surface_t* surface) {
            return cairo_surface_write_to_png_stream(surface, Append, &png) == CAIRO_STATUS_SUCCESS;
        })) {
        png.clear();
    }
    return png;
}

bool WriteOverlayPng(const CStrokePage& page, const CKeyLayout& keysBefore, const std::string& path,
                     ExistingFile existing, std::string* error)
{
    const std::string png = OverlayPng(page, keysBefore);
    if (png.empty()) {
        *error = "cannot draw the overlay";
        return false;
    }
    const std::error_code written = WriteFileAtomically(path, existing, [&](IByteSink& out) { return out.Write(png); });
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
