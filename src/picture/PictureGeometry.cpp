// The size of a handwriting picture and where a sheet point lands in it.
#include "picture/PictureGeometry.h"

#include <climits>

namespace softkey {

namespace {
int SaturatedInt(int64_t v)
{
    return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}
} // namespace

int64_t PictureSideLength(int64_t low, int64_t high, int divisor)
{
    return (high - low + 1) / std::max(divisor, 1) + 2 * PICTURE_MARGIN;
}

PictureSize HandwritingPictureSize(const Rect& bounds, int divisor)
{
    return {SaturatedInt(PictureWidth(bounds, divisor)), SaturatedInt(PictureHeight(bounds, divisor))};
}

PicturePixel HandwritingPixel(int x, int y, const Rect& bounds, int divisor)
{
    const PictureGeometry geometry(bounds, divisor);
    return {geometry.Column(y), geometry.Row(x)};
}

} // namespace softkey
