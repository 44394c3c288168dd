// The picture of what the converter read from one page: the key rectangles it used, and
// every stroke coloured by what it became, drawn from the page's content items.
#pragma once

#include "keyboard/KeyLayout.h"
#include "platform/AtomicFile.h"
#include "strokes/StrokePage.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace softkey {

// Sheet units a pixel of the overlay; larger for a page whose strokes spread so far that
// the picture would pass OVERLAY_MAX_SIDE pixels on a side.
constexpr int OVERLAY_UNITS_PER_PIXEL = 10;
constexpr int OVERLAY_MAX_SIDE = 3000;

// The picture shows the used part of the sheet, its strokes and the keys they hit (the
// key area when the page has no strokes), with this many pixels around it: room for the
// labels of what lies at its edge. The legend stands right of that, in a column of its own.
constexpr int OVERLAY_MARGIN = 40;
constexpr int OVERLAY_LEGEND_WIDTH = 320;

enum class OverlayLegend { BESIDE, NONE };

struct OverlayColour {
    double red, green, blue; // 0 to 1
};

// A line of the legend: a colour the overlay uses and what it stands for.
struct OverlayLegendRow {
    OverlayColour colour;
    const char* text;
};

// The rows of the legend, in the order it lists them, and the line that tells which way
// the sheet lies in the picture; a window can show them beside an overlay drawn without.
std::span<const OverlayLegendRow> OverlayLegendRows();
inline constexpr const char* OVERLAY_ORIENTATION = "上がシートの x、右が y";

struct OverlayStyle {
    OverlayLegend legend = OverlayLegend::BESIDE;
    // Sheet units a pixel (1 at the least); coarser where the picture would pass
    // OVERLAY_MAX_SIDE pixels on a side. Labels, lines and the margin keep their pixels at
    // any scale: a window that zooms draws the overlay again to keep them readable.
    double unitsPerPixel = OVERLAY_UNITS_PER_PIXEL;
};

// The pixels of a drawn overlay, row after row, each 0xffRRGGBB; none when cairo could
// not draw it.
struct OverlayPixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// The overlay of the page. keysBefore is the layout the page started from: when the
// page's corner taps re-fitted the keys, its rectangles are drawn faint under the new
// ones. Every label (what a key stroke typed, a key's name, a picture's number) sits in
// the first of a few places beside what it names where no stroke and no other label
// lies, and the labels are drawn under the strokes, so that no label hides a stroke.
OverlayPixels OverlayImage(const CStrokePage& page, const CKeyLayout& keysBefore, const OverlayStyle& style = {});

// The same as PNG bytes; empty when cairo cannot draw it.
std::string OverlayPng(const CStrokePage& page, const CKeyLayout& keysBefore, const OverlayStyle& style = {});

// The same, written to path through the checked, atomic write, replacing a file there only
// when existing says so; false with the reason in *error when it cannot be.
bool WriteOverlayPng(const CStrokePage& page, const CKeyLayout& keysBefore, const std::string& path,
                     ExistingFile existing, std::string* error);

} // namespace softkey
