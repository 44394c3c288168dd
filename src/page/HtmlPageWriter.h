// The HTML page of one stroke page: Shift_JIS text of the key strokes and image tags
// of the handwriting, in writing order, with the pictures in a folder beside the page.
#pragma once

#include "platform/Messages.h"
#include "strokes/StrokePage.h"

#include <string>

namespace softkey {

// Writes the page's content as an HTML page and, in a folder beside it named after
// imageStem, the pictures of its handwriting. True when the page was written to its end
// (also when a picture failed and the page was cut short there); false after a warning
// when the page or the folder cannot be made or writing the page fails.
bool WriteHtmlPage(const CStrokePage& page, const std::string& pagePath, const std::string& imageStem,
                   IMessages& messages);

// The tags around a run of typed text in fontSize points; none below 5 points.
std::string GetFontOpenTag(int fontSize);
std::string GetFontCloseTag(int fontSize);

} // namespace softkey
