// What the index and every page of a notebook share: the style sheet (phone widths, the
// dark colour scheme), and the header block at the top of each page.
#pragma once

#include "notebook/NotebookDates.h"

#include <string>

namespace softkey {

// The style sheet of the index and the pages. Nothing is wider than the screen (pictures
// shrink to its width and keep their shape, long words break), and a viewer who prefers a
// dark colour scheme gets a dark background and light text; SVG pictures draw their lines
// in the text's colour by themselves, PNG pictures are inverted.
const char* SiteStyle();

// The page's neighbours in the index's order (relative to the site folder): the newer
// page before it and the older one after it, empty where there is none.
struct PageNeighbours {
    std::string previous;
    std::string next;

    bool operator==(const PageNeighbours&) const = default;
};

// The header block of the page at pageFile (relative to the site folder): links back to
// the index and to its neighbours, its title and the time of its ink file. One line, from
// "<header class=\"notebook-header\">" to "</header>", which no page text can hold.
std::string PageHeader(const std::string& pageFile, const std::string& title, const LocalTime& time,
                       const PageNeighbours& neighbours);

inline constexpr const char* PAGE_HEADER_START = "<header class=\"notebook-header\">";
inline constexpr const char* PAGE_HEADER_END = "</header>";

} // namespace softkey
