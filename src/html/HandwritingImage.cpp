// The picture of a handwriting group: its file name and image tag, and the call that
// renders it.
#include "html/HandwritingPicture.h"
#include "platform/Files.h"
#include "strokes/Strokes.h"

namespace softkey {

// Names the group's picture file after base and number, then writes it as a JPEG into outputDir;
// warns through messages and returns false when the write fails.
bool CInkStrokes::SaveImage(const std::string& base, int number, const std::string& outputDir, IMessages& messages)
{
    // A group whose picture is already written keeps its earlier name and file.
    if (imageWritten) {
        return true;
    }
    imageBase = base;
    // For example, base "notes" and number 3 give "notes.3.JPG".
    imageFile = base + "." + std::to_string(number) + ".JPG";

    const StrokeBounds& b = GetBounds();
    const PictureBounds box{b.minX, b.minY, b.maxX, b.maxY};
    const std::string path = PathToUtf8(PathFromUtf8(outputDir) / PathFromUtf8(imageFile));
    if (!WriteHandwritingJpeg(GetPoints(), box, scaleDivisor, path)) {
        messages.ShowMessage(MSG_PICTURE_FAILED, MessageIcon::Warning);
        return false;
    }
    return true;
}

std::string CInkStrokes::GetImgTag() const
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string src;
    // Percent-encodes each byte except letters, digits and -_.~/, so a space becomes %20 and each
    // byte of a multibyte character is encoded separately.
    for (const char ch : imageFile) {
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
