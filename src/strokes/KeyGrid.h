// The key grid from four corner taps: a page that opens with four key strokes around
// the key area re-fits its layout copy's keys as a regular grid between them.
#pragma once

#include "keyboard/KeyLayout.h"
#include "strokes/Strokes.h"

namespace softkey {

// Rebuilds the layout's key rectangles as a grid spanned by the centres of four
// strokes, the first and third on opposite corners, the second and fourth on the other
// two, both diagonals spanning the key area shrunk by KEY_AREA_MARGIN. False, with
// nothing changed, when they do not.
bool RegridKeys(CKeyLayout& layout, const CStrokes& s0, const CStrokes& s1, const CStrokes& s2, const CStrokes& s3);

} // namespace softkey
