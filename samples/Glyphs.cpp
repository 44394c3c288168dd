// The handwritten characters of the sample tool.
#include "Glyphs.h"

#include <map>
#include <sstream>

namespace softkey::samples {

namespace {

// "row,column" points, strokes separated by "|".
const std::map<std::string, std::string, std::less<>> GLYPHS = {
    {"一", "5,1 5,9"},
    {"二", "3,2 3,8 | 7,1 7,9"},
    {"三", "2,2 2,8 | 5,3 5,7 | 8,1 8,9"},
    {"十", "4,1 4,9 | 0,5 10,5"},
    {"口", "2,2 9,2 | 2,2 2,8 9,8 | 9,2 9,8"},
    {"日", "0,2 10,2 | 0,2 0,8 10,8 | 5,2 5,8 | 10,2 10,8"},
    {"月", "0,3 7,3 10,1 | 0,3 0,8 10,8 9,7 | 3,3 3,8 | 6,3 6,8"},
    {"火", "3,2 5,3 | 3,8 5,7 | 0,5 6,5 10,1 | 6,5 10,9"},
    {"水", "0,5 10,5 9,4 | 3,1 3,4 8,1 | 3,8 5,6 | 5,6 10,9"},
    {"木", "3,1 3,9 | 0,5 10,5 | 3,5 8,1 | 3,5 8,9"},
    {"金", "0,5 4,1 | 0,5 4,9 | 4,3 4,7 | 6,2 6,8 | 4,5 10,5 | 7,3 8,4 | 7,7 8,6 | 10,1 10,9"},
    {"土", "4,2 4,8 | 1,5 10,5 | 10,1 10,9"},
    {"山", "0,5 9,5 | 3,1 9,1 9,9 | 3,9 9,9"},
    {"川", "0,2 6,2 10,1 | 1,5 8,5 | 0,8 10,8"},
    {"小", "0,5 10,5 9,4 | 4,2 7,1 | 4,8 7,9"},
    {"田", "1,1 10,1 | 1,1 1,9 10,9 | 1,5 10,5 | 5,1 5,9 | 10,1 10,9"},
    {"中", "2,1 7,1 | 2,1 2,9 7,9 | 7,1 7,9 | 0,5 10,5"},
    {"人", "0,5 5,4 10,1 | 4,5 10,9"},
    {"大", "3,1 3,9 | 0,5 5,4 10,1 | 4,5 10,9"},
    {"上", "0,5 10,5 | 4,5 4,8 | 10,1 10,9"},
    {"下", "0,1 0,9 | 0,5 10,5 | 4,5 6,8"},
    {"本", "3,1 3,9 | 0,5 10,5 | 3,5 8,1 | 3,5 8,9 | 7,3 7,7"},
    {"の", "2,5 5,5 8,3 9,2 8,1 5,0 2,1 0,4 1,8 4,10 8,9 10,7"},
};

} // namespace

// Turns a character's entry into strokes of grid points; for "二", "3,2 3,8 | 7,1 7,9" gives two
// strokes of two points each, the first running from row 3, column 2 to row 3, column 8.
std::vector<std::vector<GridPoint>> GlyphStrokes(std::string_view character)
{
    // The map's transparent comparator lets the string_view be looked up without building a
    // std::string.
    const auto glyph = GLYPHS.find(character);
    if (glyph == GLYPHS.end()) {
        // A character with no entry yields no strokes at all, so callers can test for an empty
        // result.
        return {};
    }
    // One stroke exists before parsing, so the points ahead of the first "|" have somewhere to go.
    std::vector<std::vector<GridPoint>> strokes(1);
    std::istringstream in(glyph->second);
    for (std::string word; in >> word;) {
        if (word == "|") {
            strokes.emplace_back();
            continue;
        }
        GridPoint p;
        char comma = 0;
        std::istringstream cell(word);
        // The comma is read into a char and dropped; only the row and column are kept.
        cell >> p.row >> comma >> p.column;
        strokes.back().push_back(p);
    }
    return strokes;
}

std::string GlyphNames()
{
    std::string names;
    // The names come out in the map's key order, joined with no separator.
    for (const auto& [name, strokes] : GLYPHS) {
        names += name;
    }
    return names;
}

} // namespace softkey::samples
