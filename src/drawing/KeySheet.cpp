// Laying out and drawing the keyboard sheet.
#include "drawing/KeySheet.h"

#include "drawing/CairoSink.h"
#include "drawing/CairoText.h"
#include "geometry/Paper.h"
#include "keyboard/KeyLabels.h"
#include "platform/AtomicFile.h"
#include "platform/Files.h"
#include "platform/Texts.h"
#include "strokes/KeyGrid.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace softkey {

namespace {

// Room around the key area for the marks and their numbers, beyond the marks' offset.
constexpr double MARK_ROOM_MM = 5.0;
constexpr double MARK_RADIUS_MM = 1.0;
constexpr double HEADING_MM = 18.0;   // the heading and the instruction lines
constexpr double SCALE_BAR_MM = 50.0; // the bar's length
constexpr double FOOTER_MM = 12.0;    // the scale bar and its caption
constexpr double PNG_DOTS_PER_MM = 200 / 25.4;

// Key rectangles of the layout that hold something.
bool HasRect(const KeyEntry& key)
{
    return !key.rect.IsEmpty();
}

} // namespace

KeyLabelBoxes PlanKeyLabels(const PaperBox& key)
{
    KeyLabelBoxes boxes;
    const double band = key.height / 4;
    boxes.up = {key.x + key.width * 0.1, key.y, key.width * 0.8, band};
    boxes.down = {key.x + key.width * 0.1, key.y + key.height - band, key.width * 0.8, band};
    // Large keys keep the sides for the katakana and half-width taps.
    boxes.small = key.width >= 9.0 && key.height >= 7.0;
    const double side = boxes.small ? key.width * 0.22 : 0;
    boxes.tap = {key.x + side, key.y + band, key.width - 2 * side, key.height - 2 * band};
    if (boxes.small) {
        boxes.katakana = {key.x + 0.4, key.y + band, side - 0.4, key.height - 2 * band};
        boxes.hankaku = {key.x + key.width - side, key.y + band, side - 0.4, key.height - 2 * band};
    }
    return boxes;
}

SheetPlan PlanKeySheet(const CKeyLayout& layout, const SheetOptions& options)
{
    SheetPlan plan;
    const Rect& area = layout.keyArea;
    const double unit = options.unitMm;
    const double keyWidth = (static_cast<double>(area.bottom) - area.top) * unit;
    const double keyHeight = (static_cast<double>(area.right) - area.left) * unit;
    const double markZone = ALIGNMENT_MARK_OFFSET * unit + MARK_ROOM_MM;
    const double contentWidth = std::max(keyWidth + 2 * markZone, SCALE_BAR_MM + 20);
    const double contentHeight = HEADING_MM + keyHeight + 2 * markZone + FOOTER_MM;

    const PaperSides paper = SidesOf(options.paper);
    const double shortSide = paper.shortSide;
    const double longSide = paper.longSide;
    // Portrait when the sheet fits it, else landscape; when neither holds it, the one
    // that misses by less.
    auto overrun = [&](double width, double height) {
        return std::pair{std::max(0.0, contentWidth - (width - 2 * SHEET_MARGIN_MM)),
                         std::max(0.0, contentHeight - (height - 2 * SHEET_MARGIN_MM))};
    };
    const auto [portraitWide, portraitTall] = overrun(shortSide, longSide);
    const auto [landscapeWide, landscapeTall] = overrun(longSide, shortSide);
    plan.landscape =
        !(portraitWide == 0 && portraitTall == 0) &&
        ((landscapeWide == 0 && landscapeTall == 0) || landscapeWide + landscapeTall < portraitWide + portraitTall);
    plan.paperWidth = plan.landscape ? longSide : shortSide;
    plan.paperHeight = plan.landscape ? shortSide : longSide;
    plan.tooWide = plan.landscape ? landscapeWide : portraitWide;
    plan.tooTall = plan.landscape ? landscapeTall : portraitTall;
    plan.fits = plan.tooWide == 0 && plan.tooTall == 0;

    plan.content = {(plan.paperWidth - contentWidth) / 2, SHEET_MARGIN_MM, contentWidth, contentHeight};
    const double x0 = (plan.paperWidth - keyWidth) / 2;
    const double y0 = SHEET_MARGIN_MM + HEADING_MM + markZone;
    plan.keyArea = {x0, y0, keyWidth, keyHeight};
    // Sheet y runs to the right from the key area's first y, sheet x down from its top x.
    auto at = [&](double x, double y) { return PaperPoint{x0 + (y - area.top) * unit, y0 + (area.right - x) * unit}; };
    for (int k = 0; k < layout.keyCount && k < MAX_KEYS; ++k) {
        const KeyEntry& key = layout.keys[static_cast<size_t>(k)];
        if (!HasRect(key)) {
            continue;
        }
        const PaperPoint corner = at(key.rect.right, key.rect.top);
        plan.keys.push_back({k,
                             {corner.x, corner.y, (static_cast<double>(key.rect.bottom) - key.rect.top) * unit,
                              (static_cast<double>(key.rect.right) - key.rect.left) * unit}});
    }
    const std::optional<std::array<Point, 4>> marks = AlignmentMarks(area);
    if (!marks) {
        plan.farOut = true;
        plan.fits = false;
        return plan;
    }
    for (size_t i = 0; i < marks->size(); ++i) {
        plan.marks[i] = at((*marks)[i].x, (*marks)[i].y);
    }
    return plan;
}

