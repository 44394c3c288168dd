// The picture of a handwriting group on a page: its file name, its size, writing it.
#include "page/HandwritingImage.h"

#include <new>

namespace softkey {

std::string PictureFileName(const std::string& imageBase, int number, PictureFormat format)
{
    return imageBase + "." + std::to_string(number) + PictureExtension(format);
}

PictureSize GroupPictureSize(const CInkStrokes& group)
{
    return HandwritingPictureSize(group.GetBounds(), group.scaleDivisor);
}

bool WriteGroupPicture(const CInkStrokes& group, PictureFormat format, IByteSink& out, SvgInk ink)
{
    if (format == PICTURE_SVG && ink != SVG_BLACK_ON_WHITE) {
        try {
            SvgPictureWriter writer(group.GetPoints(), group.GetBounds(), group.scaleDivisor, ink);
            return writer.Encode(out);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    return EncodeHandwritingPicture(format, group.GetPoints(), group.GetBounds(), group.scaleDivisor, out);
}

} // namespace softkey
