// What a notebook writes besides its site: Markdown notes, kept up to date like the site,
// and the whole notebook as one PDF.
#pragma once

#include "notebook/Notebook.h"
#include "notebook/NotebookPdf.h"

#include <string>

namespace softkey {

struct NotebookExports {
    std::string markdownFolder; // UTF-8; empty for none
    std::string pdfFile;        // UTF-8; empty for none
    PaperSize paper = PAPER_A4;

    bool Any() const { return !markdownFolder.empty() || !pdfFile.empty(); }
};

// Whether this build writes the notebook's PDF (it needs the drawing library).
bool CanWriteNotebookPdf();

// Brings the exports up to date after an update of the site that settings describe: the
// Markdown notes through an update of their own (new and changed notes written, those of
// ink files gone removed, notes edited by hand kept), whose changes hooks.changed hears
// of; then the PDF, written again when always, when the site changed in siteUpdate or when
// there is none. False when anything failed, after a message.
bool UpdateNotebookExports(const NotebookSettings& settings, const NotebookUpdate& siteUpdate,
                           const NotebookExports& exports, bool always, const CKeyLayout& layout, IMessages& messages,
                           const NotebookHooks& hooks);

} // namespace softkey