namespace {

// A label of text in where, as large as fits its width, up to maxSize and 90 % of its height.
PrintedLabel Fitted(cairo_t* cr, const std::string& text, const PaperBox& where, double maxSize)
{
    if (text.empty()) {
        return {};
    }
    return {text, where, FittingSize(cr, text, where.width, std::min(maxSize, where.height * 0.9))};
}

// The left and right edges of a label's text as it is printed, centred in its box.
std::pair<double, double> TextSpan(cairo_t* cr, const PrintedLabel& label)
{
    const double middle = label.box.x + label.box.width / 2;
    const double half = TextWidth(cr, label.text, label.size) / 2;
    return {middle - half, middle + half};
}

// Measured with the drawing's own context, so that what is planned is what is drawn.
KeyFace FitKeyFace(cairo_t* cr, const KeyEntry& key, const PaperBox& box)
{
    const KeyLabelBoxes boxes = PlanKeyLabels(box);
    const double edge = std::min(box.height * 0.2, 2.4);
    const double tapSize = std::min(box.height * 0.38, 5.5);
    KeyFace face;
    face.tap = Fitted(cr, KeyLabel(key.Output(MODE_HIRAGANA, GESTURE_TAP)), boxes.tap, tapSize);
    // The strokes run up to the right and down to the left on the sheet.
    if (!key.Output(MODE_HIRAGANA, GESTURE_UP).empty()) {
        face.up = Fitted(cr, "↗ " + KeyLabel(key.Output(MODE_HIRAGANA, GESTURE_UP)), boxes.up, edge);
    }
    if (!key.Output(MODE_HIRAGANA, GESTURE_DOWN).empty()) {
        face.down = Fitted(cr, "↙ " + KeyLabel(key.Output(MODE_HIRAGANA, GESTURE_DOWN)), boxes.down, edge);
    }
    if (!boxes.small) {
        return face;
    }
    face.katakana = Fitted(cr, KeyLabel(key.Output(MODE_KATAKANA, GESTURE_TAP)), boxes.katakana, edge);
    face.hankaku = Fitted(cr, KeyLabel(key.Output(MODE_HANKAKU, GESTURE_TAP)), boxes.hankaku, edge);

    // A side label too small to read, or run up against the tap label (one word beside
    // another reads as a third), is left out.
    // Plain names, which the lambda below can capture in every compiler (clang 14 cannot
    // capture a structured binding).
    const auto tapSpan = TextSpan(cr, face.tap);
    const double tapLeft = tapSpan.first;
    const double tapRight = tapSpan.second;
    bool leftOut = false;
    auto keepIfClear = [&](PrintedLabel& side, bool onTheLeft) {
        if (side.text.empty()) {
            return;
        }
        const auto [left, right] = TextSpan(cr, side);
        const double gap = face.tap.text.empty() ? SIDE_LABEL_GAP_MM : onTheLeft ? tapLeft - right : left - tapRight;
        if (side.size < MIN_SIDE_LABEL_MM || gap < SIDE_LABEL_GAP_MM) {
            side = {};
            leftOut = true;
        }
    };
    keepIfClear(face.katakana, true);
    keepIfClear(face.hankaku, false);
    // With the sides empty for want of room, the tap label takes the width they leave.
    if (leftOut && face.katakana.text.empty() && face.hankaku.text.empty()) {
        face.tap = Fitted(cr, face.tap.text, {boxes.up.x, boxes.tap.y, boxes.up.width, boxes.tap.height}, tapSize);
    }
    return face;
}

void DrawKey(cairo_t* cr, const KeyEntry& key, const PaperBox& box)
{
    const bool control = IsControlOutput(key.Output(MODE_HIRAGANA, GESTURE_TAP));
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    if (control) {
        cairo_set_source_rgb(cr, 0.90, 0.94, 0.98);
        cairo_fill_preserve(cr);
    }
    cairo_set_source_rgb(cr, 0.35, 0.45, 0.60);
    cairo_set_line_width(cr, 0.25);
    cairo_stroke(cr);

    const KeyFace face = FitKeyFace(cr, key, box);
    auto draw = [&](const PrintedLabel& label, double shade) {
        if (label.text.empty()) {
            return;
        }
        cairo_set_source_rgb(cr, shade, shade, shade);
        DrawText(cr, label.text, label.box.x + label.box.width / 2, label.box.y + label.box.height / 2, label.size,
                 TextAlign::CENTRE);
    };
    draw(face.tap, 0.05);
    draw(face.up, 0.25);
    draw(face.down, 0.25);
    draw(face.katakana, 0.35);
    draw(face.hankaku, 0.35);
}

void DrawMarks(cairo_t* cr, const SheetPlan& plan)
{
    const PaperPoint middle{plan.keyArea.x + plan.keyArea.width / 2, plan.keyArea.y + plan.keyArea.height / 2};
    for (size_t i = 0; i < plan.marks.size(); ++i) {
        const PaperPoint m = plan.marks[i];
        cairo_set_source_rgb(cr, 0.75, 0.1, 0.1);
        cairo_set_line_width(cr, 0.2);
        cairo_new_sub_path(cr);
        cairo_arc(cr, m.x, m.y, MARK_RADIUS_MM, 0, 2 * M_PI);
        cairo_stroke(cr);
        cairo_move_to(cr, m.x - 1.8, m.y);
        cairo_line_to(cr, m.x + 1.8, m.y);
        cairo_move_to(cr, m.x, m.y - 1.8);
        cairo_line_to(cr, m.x, m.y + 1.8);
        cairo_stroke(cr);
        // The number sits further out, away from the keys.
        const double dx = m.x < middle.x ? -1 : 1;
        const double dy = m.y < middle.y ? -1 : 1;
        DrawText(cr, std::to_string(i + 1), m.x + dx * 3.2, m.y + dy * 3.2, 3.0, TextAlign::CENTRE);
    }
}

void DrawSheet(cairo_t* cr, const CKeyLayout& layout, const SheetOptions& options, const SheetPlan& plan)
{
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);

