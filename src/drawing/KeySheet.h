// The keyboard sheet on paper: every key of a layout at true scale with its outputs, the
// four alignment marks, a heading and a scale bar, as PDF, SVG or PNG.
#pragma once

#include "geometry/Paper.h"
#include "keyboard/KeyLayout.h"
#include "platform/ByteSink.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace softkey {

// The notepad's sheet unit, in millimetres, that the sheet assumes by default.
constexpr double DEFAULT_UNIT_MM = 0.01;
// Nothing is printed closer to the paper's edge than this.
constexpr double SHEET_MARGIN_MM = 10.0;

struct SheetOptions {
    double unitMm = DEFAULT_UNIT_MM; // millimetres a sheet unit
    Paper paper = Paper::A4;
    std::string title; // the layout's file name, for the heading
};

// A box on the paper in millimetres from its top left corner, y growing downward.
struct PaperBox {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool Holds(const PaperBox& inner) const
    {
        return x <= inner.x && y <= inner.y && inner.x + inner.width <= x + width &&
               inner.y + inner.height <= y + height;
    }
};

struct PaperPoint {
    double x = 0;
    double y = 0;
};

// Where a key's outputs are printed: the tap output large in the middle, the
// bottom-to-top and top-to-bottom outputs near the upper and lower edges, and the
// katakana and half-width taps small at the sides when the key is large enough.
struct KeyLabelBoxes {
    PaperBox tap;
    PaperBox up;
    PaperBox down;
    bool small = false; // the katakana and half-width taps fit
    PaperBox katakana;
    PaperBox hankaku;
};

KeyLabelBoxes PlanKeyLabels(const PaperBox& key);

// A side label smaller than this (its em, in millimetres) is left out rather than printed
// too small to read, and so is one whose text would come closer to the tap label's than
// SIDE_LABEL_GAP_MM.
constexpr double MIN_SIDE_LABEL_MM = 1.2;
constexpr double SIDE_LABEL_GAP_MM = 0.8;

// One label printed on a key: its text centred in its box at its size (the em, in
// millimetres). Nothing is printed for empty text.
struct PrintedLabel {
    std::string text; // UTF-8
    PaperBox box;
    double size = 0;
};

// What a key shows, in the boxes of PlanKeyLabels.
struct KeyFace {
    PrintedLabel tap;
    PrintedLabel up;
    PrintedLabel down;
    PrintedLabel katakana;
    PrintedLabel hankaku;
};

// Fits a key's outputs to its box: each label as large as its box allows, up to the size
// of its kind. A side label that would be too small or too near the tap label is left
// out (MIN_SIDE_LABEL_MM, SIDE_LABEL_GAP_MM); when that leaves both sides empty, the
// tap label may use the key's width, as the stroke labels do. Keys whose labels fit are
// printed as planned, unchanged.
KeyFace FitKeyLabels(const KeyEntry& key, const PaperBox& box);

// The sheet laid out on the paper: the page's size and orientation, whether it fits,
// and where each key and mark goes. The sheet's x grows up the paper and its y to the
// right, as in the handwriting pictures.
struct SheetPlan {
    double paperWidth = 0; // millimetres, as the page is oriented
    double paperHeight = 0;
    bool landscape = false;
    bool fits = false;
    // By how much the sheet overruns the printable area, in the orientation that comes
    // closest, when it does not fit.
    double tooWide = 0;
    double tooTall = 0;
    // The keys lie so near the limits of the sheet's coordinates that the alignment marks
    // would lie beyond them: the marks are not placed, and the sheet does not fit.
    bool farOut = false;
    PaperBox keyArea;
    std::vector<std::pair<int, PaperBox>> keys; // key index and box, keys with a rectangle only
    std::array<PaperPoint, 4> marks;            // alignment marks 1 to 4
    PaperBox content;                           // everything printed
};

SheetPlan PlanKeySheet(const CKeyLayout& layout, const SheetOptions& options);

enum SheetFormat { SHEET_PDF, SHEET_SVG, SHEET_PNG };

// The format a file name asks for by its extension (.pdf, .svg or .png).
std::optional<SheetFormat> SheetFormatOf(const std::string& path);

// Draws the sheet in format into out. False, with the reason in *error, when the layout has
// no keys, its marks lie too far out, the sheet does not fit the paper or out failed.
bool DrawKeySheet(const CKeyLayout& layout, const SheetOptions& options, SheetFormat format, IByteSink& out,
                  std::string* error);

// Writes the sheet to path in the format of its extension, through the checked, atomic
// write: a file of that name is replaced only once the new one is complete, and never a
// folder or a device. False, with the reason in *error, when DrawKeySheet fails, the
// extension is none of the three or the file cannot be written.
bool WriteKeySheet(const CKeyLayout& layout, const SheetOptions& options, const std::string& path, std::string* error);

} // namespace softkey
