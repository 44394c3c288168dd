// The picture of a handwriting group on a page: its file name, its size, writing it.
#include "page/HandwritingImage.h"

#include "platform/Files.h"
#include "platform/Texts.h"

namespace softkey {

namespace {
PictureBounds BoundsOf(const CInkStrokes& group)
{
    const StrokeBounds& b = group.GetBounds();
    return {b.minX, b.minY, b.maxX, b.maxY};
}
} // namespace

std::string PictureFileName(const std::string& imageBase, int number, PictureFormat format)
{
    return imageBase + "." + std::to_string(number) + PictureExtension(format);
}

PictureSize GroupPictureSize(const CInkStrokes& group)
{
    return HandwritingPictureSize(BoundsOf(group), group.scaleDivisor);
}

bool SaveImage(const CInkStrokes& group, const std::string& pictureFile, const std::string& outputDir,
               PictureFormat format, IMessages& messages)
{
    const std::string path = PathToUtf8(PathFromUtf8(outputDir) / PathFromUtf8(pictureFile));
    if (!WriteHandwritingPicture(format, group.GetPoints(), BoundsOf(group), group.scaleDivisor, path)) {
        messages.ShowMessage(texts::PICTURE_FAILED, MessageIcon::Warning);
        return false;
    }
    return true;
}

} // namespace softkey
