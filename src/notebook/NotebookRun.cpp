// A notebook's run: site, notes and PDF.
#include "notebook/NotebookRun.h"

#include "notebook/NotebookPdf.h"
#include "notebook/NotebookTexts.h"
#include "platform/Files.h"

namespace softkey {

NotebookReport RunNotebookJob(const NotebookJob& job, const CKeyLayout& layout, IMessages& messages,
                              const NotebookHooks& hooks, PdfRewrite pdf)
{
    NotebookReport report;
    const NotebookExports& exports = job.exports;
    const std::unique_ptr<INotebookOutput> site = MakeSiteOutput();
    const std::unique_ptr<INotebookOutput> notes = MakeNotesOutput();
    // The site is always the first target, so front() below is the site's result; its third member
    // is true only when a PDF is asked for.
    std::vector<UpdateTarget> targets{{*site, job.settings.siteFolder, !exports.pdfFile.empty()}};
    if (!exports.markdownFolder.empty()) {
        targets.push_back({*notes, exports.markdownFolder});
    }
    std::vector<NotebookUpdate> updates = UpdateOutputs(job.settings, targets, layout, messages, hooks);
    report.site = std::move(updates.front());
    report.ok = report.site.ok && !report.site.stopped;
    // A missing ink folder or a stop ends the run before the notes and the PDF; exportsOk then
    // stays true.
    if (report.site.folderMissing || report.site.stopped) {
        return report;
    }
    if (updates.size() > 1) {
        report.notes = std::move(updates[1]);
        report.exportsOk = report.notes->ok && !report.notes->stopped;
        report.ok = report.ok && report.exportsOk;
    }
    if (exports.pdfFile.empty()) {
        return report;
    }
    // When the site has no page list, the PDF cannot be written, and the run reports failure.
    if (!report.site.listed) {
        report.exportsOk = report.ok = false;
        return report;
    }
    // Under WhenSiteChanged, an unchanged site with a file already at the PDF's name keeps the PDF
    // as it is, and pdfWritten stays false.
    if (pdf == PdfRewrite::WhenSiteChanged && !report.site.Changed() && NameTaken(exports.pdfFile)) {
        return report;
    }
    // With no document maker there is nothing to draw the PDF, so an asked-for PDF counts as
    // failed.
    if (!job.document) {
        report.exportsOk = report.ok = false;
        return report;
    }
    const NotebookPdfSettings settings{job.settings.inkFolder, exports.pdfFile, job.settings.title, exports.paper};
    report.pdfWritten =
        WriteNotebookPdf(settings, report.site.pages, layout, messages, job.document, hooks.stopRequested);
    // The PDF's result is joined with the notes' result and the site's result already stored.
    report.exportsOk = report.pdfWritten && report.exportsOk;
    report.ok = report.pdfWritten && report.ok;
    return report;
}

} // namespace softkey
