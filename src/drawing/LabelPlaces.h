// Where the labels of a drawing go so that they hide nothing: the cells of the picture
// that strokes and placed labels take, and the first free place among a few beside what
// a label names.
#pragma once

#include <span>
#include <vector>

namespace softkey {

// A rectangle in pixels, from left and top to right and bottom.
struct PixelBox {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    double Width() const { return right - left; }
    double Height() const { return bottom - top; }
    PixelBox Inflated(double by) const { return PixelBox{left - by, top - by, right + by, bottom + by}; }
};

class CLabelPlaces {
public:
    // A picture of width by height pixels with nothing on it.
    CLabelPlaces(double pictureWidth, double pictureHeight);

    // Takes what a line of the given width covers, and a small gap around it.
    void TakeLine(double x0, double y0, double x1, double y1, double width);
    void Take(const PixelBox& box);

    // Inside the picture, and on nothing taken.
    bool IsFree(const PixelBox& box) const;

    // Takes and gives the first free candidate; where none is free, the first one, which
    // may then lie on a stroke (the caller draws its labels under the strokes).
    PixelBox Place(std::span<const PixelBox> candidates);

private:
    int columns;
    int rows;
    double width;
    double height;
    std::vector<unsigned char> cells; // 1 where something was taken
};

// The places of a label of width by height around a box, nearest first: right of it,
// above and below its right corner, above and below it, left of it, above and below its
// left corner, and all of that again one and two label heights further out.
std::vector<PixelBox> PlacesAround(const PixelBox& around, double width, double height);

} // namespace softkey
