// The picture of a handwriting group on a page: its file name, its size, writing it.
#pragma once

#include "picture/HandwritingPicture.h"
#include "picture/SvgWriter.h"
#include "platform/ByteSink.h"
#include "strokes/Strokes.h"

#include <string>

namespace softkey {

// The name of picture number `number` of a page, relative to the page's folder:
// imageBase.number and the format's extension (page1.files/page1.1.JPG).
std::string PictureFileName(const std::string& imageBase, int number, PictureFormat format);

// The size of the group's picture, in pixels.
PictureSize GroupPictureSize(const CInkStrokes& group);

// Renders the group's picture in format into out, an SVG picture's lines coloured as ink
// says. False when it cannot be: a side too long, or out failed.
bool WriteGroupPicture(const CInkStrokes& group, PictureFormat format, IByteSink& out, SvgInk ink = SVG_BLACK_ON_WHITE);

} // namespace softkey
