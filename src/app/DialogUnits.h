// Positions and sizes of the windows' controls, given in dialog units.
#pragma once

#include <QRect>
#include <QSize>

namespace softkey {

// One dialog unit is 1.5 pixels each way: the base unit of a 9-point Japanese UI font at
// 96 dots per inch (a character cell of about 6 x 12 pixels, a quarter of its width and
// an eighth of its height per unit). Every window uses this one conversion.
constexpr int Dlu(int units)
{
    return units * 3 / 2;
}

inline QRect DluRect(int x, int y, int width, int height)
{
    return QRect(Dlu(x), Dlu(y), Dlu(width), Dlu(height));
}

inline QSize DluSize(int width, int height)
{
    return QSize(Dlu(width), Dlu(height));
}

} // namespace softkey
