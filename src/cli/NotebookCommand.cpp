// softkey-notebook's command line and its run.
#include "cli/NotebookCommand.h"

#include "cli/CommandLayout.h"
#include "cli/CommandOptions.h"
#include "cli/Console.h"
#include "cli/ConsolePlatform.h"
#include "notebook/NotebookLock.h"
#include "notebook/NotebookSetup.h"
#include "notebook/NotebookTexts.h"
#include "notebook/NotebookWatch.h"
#include "platform/Features.h"
#include "platform/Files.h"
#if SOFTKEY_HAVE_DRAWING
#include "drawing/PdfPages.h"
#endif

#include <atomic>

namespace softkey {

namespace {

namespace fs = std::filesystem;

// The head and tail surround the option list that CommandHelp builds from OPTIONS for
// NOTEBOOK_PROGRAM.
constexpr const char* HELP_HEAD =
    "Usage: softkey-notebook [OPTION]... INK_FOLDER SITE_FOLDER\n"
    "Keeps a folder of ink files as a notebook: a site of pages with an index to search.\n"
    "\n"
    "Every ink file under INK_FOLDER (and its subfolders; a file is an ink file when it\n"
    "starts with the ink header, whatever its name) becomes a UTF-8 HTML5 page in the\n"
    "same relative folder of SITE_FOLDER, named after the whole file name (notes.mon.ink\n"
    "gives notes.mon.ink.html, its pictures in notes.mon.ink.files/). SITE_FOLDER/index.html\n"
    "lists the pages newest first under the day of their ink file's time, with a search\n"
    "box over everything typed on them; index.html?q=WORD opens with WORD searched.\n"
    "Pages and index read well on phones and in dark mode and load nothing from elsewhere.\n"
    "\n"
    "A run converts only new and changed ink files, removes the pages and pictures of ink\n"
    "files that are gone and rewrites the index when anything changed; a changed layout\n"
    "or --pictures converts everything again, a new --title rewrites only the index.\n"
    "What was written is recorded in\n"
    "SITE_FOLDER/.notebook-manifest. A page edited after it was written is never\n"
    "replaced nor removed: it is named in a message and the exit status is 1.\n"
    "One run at a time updates a folder: a run locks SITE_FOLDER (and the Markdown\n"
    "folder) through the file .notebook-lock in it while it updates, and a second run\n"
    "waits until the first is done; --watch holds the lock only while it updates.\n"
    "\n";

constexpr const char* HELP_TAIL =
    "\n"
    "Prints one line per file it changed: the state, the ink file and the page, separated\n"
    "by tabs, the names written as softkey-convert writes them. Messages go to stderr,\n"
    "one line each, naming the file it is about, the names in them written the same way.\n"
    "Exit status: 0 when every ink file has its page (after --watch, when interrupted),\n"
    "1 when a file could not be converted, a page edited by hand was kept or a file could\n"
    "not be written, 2 for a usage error, 3 with --no-wait when another run was updating\n"
    "the folders.\n"
    "\n";

// Each entry pairs an option's description with a lambda that fills NotebookOptions. A non-empty
// returned text refuses the option.
constexpr CommandOption<NotebookOptions> OPTIONS[] = {
    {LAYOUT_OPTION, TakeLayoutPath<NotebookOptions>},
    {{.longName = "pictures",
      .values = "svg|png",
      .help = "how to write the handwriting pictures: svg (the default:\n"
              "the strokes as lines in the text's colour, sharp at any\n"
              "zoom) or png (lossless, one bit a pixel)"},
     [](NotebookOptions& options, const std::string& name) -> OptionRefusal {
         // The same picture helper as softkey-convert is used, here with only svg and png listed.
         return TakePictureFormat(name, options.pictures);
     }},
    {{.longName = "title",
      .argument = "TEXT",
      .needs = "a text",
      .help = "the index's title (default: the ink folder's name)"},
     [](NotebookOptions& options, const std::string& title) -> OptionRefusal {
         options.title = title;
         return {};
     }},
    {{.longName = "markdown",
      .argument = "DIR",
      .needs = "a folder",
      .refusesEmpty = true,
      .help = "also keep the notebook as Markdown notes in DIR: one .md\n"
              "per page in the same relative folder (notes.mon.ink gives\n"
              "notes.mon.ink.md), beginning with YAML front matter (title,\n"
              "date, source, pictures), the typed text with its line breaks\n"
              "and the pictures beside it as image links; DIR/index.md\n"
              "lists the notes newest first. Kept up to date like the site"},
     [](NotebookOptions& options, const std::string& folder) -> OptionRefusal {
         // Only the folder name is kept here; RunNotebookUntil checks it against the ink and site
         // folders before anything is written.
         options.exports.markdownFolder = folder;
         return {};
     }},
    {{.longName = "pdf",
      .argument = "FILE",
      .needs = "a file",
      .refusesEmpty = true,
      .help = "also write the whole notebook as one PDF: the pages in the\n"
              "index's order under their title and date, the typed text\n"
              "searchable, the handwriting as lines, one bookmark a page"},
     [](NotebookOptions& options, const std::string& file) -> OptionRefusal {
         // The build test is an ordinary condition, so --pdf parses in every build. Without
         // drawing it is refused, and pdfFile stays empty.
         if (!SOFTKEY_HAVE_DRAWING) {
             return "this build cannot write PDF (it was built without cairo and pango)";
         }
         options.exports.pdfFile = file;
         return {};
     }},
    {{.longName = "paper", .values = "a4|letter", .help = "the PDF's paper (default: a4)"},
     [](NotebookOptions& options, const std::string& name) -> OptionRefusal {
         options.exports.paper = PaperFromName(name).value();
         return {};
     }},
    {{.shortName = 'w',
      .longName = "watch",
      .help = "after the first run, keep the site up to date as ink files\n"
              "appear, change or go, until interrupted (Ctrl+C, SIGTERM);\n"
              "a file is converted once it is closed after writing, or\n"
              "once its size and time have been still for a second;\n"
              "an ink folder deleted or moved away is waited for and\n"
              "followed once a folder is at its path again"},
     [](NotebookOptions& options, const std::string&) -> OptionRefusal {
         options.watch = true;
         return {};
     }},
    {{.longName = "no-wait",
      .help = "when another softkey-notebook (or the window) is updating\n"
              "SITE_FOLDER or the Markdown folder, exit at once with\n"
              "status 3 instead of waiting until it is done (with\n"
              "--watch, the first update; later ones wait)"},
     [](NotebookOptions& options, const std::string&) -> OptionRefusal {
         // --no-wait only affects the first lock a run takes; see lockFolders below.
         options.noWait = true;
         return {};
     }},
    {{.shortName = 'q', .longName = "quiet", .help = "print no line per file"},
     [](NotebookOptions& options, const std::string&) -> OptionRefusal {
         options.quiet = true;
         return {};
     }},
};

constexpr CommandSyntax SYNTAX;

// relative is taken under folder and made absolute. For example, with the current directory
// /home/u, the folder ink and the name a/../b.ink give /home/u/ink/b.ink. When absolute fails, the
// joined path is only normalized.
std::string Absolute(const std::filesystem::path& folder, const std::string& relative)
{
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(folder / PathFromUtf8(relative), ec);
    return PathToUtf8((ec ? folder / PathFromUtf8(relative) : full).lexically_normal());
}

} // namespace

const CommandProgram NOTEBOOK_PROGRAM = {"softkey-notebook",
                                         CommandHelp(HELP_HEAD, SYNTAX, NotebookOptionTable(), HELP_TAIL)};

std::span<const CommandOption<NotebookOptions>> NotebookOptionTable()
{
    return OPTIONS;
}

ParsedCommand<NotebookOptions> ParseNotebookCommand(const std::vector<std::string>& args)
{
    NotebookOptions options;
    std::vector<std::string> folders;
    // The options fill options, and every other argument is collected in folders in the order
    // given.
    if (std::optional<CommandExit> end = ReadCommandLine(SYNTAX, NotebookOptionTable(), args, options, folders)) {
        return *end;
    }
    // Exactly two folders are required. With more than two, the message names the first extra one,
    // escaped.
    if (folders.size() != 2) {
        return UsageError(folders.size() < 2 ? "needs the ink folder and the site folder"
                                             : "too many folders: " + EscapeRecordField(folders[2]));
    }
    options.inkFolder = folders[0];
    options.siteFolder = folders[1];
    return options;
}

int RunNotebook(const NotebookOptions& options, CommandStreams& streams)
{
    // The flag never turns true, so nothing from this caller asks the run or a watch to stop.
    const std::atomic<bool> never{false};
    return RunNotebookUntil(options, streams, never);
}

int RunNotebookUntil(const NotebookOptions& options, CommandStreams& streams, const std::atomic<bool>& stop)
{
    const fs::path ink = PathFromUtf8(options.inkFolder);
    const fs::path site = PathFromUtf8(options.siteFolder);
    // Problems with the folders themselves are reported as usage errors before the exports are
    // looked at, and nothing has been written or locked yet.
    switch (CheckNotebookFolders(options.inkFolder, options.siteFolder)) {
    case NOTEBOOK_INK_NOT_A_FOLDER:
        return PrintUsageError(NOTEBOOK_PROGRAM,
                               "ink folder " + EscapeRecordField(options.inkFolder) + " is not a folder", streams.err);
    case NOTEBOOK_SITE_NOT_A_FOLDER:
        return PrintUsageError(
            NOTEBOOK_PROGRAM, "site folder " + EscapeRecordField(options.siteFolder) + " is not a folder", streams.err);
    case NOTEBOOK_SITE_IS_INK:
        return PrintUsageError(NOTEBOOK_PROGRAM, "the site folder must not be the ink folder", streams.err);
    case NOTEBOOK_FOLDERS_FINE:
        break;
    }
    // The Markdown folder and the PDF file are checked against the ink and site folders, so that
    // no export can overwrite an input or the notebook's record.
    switch (CheckNotebookExports(options.inkFolder, options.siteFolder, options.exports)) {
    case NOTEBOOK_NOTES_NOT_A_FOLDER:
        return PrintUsageError(
            NOTEBOOK_PROGRAM,
            "Markdown folder " + EscapeRecordField(options.exports.markdownFolder) + " is not a folder", streams.err);
    case NOTEBOOK_NOTES_ARE_INPUT:
        return PrintUsageError(NOTEBOOK_PROGRAM,
                               "the Markdown folder must be neither the ink folder nor the site folder", streams.err);
    case NOTEBOOK_PDF_IS_INK:
        return PrintUsageError(NOTEBOOK_PROGRAM,
                               "--pdf " + EscapeRecordField(options.exports.pdfFile) +
                                   " is an ink file: the PDF must not replace it",
                               streams.err);
    case NOTEBOOK_PDF_IS_STATE:
        return PrintUsageError(NOTEBOOK_PROGRAM,
                               "--pdf " + EscapeRecordField(options.exports.pdfFile) +
                                   " is a notebook's record: the PDF must not replace it",
                               streams.err);
    case NOTEBOOK_NOTES_HOLD_A_SITE:
        return PrintUsageError(NOTEBOOK_PROGRAM,
                               "Markdown folder " + EscapeRecordField(options.exports.markdownFolder) +
                                   " holds a notebook's site: choose another folder",
                               streams.err);
    case NOTEBOOK_EXPORTS_FINE:
        break;
    }

    // The site is the platform's output folder, so messages about pages in it name them under the
    // site folder as the command line gave it.
    ConsolePlatform platform(NOTEBOOK_PROGRAM.name, site, streams.err);
    CKeyLayout layout;
    fs::path layoutFile;
    // layoutFile receives the file the layout came from and goes into the settings, where a
    // changed layout makes everything convert again.
    if (!LoadCommandLayout(options.layoutPath, layout, platform, &layoutFile)) {
        return 1;
    }
    NotebookJob job;
    job.settings =
        MakeNotebookSettings(options.inkFolder, options.siteFolder, options.pictures, options.title, layoutFile);
    job.exports = options.exports;
#if SOFTKEY_HAVE_DRAWING
    // The PDF maker is attached only in builds with drawing; without drawing, --pdf was already
    // refused.
    job.document = MakePdfDocument;
#endif

    NotebookHooks hooks;
    // Each change is one stdout line. The ink path is made absolute under the ink folder, and the
    // page under change.folder, with an empty page left empty.
    hooks.changed = [&](const NotebookChange& change) {
        if (options.quiet) {
            return;
        }
        streams.out << RecordLine(ChangeStateLabel(change.state), Absolute(ink, change.ink),
                                  change.page.empty() ? std::string()
                                                      : Absolute(PathFromUtf8(change.folder), change.page));
        streams.out.flush();
    };
    // The job and the watch poll the same stop flag through this hook.
    hooks.stopRequested = [&stop] { return stop.load(); };
    const NotebookExports& exports = job.exports;

    // The site and the notes are locked while an update runs; only the first lock of a
    // run is given up at once when it was not to wait.
    bool firstLock = true;
    // Both the single run and the watch lock through this lambda. firstLock is captured by
    // reference, so with --no-wait only the first call gives up at once and later calls wait.
    const auto lockFolders = [&] {
        NotebookLockWaiting how;
        how.wait = !(options.noWait && firstLock);
        how.waiting = [&platform](const std::string& folder) {
            platform.ShowFileMessage(texts::NOTEBOOK_LOCK_WAITING, folder, MessageIcon::None);
        };
        // Waiting for a lock checks the same stop test, so a stop request is not stuck behind
        // another run's lock.
        how.between.stop = hooks.stopRequested;
        firstLock = false;
        return LockNotebookFolders({options.siteFolder, exports.markdownFolder}, platform, how);
    };
    const auto lockStatus = [](NotebookLockState state) {
        // A busy folder gives NOTEBOOK_BUSY_STATUS (3 in the help); any other lock failure gives
        // 1.
        return state == NOTEBOOK_LOCK_BUSY ? NOTEBOOK_BUSY_STATUS : 1;
    };

    if (!options.watch) {
        // The lock object lives to the end of this block, so the folders stay locked for the whole
        // job and are let go on return.
        const NotebookLock lock = lockFolders();
        if (!lock.Held()) {
            return lockStatus(lock.State());
        }
        return RunNotebookJob(job, layout, platform, hooks).ok ? 0 : 1;
    }
    // WatchNotebook takes lockFolders so that it can lock for each update in turn instead of
    // holding the lock while it waits.
    const NotebookWatchEnd end = WatchNotebook(
        job, layout, platform, hooks, [&stop] { return stop.load(); }, lockFolders);
    // Only a lock that was busy or failed ends a watch with a lock status; any other lock state
    // falls through to the result of the first run.
    if (end.lock == NOTEBOOK_LOCK_BUSY || end.lock == NOTEBOOK_LOCK_FAILED) {
        return lockStatus(end.lock);
    }
    // After a watch, only a site folder that was missing during the first run gives status 1;
    // otherwise the watch ends with 0.
    return end.first.site.folderMissing ? 1 : 0;
}

} // namespace softkey
