// One run of a notebook: its site brought up to date, with its Markdown notes in the same
// pass, then its PDF, as every program runs it (the command line once or under --watch,
// the window). The programs only present the report.
#pragma once

#include "geometry/Paper.h"
#include "notebook/Notebook.h"
#include "page/PageDocument.h"

#include <optional>
#include <string>

namespace softkey {

struct NotebookExports {
    std::string markdownFolder; // UTF-8; empty for none
    std::string pdfFile;        // UTF-8; empty for none
    Paper paper = Paper::A4;

    bool Any() const { return !markdownFolder.empty() || !pdfFile.empty(); }
};

struct NotebookJob {
    NotebookSettings settings;
    NotebookExports exports;
    // How the PDF is drawn: by the drawing library, which the programs that have it hand
    // in; without it a PDF asked for is not written.
    PageDocumentMaker document;
};

// When a run writes the PDF: every time, or only when the site changed (or there is none
// yet), as the runs of a watch after its first do.
enum class PdfRewrite { Always, WhenSiteChanged };

struct NotebookReport {
    NotebookUpdate site;
    std::optional<NotebookUpdate> notes; // when the notes were updated
    bool pdfWritten = false;
    // False when an export asked for failed (after a message) or was stopped.
    bool exportsOk = true;
    // False when anything failed (after a message) or the run was stopped.
    bool ok = true;
};

// Updates the site and the notes in one pass (each ink file read once for both; the
// notes' changes and messages told after the site's), then writes the PDF from the pages
// the site's index lists, unless the site could not be updated (its ink folder missing,
// another kind of folder, stopped). hooks hear of every change of both.
NotebookReport RunNotebookJob(const NotebookJob& job, const CKeyLayout& layout, IMessages& messages,
                              const NotebookHooks& hooks, PdfRewrite pdf = PdfRewrite::Always);

} // namespace softkey
