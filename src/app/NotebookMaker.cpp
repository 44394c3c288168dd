// The window's making of a notebook.
#include "app/NotebookMaker.h"

#include "app/DialogUnits.h"
#include "notebook/MarkdownNotes.h"
#include "notebook/Notebook.h"
#include "notebook/NotebookFoldersFile.h"
#include "notebook/NotebookLock.h"
#include "notebook/NotebookRun.h"
#include "notebook/NotebookSetup.h"
#include "notebook/NotebookTexts.h"
#include "notebook/SitePaths.h"
#include "platform/FileMessages.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/Texts.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <string>
#include <vector>

namespace softkey {

namespace {

namespace fs = std::filesystem;

// A message box of a hundred lines helps nobody: the first ones, then how many more.
constexpr size_t MOST_MESSAGES_SHOWN = 10;

// The core's messages, kept for the one message at the end.
class CollectedMessages : public IMessages {
public:
    // Trailing newlines are cut so that AddParagraph's blank line between paragraphs stays single;
    // warned, once set by any warning, stays set for the rest of the run.
    void ShowMessage(const std::string& text, MessageIcon icon) override
    {
        std::string kept = text;
        while (!kept.empty() && kept.back() == '\n') {
            kept.pop_back();
        }
        texts.push_back(kept);
        warned = warned || icon == MessageIcon::Warning;
    }

