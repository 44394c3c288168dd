// What the index shows of a page: its typed text, its title, and its first picture.
#pragma once

#include "picture/PictureGeometry.h"
#include "strokes/StrokePage.h"

#include <string>
#include <string_view>

namespace softkey {

struct PageSummary {
    std::string text;         // every typed character in UTF-8, a line break as LF
    std::string title;        // the first line that holds more than blanks, without them; or empty
    int pictures = 0;         // how many pictures the page writes, numbered from 1
    PictureSize firstPicture; // the size of picture 1 (0 x 0 when none)
};

PageSummary SummarizePage(const CStrokePage& page);

// The first line of text that holds more than blanks (ASCII and the ideographic space),
// without the blanks around it.
std::string FirstLine(std::string_view text);

// The start of text for an excerpt: at most maxCharacters characters (never a character
// cut in two), line breaks as spaces, and "…" when more follows.
std::string TextStart(std::string_view text, size_t maxCharacters);

} // namespace softkey
