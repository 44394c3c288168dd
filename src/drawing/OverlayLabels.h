// Where the overlay's labels go: what each key stroke typed, each alignment tap's number,
// each picture's number and each key's name, each in the first place beside what it
// names that no stroke and no other label takes.
#pragma once

#include "drawing/LabelPlaces.h"
#include "drawing/OverlayFrame.h"

#include <cairo.h>

#include <string>
#include <vector>

namespace softkey::overlay {

// A label placed and waiting to be drawn.
struct Label {
    std::string text;
    PixelBox box;
    double size;
    Colour colour;
    bool struck;
};

// Takes the lines of a stroke drawn width pixels wide from where labels may go.
void TakeTrace(CLabelPlaces& places, const Frame& f, const CStrokes& stroke, double width);

// The labels of the items: what a key stroke typed beside it, an alignment tap's number
// beside its circle, a picture's number above its box.
void PlaceItemLabels(cairo_t* cr, const Frame& f, const CStrokePage& page, CLabelPlaces& places,
                     std::vector<Label>& labels);

// Each key's name in the key, where the strokes and labels leave room: its middle, else
// the middle of its top or bottom edge, else a corner; the middle when all are taken,
// under the strokes.
void PlaceKeyNames(cairo_t* cr, const Frame& f, const CKeyLayout& layout, CLabelPlaces& places,
                   std::vector<Label>& labels);

} // namespace softkey::overlay
