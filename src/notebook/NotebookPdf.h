// The whole notebook as one PDF, to print, keep or send: its pages in the index's order,
// each from a new PDF page on (and over more when long), under a heading with the page's
// title and date; the typed text as real text, the handwriting as lines, one outline
// entry per notebook page, the document's title and creation date, and page numbers in
// the footer, as the document the programs hand in draws them.
#pragma once

#include "geometry/Paper.h"
#include "keyboard/KeyLayout.h"
#include "notebook/Notebook.h"
#include "page/PageDocument.h"
#include "platform/Messages.h"

#include <functional>
#include <string>

namespace softkey {

struct NotebookPdfSettings {
    std::string inkFolder; // UTF-8: where the pages' ink files are read again
    std::string pdfFile;   // UTF-8: the PDF to write
    std::string title;     // the document's title
    Paper paper = Paper::A4;
};

// Writes the PDF of pages (in the index's order, as an update lists them) through a
// document made by makeDocument, reading each ink file again with layout as it is (as the
// notebook's update does) and letting it go once drawn, so that memory does not grow with
// the pages. The file goes through the checked, atomic write: it is replaced only by a
// complete PDF. A page whose ink file cannot be read now is left out after a message.
// stopRequested, asked between pages, ends the export early without touching the file.
// False after a message when the PDF was not written (or was stopped).
bool WriteNotebookPdf(const NotebookPdfSettings& settings, const std::vector<NotebookPage>& pages,
                      const CKeyLayout& layout, IMessages& messages, const PageDocumentMaker& makeDocument,
                      const std::function<bool()>& stopRequested = {});

} // namespace softkey
