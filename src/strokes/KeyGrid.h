// The key grid from four corner taps: a page that opens with four key strokes around
// the key area re-fits its layout copy's keys as a regular grid between them.
#pragma once

#include "geometry/Rect.h"
#include "keyboard/KeyLayout.h"
#include "strokes/Strokes.h"

#include <array>
#include <optional>

namespace softkey {

// Rebuilds the layout's key rectangles as a grid spanned by the centres of four
// strokes, the first and third on opposite corners, the second and fourth on the other
// two, both diagonals spanning the key area shrunk by KEY_AREA_MARGIN. False, with
// nothing changed, when they do not.
bool RegridKeys(CKeyLayout& layout, const CStrokes& s0, const CStrokes& s1, const CStrokes& s2, const CStrokes& s3);

// How far outside each corner of the key area the alignment marks sit, on both axes:
// inside the rim in which a tap still counts as a key stroke.
constexpr int ALIGNMENT_MARK_OFFSET = KEY_AREA_MARGIN / 2;

// The four alignment marks, the points to tap at the start of a page so that the keys
// are re-fitted: clockwise from the top left of the page (the largest x, the smallest
// y), so that marks 1 and 3, and 2 and 4, are opposite corners. Nothing when a key area
// within ALIGNMENT_MARK_OFFSET of the limits of the 32-bit coordinates would put a
// mark beyond them.
std::optional<std::array<Point, 4>> AlignmentMarks(const Rect& keyArea);

} // namespace softkey