    const double left = plan.content.x;
    double y = SHEET_MARGIN_MM + 3;
    cairo_set_source_rgb(cr, 0.1, 0.15, 0.3);
    DrawText(cr, "キーシート  " + options.title, left, y, 5.0, TextAlign::LEFT);
    y += 6.5;
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    DrawText(cr, "用紙がずれたときは、ページの書き始めに 1→2→3→4 の順にマークの中心をタップしてください。", left, y,
             3.0, TextAlign::LEFT);
    y += 4.5;
    char scale[160];
    std::snprintf(scale, sizeof scale,
                  "1 単位 = %g mm。100%%（実寸）で印刷し、下の目盛りが 50 mm あることを確かめてください。",
                  options.unitMm);
    DrawText(cr, scale, left, y, 2.6, TextAlign::LEFT);

    for (const auto& [k, box] : plan.keys) {
        DrawKey(cr, layout.keys[static_cast<size_t>(k)], box);
    }
    DrawMarks(cr, plan);

    // The scale bar, with a tick every centimetre.
    const double barY = plan.content.y + plan.content.height - 6;
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 0.3);
    cairo_move_to(cr, left, barY);
    cairo_line_to(cr, left + SCALE_BAR_MM, barY);
    for (int t = 0; t <= 5; ++t) {
        cairo_move_to(cr, left + t * 10.0, barY - (t % 5 == 0 ? 2.0 : 1.2));
        cairo_line_to(cr, left + t * 10.0, barY);
    }
    cairo_stroke(cr);
    DrawText(cr, "50 mm", left + SCALE_BAR_MM + 3, barY - 0.8, 2.6, TextAlign::LEFT);
}

bool EndsWith(const std::string& text, const std::string& suffix)
{
    if (text.size() < suffix.size()) {
        return false;
    }
    std::string tail = text.substr(text.size() - suffix.size());
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == suffix;
}

