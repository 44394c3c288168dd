// The notebook as one PDF: the pages its index lists, read again and drawn one at a time.
#include "notebook/NotebookPdf.h"

#include "convert/BatchConversion.h"
#include "notebook/NotebookDates.h"
#include "notebook/NotebookTexts.h"
#include "platform/AtomicFile.h"
#include "platform/Files.h"

#include <ctime>
#include <filesystem>
#include <new>

namespace softkey {

namespace {

namespace fs = std::filesystem;

std::string InFolder(const std::string& folder, const std::string& relative)
{
    return PathToUtf8((PathFromUtf8(folder) / PathFromUtf8(relative)).make_preferred());
}

// Writes the pages into file; false after a message when they are not all there.
bool DrawNotebook(const NotebookPdfSettings& settings, const std::vector<NotebookPage>& pages, const CKeyLayout& layout,
                  IMessages& messages, const PageDocumentMaker& makeDocument,
                  const std::function<bool()>& stopRequested, PendingFile& file)
{
    DocumentInfo info;
    info.paper = settings.paper;
    info.title = settings.title;
    info.createdSeconds = static_cast<int64_t>(std::time(nullptr));
    const std::unique_ptr<IPageDocument> document = makeDocument(file.Sink(), info);
    IPageDocument& pdf = *document;
    bool drawn = false;
    for (const NotebookPage& entry : pages) {
        if (stopRequested && stopRequested()) {
            messages.ShowFileMessage(texts::NOTEBOOK_PDF_STOPPED, settings.pdfFile, MessageIcon::Warning);
            return false;
        }
        // The reader names the file it could not read; the PDF goes on without it.
        const ReadPage read = ReadStrokePage(InFolder(settings.inkFolder, entry.ink), layout, messages);
        if (!read.page) {
            continue;
        }
        const LocalTime time = ToLocalTime(entry.mtime);
        if (!pdf.AddPage(*read.page, entry.title, JapaneseDay(time) + " " + ClockTime(time))) {
            break; // the reason is told below
        }
        drawn = true;
    }
    if (!drawn) {
        pdf.AddNotePage(settings.title, texts::NOTEBOOK_EMPTY);
    }
    if (!pdf.Finish()) {
        messages.ShowFileMessage(WithReason(texts::NOTEBOOK_PDF_FAILED, pdf.Error()), settings.pdfFile,
                                 MessageIcon::Warning);
        return false;
    }
    return true;
}

} // namespace

bool WriteNotebookPdf(const NotebookPdfSettings& settings, const std::vector<NotebookPage>& pages,
                      const CKeyLayout& layout, IMessages& messages, const PageDocumentMaker& makeDocument,
                      const std::function<bool()>& stopRequested)
{
    // The temporary goes away with file unless the whole PDF was written and put in place.
    PendingFile file;
    const auto failed = [&](std::error_code error) {
        messages.ShowFileMessage(WithReason(texts::NOTEBOOK_PDF_FAILED, error), settings.pdfFile, MessageIcon::Warning);
        return false;
    };
    if (!file.Create(settings.pdfFile)) {
        return failed(file.Error());
    }
    try {
        if (!DrawNotebook(settings, pages, layout, messages, makeDocument, stopRequested, file)) {
            return false;
        }
    } catch (const std::bad_alloc&) {
        return failed(std::make_error_code(std::errc::not_enough_memory));
    }
    if (!file.Finish() || !file.Commit(REPLACE_EXISTING)) {
        return failed(file.Error());
    }
    const fs::path folder = PathFromUtf8(settings.pdfFile).parent_path();
    SyncFileSystem(folder.empty() ? std::string(".") : PathToUtf8(folder));
    return true;
}

} // namespace softkey
