// The whole notebook as one PDF, to print, keep or send: its pages in the index's order,
// each from a new PDF page on (and over more when long), under a heading with the page's
// title and date; the typed text as real text in an embedded Japanese font, with the
// page's line breaks and font sizes, so that it can be selected and searched; the
// handwriting as vector lines of the same geometry as the SVG pictures, scaled down only
// where wider than the text column; one outline entry per notebook page, the document's
// title and creation date, and page numbers in the footer. Built where the drawing
// library is.
#pragma once

#include "keyboard/KeyLayout.h"
#include "notebook/PaperSize.h"
#include "platform/Messages.h"

#include <functional>
#include <string>

namespace softkey {

struct NotebookPdfSettings {
    std::string inkFolder;  // UTF-8: where the pages' ink files are read again
    std::string siteFolder; // UTF-8: the notebook's site, whose manifest lists the pages
    std::string pdfFile;    // UTF-8: the PDF to write
    std::string title;      // the document's title
    PaperSize paper = PAPER_A4;
};

// Writes the PDF of the pages the site's manifest lists as converted, in the index's
// order, reading each ink file again with layout as it is (as the notebook's update does)
// and letting it go once drawn, so that memory does not grow with the pages. The file
// goes through the checked, atomic write: it is replaced only by a complete PDF. A page
// whose ink file cannot be read now is left out after a message. stopRequested, asked
// between pages, ends the export early without touching the file. False after a message
// when the PDF was not written (or was stopped).
bool WriteNotebookPdf(const NotebookPdfSettings& settings, const CKeyLayout& layout, IMessages& messages,
                      const std::function<bool()>& stopRequested = {});

} // namespace softkey