std::string OneDecimal(double mm)
{
    char out[32];
    std::snprintf(out, sizeof out, "%.1f", mm);
    return out;
}

} // namespace

KeyFace FitKeyLabels(const KeyEntry& key, const PaperBox& box)
{
    // Text measures the same at any scale (CairoText.h), so a scratch surface will do.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* cr = cairo_create(surface);
    KeyFace face = FitKeyFace(cr, key, box);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return face;
}

std::optional<SheetFormat> SheetFormatOf(const std::string& path)
{
    if (EndsWith(path, ".pdf")) {
        return SHEET_PDF;
    }
    if (EndsWith(path, ".svg")) {
        return SHEET_SVG;
    }
    if (EndsWith(path, ".png")) {
        return SHEET_PNG;
    }
    return std::nullopt;
}

bool DrawKeySheet(const CKeyLayout& layout, const SheetOptions& options, SheetFormat format, IByteSink& out,
                  std::string* error)
{
    if (layout.keyArea.IsEmpty()) {
        *error = "the layout has no keys to print";
        return false;
    }
    const SheetPlan plan = PlanKeySheet(layout, options);
    if (plan.farOut) {
        *error = texts::SHEET_TOO_FAR_OUT;
        return false;
    }
    if (!plan.fits) {
        *error = std::string("the sheet does not fit on ") + (options.paper == Paper::Letter ? "letter" : "A4") +
                 " paper (" + (plan.landscape ? "landscape" : "portrait") + "): " + OneDecimal(plan.tooWide) +
                 " mm too wide and " + OneDecimal(plan.tooTall) + " mm too tall, with " +
                 std::to_string(static_cast<int>(SHEET_MARGIN_MM)) +
                 " mm margins; try a smaller --unit-mm or letter paper";
        return false;
    }

    const double width = plan.paperWidth * POINTS_PER_MM;
    const double height = plan.paperHeight * POINTS_PER_MM;
    cairo_surface_t* surface = nullptr;
    double scale = POINTS_PER_MM;
    switch (format) {
    case SHEET_PDF:
        surface = cairo_pdf_surface_create_for_stream(WriteToSink, &out, width, height);
        break;
    case SHEET_SVG:
        surface = cairo_svg_surface_create_for_stream(WriteToSink, &out, width, height);
        cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PT); // the size it was given
        break;
    case SHEET_PNG:
        scale = PNG_DOTS_PER_MM;
        surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(std::lround(plan.paperWidth * scale)),
                                             static_cast<int>(std::lround(plan.paperHeight * scale)));
        break;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    DrawSheet(cr, layout, options, plan);
    cairo_show_page(cr);
    bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    if (format == SHEET_PNG && ok) {
        ok = cairo_surface_write_to_png_stream(surface, WriteToSink, &out) == CAIRO_STATUS_SUCCESS;
    }
    // The PDF and SVG surfaces write their last bytes (the trailer) when finished, and only
    // the surface's status after that tells whether every write went through.
    cairo_surface_finish(surface);
    ok = ok && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS && out.Ok();
    cairo_surface_destroy(surface);
    if (!ok) {
        *error = out.Ok() ? std::string("cairo cannot draw the sheet") : WithReason("cannot write", out.Error());
    }
    return ok;
}

bool WriteKeySheet(const CKeyLayout& layout, const SheetOptions& options, const std::string& path, std::string* error)
{
    const std::optional<SheetFormat> format = SheetFormatOf(path);
    if (!format) {
        *error = "the output must end in .pdf, .svg or .png: " + path;
        return false;
    }
    // Like other tools' output files, the sheet replaces a file of its name, but never a
    // folder or a device, and only once it is complete.
    std::error_code ec;
    const std::filesystem::file_status existing = std::filesystem::symlink_status(PathFromUtf8(path), ec);
    if (std::filesystem::exists(existing) && !std::filesystem::is_regular_file(existing) &&
        !std::filesystem::is_symlink(existing)) {
        *error = "not a regular file, so it is not replaced";
        return false;
    }
    std::string drawError;
    const std::error_code written = WriteFileAtomically(path, REPLACE_EXISTING, [&](IByteSink& out) {
        return DrawKeySheet(layout, options, *format, out, &drawError);
    });
    if (written) {
        *error = drawError.empty() ? WithReason("cannot write", written) : drawError;
        return false;
    }
    const std::filesystem::path folder = PathFromUtf8(path).parent_path();
    SyncFileSystem(folder.empty() ? std::string(".") : PathToUtf8(folder));
    return true;
}

} // namespace softkey
