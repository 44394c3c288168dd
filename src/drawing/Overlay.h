// The picture of what the converter read from one page: the key rectangles it used, and
// every stroke coloured by what it became, drawn from the page's content items.
#pragma once

#include "keyboard/KeyLayout.h"
#include "platform/AtomicFile.h"
#include "strokes/StrokePage.h"

#include <string>

namespace softkey {

// Sheet units a pixel of the overlay; larger for a page whose strokes spread so far that
// the picture would pass OVERLAY_MAX_SIDE pixels on a side.
constexpr int OVERLAY_UNITS_PER_PIXEL = 10;
constexpr int OVERLAY_MAX_SIDE = 3000;

// The overlay as PNG bytes. keysBefore is the layout the page started from: when the
// page's corner taps re-fitted the keys, its rectangles are drawn faint under the new
// ones. Empty when cairo cannot draw it.
std::string OverlayPng(const CStrokePage& page, const CKeyLayout& keysBefore);

// The same, written to path through the checked, atomic write, replacing a file there only
// when existing says so; false with the reason in *error when it cannot be.
bool WriteOverlayPng(const CStrokePage& page, const CKeyLayout& keysBefore, const std::string& path,
                     ExistingFile existing, std::string* error);

} // namespace softkey
