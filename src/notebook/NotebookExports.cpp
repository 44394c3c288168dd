// The exports of a notebook.
#include "notebook/NotebookExports.h"

#include "platform/Files.h"

namespace softkey {

// The answer is fixed when the program is built: true only when SOFTKEY_HAVE_NOTEBOOK_PDF is
// defined.
bool CanWriteNotebookPdf()
{
#ifdef SOFTKEY_HAVE_NOTEBOOK_PDF
    return true;
#else
    return false;
#endif
}

bool UpdateNotebookExports(const NotebookSettings& settings, const NotebookUpdate& siteUpdate,
                           const NotebookExports& exports, bool always, const CKeyLayout& layout, IMessages& messages,
                           const NotebookHooks& hooks)
{
    bool ok = true;
    // The Markdown notes get an update of their own: a copy of settings pointed at markdownFolder
    // in the Markdown form. A stop during it counts as a failure.
    if (!exports.markdownFolder.empty()) {
        NotebookSettings notes = settings;
        notes.siteFolder = exports.markdownFolder;
        notes.form = FORM_MARKDOWN;
        const NotebookUpdate update = UpdateNotebook(notes, layout, messages, hooks);
        ok = update.ok && !update.stopped;
    }
    if (!exports.pdfFile.empty()) {
        // The site changed when its index was written or any note was converted or removed.
        const bool siteChanged = siteUpdate.wroteIndex || siteUpdate.converted > 0 || siteUpdate.removed > 0;
        if (always || siteChanged || !NameTaken(exports.pdfFile)) {
#ifdef SOFTKEY_HAVE_NOTEBOOK_PDF
            const NotebookPdfSettings pdf{settings.inkFolder, settings.siteFolder, exports.pdfFile, settings.title,
                                          exports.paper};
            // WriteNotebookPdf runs before ok is tested, so the PDF is still written when the
            // Markdown update failed.
            ok = WriteNotebookPdf(pdf, layout, messages, hooks.stopRequested) && ok;
#else
            // Without the drawing library, a requested PDF is a failure.
            ok = false;
#endif
        }
    }
    return ok;
}

} // namespace softkey
