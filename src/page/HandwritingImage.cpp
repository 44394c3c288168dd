// The picture of a handwriting group on a page: its file name, its size, writing it.
#include "page/HandwritingImage.h"

namespace softkey {

std::string PictureFileName(const std::string& imageBase, int number, PictureFormat format)
{
    return imageBase + "." + std::to_string(number) + PictureExtension(format);
}

PictureSize GroupPictureSize(const CInkStrokes& group)
{
    return HandwritingPictureSize(group.GetBounds(), group.scaleDivisor);
}

bool WriteGroupPicture(const CInkStrokes& group, PictureFormat format, IByteSink& out)
{
    return EncodeHandwritingPicture(format, group.GetPoints(), group.GetBounds(), group.scaleDivisor, out);
}

} // namespace softkey
