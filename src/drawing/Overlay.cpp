// Drawing what the converter read from one page.
#include "drawing/Overlay.h"

#include "drawing/CairoText.h"
#include "ink/Notepad.h"
#include "keyboard/KeyLabels.h"
#include "platform/Files.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace softkey {

namespace {

constexpr double PAD = 16;            // pixels around the frame
constexpr double LEGEND_HEIGHT = 150; // pixels above the frame for the legend

struct Colour {
    double r, g, b;
};
constexpr Colour TYPED{0.05, 0.55, 0.2};
constexpr Colour REMOVED{0.85, 0.1, 0.1};
constexpr Colour BACKSPACE{0.9, 0.5, 0.0};
constexpr Colour ALIGNMENT{0.75, 0.0, 0.75};
constexpr Colour HANDWRITING{0.15, 0.15, 0.15};
constexpr Colour PICTURE_BOX{0.1, 0.35, 0.85};
constexpr Colour KEY_LINE{0.45, 0.6, 0.8};
constexpr Colour OLD_KEY_LINE{0.82, 0.82, 0.82};

void Use(cairo_t* cr, Colour c)
{
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

// The sheet frame: the notepad, the keys and every stroke, and the pixel of a sheet point.
// The frame's box reaches the far edges of the keys and the outermost points of the
// strokes, which are drawn too: each takes a pixel of its own beyond the box.
struct Frame {
    Rect box;
    int64_t scale = OVERLAY_UNITS_PER_PIXEL;

    void Add(int32_t x, int32_t y) { box.Include(x, y); }
    void Add(const Rect& r)
    {
        if (!r.IsEmpty()) {
            Add(r.left, r.top);
            Add(r.right, r.bottom);
        }
    }
    double Column(int64_t y) const { return PAD + static_cast<double>(y - box.top) / static_cast<double>(scale); }
    double Row(int64_t x) const
    {
        return LEGEND_HEIGHT + PAD + static_cast<double>(box.right - x) / static_cast<double>(scale);
    }
    int Width() const
    {
        return static_cast<int>(static_cast<double>((int64_t{box.bottom} - box.top) / scale) + 2 * PAD) + 1;
    }
    int Height() const
    {
        return static_cast<int>(static_cast<double>((int64_t{box.right} - box.left) / scale) + 2 * PAD +
                                LEGEND_HEIGHT) +
               1;
    }
};

Frame FrameOf(const CStrokePage& page, const CKeyLayout& keysBefore)
{
    const Point low = NotepadCorner(false);
    const Point high = NotepadCorner(true);
    Frame frame{Rect{low.x, low.y, high.x, high.y}};
    frame.Add(page.GetLayout().keyArea);
    frame.Add(keysBefore.keyArea);
    for (const auto& stroke : page.GetStrokes()) {
        const Rect& b = stroke->GetBounds();
        if (stroke->HasBounds()) {
            frame.Add(b.left, b.top);
            frame.Add(b.right, b.bottom);
        }
    }
    const int64_t extent =
        std::max(int64_t{frame.box.right} - frame.box.left, int64_t{frame.box.bottom} - frame.box.top);
    // Pixels for the extent itself: the point at the far end takes a row of its own, so
    // a side is the extent over the scale, plus one, plus the pads and the legend.
    const int64_t limit = OVERLAY_MAX_SIDE - 1 - static_cast<int64_t>(2 * PAD + LEGEND_HEIGHT);
    frame.scale = std::max<int64_t>(OVERLAY_UNITS_PER_PIXEL, (extent + limit - 1) / limit);
    return frame;
}

void Box(cairo_t* cr, const Frame& f, const Rect& r)
{
    const double x = f.Column(r.top);
    const double y = f.Row(r.right);
    cairo_rectangle(cr, x, y, f.Column(r.bottom) - x, f.Row(r.left) - y);
}

void DrawKeys(cairo_t* cr, const Frame& f, const CKeyLayout& layout, Colour line, bool labels)
{
    for (int k = 0; k < layout.keyCount && k < MAX_KEYS; ++k) {
        const KeyEntry& key = layout.keys[static_cast<size_t>(k)];
        if (key.rect.IsEmpty()) {
            continue;
        }
        Use(cr, line);
        cairo_set_line_width(cr, 1);
        Box(cr, f, key.rect);
        cairo_stroke(cr);
        if (labels) {
            const double height = (static_cast<double>(key.rect.right) - key.rect.left) / static_cast<double>(f.scale);
            cairo_set_source_rgb(cr, 0.7, 0.78, 0.88);
            DrawText(cr, KeyLabel(key.Output(MODE_HIRAGANA, GESTURE_TAP)),
                     f.Column((int64_t{key.rect.top} + key.rect.bottom) / 2),
                     f.Row((int64_t{key.rect.left} + key.rect.right) / 2), std::clamp(height * 0.3, 6.0, 18.0),
                     TextAlign::CENTRE);
        }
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
    bool placed = false;
    double x = 0;
    double y = 0;
    for (const InkPoint& p : stroke.GetPoints()) {
        if (p.kind != INK_PEN_DOWN && p.kind != INK_PEN_MOVE) {
            continue;
        }
        const double nextX = f.Column(p.y);
        const double nextY = f.Row(p.x);
        // A pen-down starts a line of no length, so a tap shows as a dot.
        if (p.kind == INK_PEN_DOWN || !placed) {
            x = nextX;
            y = nextY;
            placed = true;
        }
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, nextX, nextY);
        cairo_stroke(cr);
        x = nextX;
        y = nextY;
    }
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

void Label(cairo_t* cr, const Frame& f, const CStrokes& stroke, const std::string& text, Colour colour, bool struck)
{
    const Point at = stroke.GetFirstPoint();
    const double x = f.Column(at.y) + 4;
    const double y = f.Row(at.x) - 8;
    Use(cr, colour);
    DrawText(cr, text, x, y, 12, TextAlign::LEFT);
    if (struck) {
        cairo_set_line_width(cr, 1.5);
        cairo_move_to(cr, x - 1, y);
        cairo_line_to(cr, x + TextWidth(cr, text, 12) + 1, y);
        cairo_stroke(cr);
    }
}

void GroupBox(cairo_t* cr, const Frame& f, const CStrokes& group, const std::string& text, Colour colour)
{
    const Rect& b = group.GetBounds();
    if (!group.HasBounds()) {
        return;
    }
    Use(cr, colour);
    cairo_set_line_width(cr, 1.5);
    const double dash[] = {6, 3};
    cairo_set_dash(cr, dash, 2, 0);
    const double x = f.Column(b.top) - 4;
    const double y = f.Row(b.right) - 4;
    cairo_rectangle(cr, x, y, f.Column(b.bottom) - x + 4, f.Row(b.left) - y + 4);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    DrawText(cr, text, x, y - 9, 13, TextAlign::LEFT);
}

void DrawLegend(cairo_t* cr, const Frame& f)
{
    struct Entry {
        Colour colour;
        const char* text;
    } entries[] = {
        {TYPED, "入力したキー（・タップ ↗下から上 ↙上から下）"},
        {REMOVED, "BS で消えたキー（取り消し線）"},
        {BACKSPACE, "BS のキー"},
        {ALIGNMENT, "位置合わせのタップ 1〜4"},
        {PICTURE_BOX, "手書き：画像 n（再利用は元の画像の番号）"},
        {KEY_LINE, "使ったキーの枠"},
        {OLD_KEY_LINE, "位置合わせ前のキーの枠"},
    };
    double y = PAD + 6;
    for (const Entry& e : entries) {
        Use(cr, e.colour);
        cairo_rectangle(cr, PAD, y - 5, 10, 10);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        DrawText(cr, e.text, PAD + 16, y, 12, TextAlign::LEFT);
        y += 18;
    }
    char scale[96];
    std::snprintf(scale, sizeof scale, "1 ピクセル = %lld 単位、上がシートの x、右が y",
                  static_cast<long long>(f.scale));
    DrawText(cr, scale, PAD + 420, PAD + 6, 12, TextAlign::LEFT);
}

void DrawOverlay(cairo_t* cr, const Frame& f, const CStrokePage& page, const CKeyLayout& keysBefore)
{
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    const Point low = NotepadCorner(false);
    const Point high = NotepadCorner(true);
    cairo_set_source_rgb(cr, 0.97, 0.97, 0.95);
    Box(cr, f, Rect{low.x, low.y, high.x, high.y});
    cairo_fill(cr);
    DrawLegend(cr, f);

    const PageContent& items = page.GetContent();
    const bool refitted =
        std::any_of(items.begin(), items.end(), [](const PageItem& item) { return item.kind == ITEM_ALIGNMENT; });
    if (refitted) {
        DrawKeys(cr, f, keysBefore, OLD_KEY_LINE, false);
    }
    DrawKeys(cr, f, page.GetLayout(), KEY_LINE, true);

    const auto& strokes = page.GetStrokes();
    int alignment = 0;
    for (const PageItem& item : items) {
        const CStrokes& stroke = *strokes[static_cast<size_t>(item.stroke)];
        switch (item.kind) {
        case ITEM_TEXT:
        case ITEM_LINE_BREAK:
        case ITEM_REUSE_MARK:
            DrawTrace(cr, f, stroke, TYPED, 3);
            Label(cr, f, stroke, KeyStrokeLabel(item), TYPED, false);
            break;
        case ITEM_BACKSPACE:
            DrawTrace(cr, f, stroke, BACKSPACE, 3);
            Label(cr, f, stroke, KeyStrokeLabel(item), BACKSPACE, false);
            break;
        case ITEM_REMOVED:
            DrawTrace(cr, f, stroke, REMOVED, 3);
            Label(cr, f, stroke, KeyStrokeLabel(item), REMOVED, true);
            break;
        case ITEM_ALIGNMENT: {
            DrawTrace(cr, f, stroke, ALIGNMENT, 3);
            const Point c = stroke.GetCenter();
            cairo_set_line_width(cr, 2);
            cairo_new_sub_path(cr);
            cairo_arc(cr, f.Column(c.y), f.Row(c.x), 9, 0, 2 * M_PI);
            cairo_stroke(cr);
            DrawText(cr, std::to_string(++alignment), f.Column(c.y) + 12, f.Row(c.x) - 12, 14, TextAlign::LEFT);
            break;
        }
        case ITEM_PICTURE:
            DrawTrace(cr, f, stroke, HANDWRITING, 1.5);
            GroupBox(cr, f, stroke, "画像 " + std::to_string(item.picture), PICTURE_BOX);
            break;
        case ITEM_REUSE:
            DrawTrace(cr, f, stroke, HANDWRITING, 1.5);
            GroupBox(cr, f, stroke, "画像 " + std::to_string(item.picture) + " を再利用", PICTURE_BOX);
            break;
        case ITEM_REUSE_MISSING:
            DrawTrace(cr, f, stroke, HANDWRITING, 1.5);
            GroupBox(cr, f, stroke, "再利用する画像なし（表示されない）", REMOVED);
            break;
        }
    }
}

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

std::string OverlayPng(const CStrokePage& page, const CKeyLayout& keysBefore)
{
    const Frame frame = FrameOf(page, keysBefore);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, frame.Width(), frame.Height());
    cairo_t* cr = cairo_create(surface);
    DrawOverlay(cr, frame, page, keysBefore);
    std::string png;
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    if (!drawn || cairo_surface_write_to_png_stream(surface, Append, &png) != CAIRO_STATUS_SUCCESS) {
        png.clear();
    }
    cairo_surface_destroy(surface);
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
