// The picture of a handwriting group on a page: its file name, writing it, and its tag.
#include "page/HandwritingImage.h"

#include "picture/HandwritingPicture.h"
#include "platform/Files.h"
#include "platform/Texts.h"

namespace softkey {

std::string PictureFileName(const std::string& imageBase, int number)
{
    return imageBase + "." + std::to_string(number) + ".JPG";
}

bool SaveImage(const CInkStrokes& group, const std::string& pictureFile, const std::string& outputDir,
               IMessages& messages)
{
    const StrokeBounds& b = group.GetBounds();
    const PictureBounds box{b.minX, b.minY, b.maxX, b.maxY};
    const std::string path = PathToUtf8(PathFromUtf8(outputDir) / PathFromUtf8(pictureFile));
    if (!WriteHandwritingJpeg(group.GetPoints(), box, group.scaleDivisor, path)) {
        messages.ShowMessage(texts::PICTURE_FAILED, MessageIcon::Warning);
        return false;
    }
    return true;
}

std::string GetImgTag(const std::string& pictureFile)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string src;
    for (const char ch : pictureFile) {
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.' || c == '~' || c == '/';
        if (plain) {
            src += ch;
        } else {
            src += '%';
            src += hex[c >> 4];
            src += hex[c & 0x0F];
        }
    }
    return "<img src=\"" + src + "\">";
}

} // namespace softkey
