// The picture of a handwriting group on a page: its file name, writing it, and its tag.
#pragma once

#include "platform/Messages.h"
#include "strokes/Strokes.h"

#include <string>

namespace softkey {

// The name of picture number `number` of a page, relative to the page's folder:
// imageBase.number.JPG.
std::string PictureFileName(const std::string& imageBase, int number);

// Renders the group into pictureFile (relative to outputDir, the page's folder). False,
// after a warning, when the picture cannot be written.
bool SaveImage(const CInkStrokes& group, const std::string& pictureFile, const std::string& outputDir,
               IMessages& messages);

// The image tag of pictureFile; bytes outside letters, digits and - _ . ~ / are
// percent-encoded so that any file name loads from the Shift_JIS page.
std::string GetImgTag(const std::string& pictureFile);

} // namespace softkey
