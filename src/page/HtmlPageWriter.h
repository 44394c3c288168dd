// The HTML page of one stroke page: the text of the key strokes and image tags of the
// handwriting, in writing order, with the pictures in a folder beside the page.
#pragma once

#include "page/PageMarkup.h"
#include "picture/HandwritingPicture.h"
#include "platform/Messages.h"
#include "strokes/StrokePage.h"

#include <string>

namespace softkey {

// How pages and their pictures are written. The defaults give the classic page: Shift_JIS
// with JPEG pictures.
struct PageOptions {
    PageStyle style = PAGE_CLASSIC;
    PictureFormat pictures = PICTURE_JPEG;

    bool operator==(const PageOptions&) const = default;
};

// Writes the page's content as an HTML page in the style of options and, in a folder
// beside it named after imageStem, the pictures of its handwriting in their format. True when the page was written to its end
// (also when a picture failed and the page was cut short there); false after a warning
// when the page or the folder cannot be made or writing the page fails.
bool WriteHtmlPage(const CStrokePage& page, const std::string& pagePath, const std::string& imageStem,
                   IMessages& messages, const PageOptions& options = {});

} // namespace softkey
