// The cells of a picture that its strokes and labels take.
#include "drawing/LabelPlaces.h"

#include <algorithm>
#include <cmath>

namespace softkey {

namespace {

// Pixels a side of a grid cell. A 100 by 60 pixel picture is tracked as 25 by 15 cells, so what is
// taken is recorded only to the nearest 4 pixels.
constexpr double CELL = 4; // pixels a side of a cell
constexpr double GAP = 2;  // pixels kept clear around a line

// Rounds up, so a part cell at the right or bottom edge still gets a cell, and never gives fewer
// than one. For example, 101 pixels gives ceil(25.25) = 26 cells.
int Cells(double pixels)
{
    return std::max(1, static_cast<int>(std::ceil(pixels / CELL)));
}

} // namespace

// The grid starts with every cell at zero, which means free. Its size is multiplied in size_t
// rather than int.
CLabelPlaces::CLabelPlaces(double pictureWidth, double pictureHeight)
    : columns(Cells(pictureWidth)), rows(Cells(pictureHeight)), width(pictureWidth), height(pictureHeight),
      cells(static_cast<size_t>(columns) * static_cast<size_t>(rows), 0)
{
}

// Marks every cell the box touches, cut to the grid. A box wholly outside the picture marks
// nothing.
void CLabelPlaces::Take(const PixelBox& box)
{
    // Clamped first, so that a box far off the picture converts to a cell safely.
    auto cell = [](double pixels, double end) {
        // A coordinate left of or above the picture is clamped to -CELL, which floors to cell -1.
        // Far beyond the right edge it clamps to end, whose cell can be one past the last. For
        // example, left = -500 becomes -4, then cell -1, and then max gives 0.
        return static_cast<int>(std::floor(std::clamp(pixels, -CELL, end) / CELL));
    };
    const int left = std::max(0, cell(box.left, width));
    const int top = std::max(0, cell(box.top, height));
    const int right = std::min(columns - 1, cell(box.right, width));
    const int bottom = std::min(rows - 1, cell(box.bottom, height));
    for (int row = top; row <= bottom; ++row) {
        // A box wholly left of the picture gets right = -1, so right + 1 = 0. std::max then keeps
        // the range end from falling before its start, and the fill writes nothing.
        std::fill(cells.begin() + static_cast<ptrdiff_t>(row) * columns + left,
                  cells.begin() + static_cast<ptrdiff_t>(row) * columns + std::max(left, right + 1), 1);
    }
}

void CLabelPlaces::TakeLine(double x0, double y0, double x1, double y1, double lineWidth)
{
    // How far the taken area reaches on each side of the line's centre. For example, a 3-pixel
    // line reaches 1.5 + 2 = 3.5 pixels.
    const double reach = lineWidth / 2 + GAP;
    // Boxes around points half a cell apart cover every cell the line passes; a line
    // reaches at most a little past the picture, so the steps stay few.
    const double length = std::hypot(x1 - x0, y1 - y0);
    // Samples every half cell (2 pixels). A 10-pixel line gives ceil(10 / 2) = 5 steps, which is 6
    // boxes.
    const int steps = static_cast<int>(std::ceil(std::min(length, 4 * (width + height)) / (CELL / 2)));
    for (int i = 0; i <= steps; ++i) {
        // A line of no length, such as a tap, gives 0 steps. That is one box at its start, with no
        // division by zero.
        const double t = steps == 0 ? 0 : static_cast<double>(i) / steps;
        const double x = x0 + (x1 - x0) * t;
        const double y = y0 + (y1 - y0) * t;
        Take(PixelBox{x - reach, y - reach, x + reach, y + reach});
    }
}

bool CLabelPlaces::IsFree(const PixelBox& box) const
{
    // A box that reaches past any edge of the picture is never free, so every label chosen as free
    // lies wholly inside the picture.
    if (!(box.left >= 0 && box.top >= 0 && box.right <= width && box.bottom <= height)) {
        return false;
    }
    // The edges are already known to be non-negative, so truncating gives their cells. A right
    // edge exactly at the picture's width can land one cell past the last, which the min below
    // cuts back.
    const int left = static_cast<int>(box.left / CELL);
    const int top = static_cast<int>(box.top / CELL);
    const int right = std::min(columns - 1, static_cast<int>(box.right / CELL));
    const int bottom = std::min(rows - 1, static_cast<int>(box.bottom / CELL));
    for (int row = top; row <= bottom; ++row) {
        const auto first = cells.begin() + static_cast<ptrdiff_t>(row) * columns;
        if (std::any_of(first + left, first + right + 1, [](unsigned char c) { return c != 0; })) {
            return false;
        }
    }
    return true;
}

PixelBox CLabelPlaces::Place(std::span<const PixelBox> candidates)
{
    // With no candidates, an all-zero box is returned and nothing is taken.
    if (candidates.empty()) {
        return PixelBox{};
    }
    const auto free =
        std::find_if(candidates.begin(), candidates.end(), [this](const PixelBox& box) { return IsFree(box); });
    // When nothing is free, the first candidate is still taken, so later labels avoid it like any
    // other.
    const PixelBox chosen = free != candidates.end() ? *free : candidates.front();
    Take(chosen);
    return chosen;
}

// Three rings of eight places, 24 in all, ring 0 nearest. Each ring grows the box by GAP plus one
// more label height.
std::vector<PixelBox> PlacesAround(const PixelBox& around, double width, double height)
{
    std::vector<PixelBox> places;
    for (int ring = 0; ring < 3; ++ring) {
        const PixelBox a = around.Inflated(GAP + ring * height);
        const double middle = (a.top + a.bottom) / 2;
        // lefts and tops pair up by index. Index 0 is right and centred, 1 and 2 right-above and
        // right-below, 3 and 4 above and below starting at the left edge, and 5 to 7 the same
        // three on the left. For example, around {10,10,20,20} with width 8 and height 4 in ring 0
        // gives a = {8,8,22,22}, and its first place is {22,13,30,17}.
        const double lefts[] = {a.right, a.right,        a.right,        a.left,
                                a.left,  a.left - width, a.left - width, a.left - width};
        const double tops[] = {middle - height / 2, a.top - height, a.bottom, a.top - height, a.bottom,
                               middle - height / 2, a.top - height, a.bottom};
        for (size_t i = 0; i < std::size(lefts); ++i) {
            places.push_back(PixelBox{lefts[i], tops[i], lefts[i] + width, tops[i] + height});
        }
    }
    return places;
}

} // namespace softkey
