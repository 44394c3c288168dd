// The paper the drawings are printed on: its sizes in millimetres, and the PDF's unit.
#pragma once

namespace softkey {

// The two sides of a sheet of paper, in millimetres, whichever way it is turned.
struct PaperSides {
    double shortSide = 0;
    double longSide = 0;
};

inline constexpr PaperSides A4_PAPER{210.0, 297.0};
inline constexpr PaperSides LETTER_PAPER{215.9, 279.4};

// A PDF measures in points, 72 to the inch.
inline constexpr double POINTS_PER_MM = 72 / 25.4;

} // namespace softkey
