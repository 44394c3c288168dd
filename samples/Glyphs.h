// Handwritten characters for the sample tool: a small set drawn on a 10 x 10 grid.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace softkey::samples {

struct GridPoint {
    int row = 0; // 0 at the top
    int column = 0;
};

// The strokes of a character, each a list of grid points in the usual stroke order;
// empty when the set has no such character.
std::vector<std::vector<GridPoint>> GlyphStrokes(std::string_view character);

// Every character of the set, for messages.
std::string GlyphNames();

} // namespace softkey::samples
