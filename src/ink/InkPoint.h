// One pen sample in sheet units, as the ink reader stores it.
#pragma once

#include <cstdint>

namespace softkey {

enum InkKind : int16_t {
    INK_PEN_DOWN = 1, // first sample of a stroke
    INK_PEN_MOVE = 2,
    INK_PEN_UP = 3, // end of a stroke, at the position of the last move
};

// On the written page sheet x grows upward and sheet y grows to the right.
struct InkPoint {
    int16_t kind;
    int16_t x;
    int16_t y;

    bool operator==(const InkPoint&) const = default;
};

constexpr int MAX_INK_POINTS = 65000;

} // namespace softkey