    std::vector<std::string> texts;
    bool warned = false;
};

// Only called for a problem other than NOTEBOOK_FOLDERS_FINE; the fine case gives an empty text,
// which AddParagraph would skip.
const char* FolderProblemText(NotebookFolderProblem problem)
{
    switch (problem) {
    case NOTEBOOK_INK_NOT_A_FOLDER:
        return texts::NOTEBOOK_INK_NOT_A_FOLDER;
    case NOTEBOOK_SITE_NOT_A_FOLDER:
        return texts::NOTEBOOK_SITE_NOT_A_FOLDER;
    case NOTEBOOK_SITE_IS_INK:
        return texts::NOTEBOOK_SITE_IS_INK;
    case NOTEBOOK_FOLDERS_FINE:
        break;
    }
    return "";
}

// Joins paragraphs with one blank line and skips empty ones, e.g. "" then "A" gives "A", then "B"
// gives "A\n\nB", then "" leaves it so.
void AddParagraph(std::string& message, const std::string& paragraph)
{
    if (paragraph.empty()) {
        return;
    }
    if (!message.empty()) {
        message += "\n\n";
    }
    message += paragraph;
}

} // namespace

void MakeNotebook(const NotebookRequest& request, IPlatform& platform, QWidget* parent)
{
    // Without a folders file every proposal is empty; a file that cannot be read is reported about
    // that file, and the folders stay as read.
    NotebookFolders folders;
    if (!request.foldersFile.empty()) {
        MessagesAboutFile aboutFolders(platform, PathToUtf8(request.foldersFile));
        folders = ReadNotebookFolders(request.foldersFile, aboutFolders);
    }
    // Each cancelled question returns at once, before anything is remembered or written.
    const std::optional<std::string> ink = platform.ChooseFolder(texts::NOTEBOOK_INK_FOLDER_QUESTION, folders.ink);
    if (!ink) {
        return;
    }
    const std::optional<std::string> site = platform.ChooseFolder(texts::NOTEBOOK_SITE_FOLDER_QUESTION, folders.site);
    if (!site) {
        return;
    }
    if (const NotebookFolderProblem problem = CheckNotebookFolders(*ink, *site); problem != NOTEBOOK_FOLDERS_FINE) {
        // Only the ink problem names the ink folder; both site problems name the site folder.
        platform.ShowFileMessage(FolderProblemText(problem), problem == NOTEBOOK_INK_NOT_A_FOLDER ? *ink : *site,
                                 MessageIcon::Warning);
        return;
    }
    NotebookExports exports;
    // A site-only request asks nothing more and leaves both exports empty, which the checks and
    // the lock below rely on.
    if (request.output == NOTEBOOK_PDF) {
        // The last PDF is proposed again; otherwise, e.g. for site "/n/site",
        // "/n/site/notebook.pdf".
        const std::string proposed =
            !folders.pdf.empty() ? folders.pdf : PathToUtf8(PathFromUtf8(*site) / "notebook.pdf");
        const std::optional<std::string> pdf = platform.ChooseFileToWrite(proposed, "PDF (*.pdf)", "pdf");
        if (!pdf) {
            return;
        }
        exports.pdfFile = *pdf;
    } else if (request.output == NOTEBOOK_MARKDOWN) {
        const std::optional<std::string> notes =
            platform.ChooseFolder(texts::NOTEBOOK_MARKDOWN_FOLDER_QUESTION, folders.markdown);
        if (!notes) {
            return;
        }
        exports.markdownFolder = *notes;
    }
    // A refused export returns before the folders are remembered, so a taken folder is never
    // proposed again.
    switch (CheckNotebookExports(*ink, *site, exports)) {
    case NOTEBOOK_NOTES_NOT_A_FOLDER:
    case NOTEBOOK_NOTES_ARE_INPUT:
        platform.ShowFileMessage(texts::NOTEBOOK_MARKDOWN_FOLDER_TAKEN, exports.markdownFolder, MessageIcon::Warning);
        return;
    case NOTEBOOK_PDF_IS_INK:
        platform.ShowFileMessage(texts::NOTEBOOK_PDF_IS_INK, exports.pdfFile, MessageIcon::Warning);
        return;
    case NOTEBOOK_PDF_IS_STATE:
        platform.ShowFileMessage(texts::NOTEBOOK_PDF_IS_STATE, exports.pdfFile, MessageIcon::Warning);
        return;
    case NOTEBOOK_NOTES_HOLD_A_SITE:
        platform.ShowFileMessage(texts::NOTEBOOK_NOTES_HOLD_A_SITE, exports.markdownFolder, MessageIcon::Warning);
        return;
    case NOTEBOOK_EXPORTS_FINE:
        break;
    }

    std::string message;
    bool warn = false;
    // Remembered once they are fit to be proposed again.
    folders.ink = *ink;
    folders.site = *site;
    // A run without this kind of export keeps the one remembered from an earlier run instead of
    // clearing it.
    folders.markdown = exports.markdownFolder.empty() ? folders.markdown : exports.markdownFolder;
    folders.pdf = exports.pdfFile.empty() ? folders.pdf : exports.pdfFile;
    // Failing to save the folders does not stop the notebook; it becomes the first paragraph of
    // the final message and makes it a warning.
    if (!request.foldersFile.empty() && !WriteNotebookFolders(request.foldersFile, folders)) {
        AddParagraph(message, std::string(texts::NOTEBOOK_FOLDERS_NOT_SAVED) + "\n" + PathToUtf8(request.foldersFile));
        warn = true;
    }

    NotebookJob job;
    job.settings = MakeNotebookSettings(*ink, *site, NotebookPictureFormat(request.pictures), {}, request.layoutFile);
    job.exports = exports;
    job.document = request.document;
    // A range of 0 to 0 shows a busy bar until the converting hook sets a real maximum.
    QProgressDialog progress(QString::fromUtf8(texts::NOTEBOOK_PROGRESS), QString::fromUtf8(texts::NOTEBOOK_STOP), 0, 0,
                             parent);
    progress.setObjectName(QStringLiteral("notebookProgress"));
    progress.setWindowTitle(QString::fromUtf8(texts::APP_TITLE));
    progress.setWindowModality(Qt::WindowModal);
    // Wide enough for its title and a file's name of usual length.
    progress.setMinimumWidth(DluSize(190, 0).width());
    // Short runs finish before the dialog would appear.
    progress.setMinimumDuration(500);
    // With both off, reaching the maximum neither hides nor resets the dialog, so it stays up, and
    // a stop stays seen, until it is closed below.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    NotebookHooks hooks;
    hooks.converting = [&progress](size_t done, size_t total) {
        progress.setMaximum(static_cast<int>(total));
        progress.setValue(static_cast<int>(done));
    };
    hooks.changed = [&progress](const NotebookChange& change) {
        progress.setLabelText(QString::fromUtf8(texts::NOTEBOOK_PROGRESS) + "\n" + QString::fromStdString(change.ink));
    };
    hooks.stopRequested = [&progress] {
        // The stop button is pressed between files, while the update runs in this thread.
        QCoreApplication::processEvents();
        return progress.wasCanceled();
    };
    // Collects the lock's messages and the job's alike, in the order they came.
    CollectedMessages reported;

    // Another run updating the same folders (softkey-notebook, another window) is waited
    // for under the dialog, whose stop ends the wait; the window's events run meanwhile.
    NotebookLockWaiting how;
    // show() puts the dialog up at once, without the 500 ms delay, so the wait is explained.
    how.waiting = [&progress](const std::string& folder) {
        progress.setLabelText(QString::fromUtf8(texts::NOTEBOOK_LOCK_WAITING) + "\n" + QString::fromStdString(folder));
        progress.show();
    };
    how.between.stop = [&progress] { return progress.wasCanceled(); };
    // The nested loop ends at the timeout or at once on cancel, so a stop never waits out a whole
    // pause.
    how.between.pause = [&progress](std::chrono::milliseconds time) {
        QEventLoop loop;
        QTimer::singleShot(time, &loop, &QEventLoop::quit);
        QObject::connect(&progress, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
        loop.exec();
    };
    // The Markdown folder is empty unless that export was chosen.
    NotebookLock lock = LockNotebookFolders({*site, exports.markdownFolder}, reported, how);
    if (!lock.Held()) {
        progress.close();
        // Stopped while waiting, nothing was done: nothing to tell but what went wrong before.
        if (lock.State() == NOTEBOOK_LOCK_FAILED) {
            std::string told = texts::NOTEBOOK_NOT_MADE;
            for (const std::string& text : reported.texts) {
                AddParagraph(told, text);
            }
            AddParagraph(message, told);
            warn = true;
        }
        if (!message.empty()) {
            platform.ShowMessage(message, warn ? MessageIcon::Warning : MessageIcon::None);
        }
        return;
    }
    progress.setLabelText(QString::fromUtf8(texts::NOTEBOOK_PROGRESS));
    // Runs in this thread; the hooks keep the dialog drawn and answering between files.
    const NotebookReport report = RunNotebookJob(job, request.layout, reported, hooks);
    const NotebookUpdate& update = report.site;
    const bool exported = report.exportsOk;
    // Released before any message box, so another run is not kept waiting while the user reads.
    lock.Release();
    progress.close();

    const std::string index = PathToUtf8((PathFromUtf8(*site) / INDEX_FILE).make_preferred());
    const bool indexThere = NameTaken(index);
    // What is opened at the end: the index, the PDF, or the notes' index.
    std::string opened = index;
    if (!exports.pdfFile.empty()) {
        opened = exports.pdfFile;
    } else if (!exports.markdownFolder.empty()) {
        opened = PathToUtf8((PathFromUtf8(exports.markdownFolder) / MARKDOWN_INDEX_FILE).make_preferred());
    }
    std::string first;
    // The first case that matches wins: no site folder or no index means nothing was made,
    // whatever else happened; a failed export is told only when the run was not stopped; a stop
    // outranks problems, and problems outrank plain warnings; with none of these and no reports,
    // first stays empty.
    if (update.folderMissing || !indexThere) {
        first = texts::NOTEBOOK_NOT_MADE;
    } else if (!update.stopped && (!exported || !NameTaken(opened))) {
        first = request.output == NOTEBOOK_PDF ? texts::NOTEBOOK_PDF_NOT_WRITTEN : texts::NOTEBOOK_MARKDOWN_NOT_WRITTEN;
    } else if (update.stopped) {
        first = FillIn(texts::NOTEBOOK_STOPPED, {std::to_string(update.converted)});
    } else if (!update.ok) {
        first = texts::NOTEBOOK_PROBLEMS;
    } else if (!reported.texts.empty()) {
        first = texts::NOTEBOOK_WARNINGS;
    }
    std::string told = first;
    // E.g. 13 reports: the first 10 are shown, then a line saying 3 more.
    for (size_t i = 0; i < reported.texts.size() && i < MOST_MESSAGES_SHOWN; ++i) {
        AddParagraph(told, reported.texts[i]);
    }
    if (reported.texts.size() > MOST_MESSAGES_SHOWN) {
        AddParagraph(
            told, FillIn(texts::NOTEBOOK_MORE_PROBLEMS, {std::to_string(reported.texts.size() - MOST_MESSAGES_SHOWN)}));
    }
    warn = warn || !update.ok || update.stopped || !exported || reported.warned;

    // A stopped update leaves the index of what it did, told rather than opened; an export
    // that failed leaves nothing to open.
    if (indexThere && !update.folderMissing) {
        if (update.stopped) {
            AddParagraph(told, std::string(texts::NOTEBOOK_INDEX_AT) + "\n" + index);
        } else if (exported && NameTaken(opened) && !platform.OpenDocument(opened)) {
            const char* notOpened = request.output == NOTEBOOK_PDF        ? texts::NOTEBOOK_PDF_NOT_OPENED
                                    : request.output == NOTEBOOK_MARKDOWN ? texts::NOTEBOOK_MARKDOWN_NOT_OPENED
                                                                          : texts::OPEN_DOCUMENT_FAILED;
            AddParagraph(told, std::string(notOpened) + "\n" + opened);
            warn = true;
        }
    }
    AddParagraph(message, told);
    // A run that went well and reported nothing ends without a message box.
    if (!message.empty()) {
        platform.ShowMessage(message, warn ? MessageIcon::Warning : MessageIcon::None);
    }
}

} // namespace softkey
