// softkey-notebook: a folder of ink files kept as a site of modern pages with an index, as
// a parse step (the arguments to options) and a run step (the options to the site, lines
// and an exit status).
#pragma once

#include "cli/Command.h"
#include "cli/CommandOptions.h"
#include "notebook/NotebookRun.h"
#include "picture/HandwritingPicture.h"

#include <atomic>
#include <span>
#include <string>
#include <vector>

namespace softkey {

extern const CommandProgram NOTEBOOK_PROGRAM;

struct NotebookOptions {
    std::string layoutPath; // empty: softKB.skb of the key folder
    PictureFormat pictures = PICTURE_SVG;
    std::string title; // empty: the ink folder's name
    bool watch = false;
    bool noWait = false; // when another run updates the site: end at once rather than wait
    bool quiet = false;
    std::string inkFolder;
    std::string siteFolder;
    NotebookExports exports; // Markdown notes and the PDF, when asked for
};

// The options softkey-notebook takes, in the order of its help.
std::span<const CommandOption<NotebookOptions>> NotebookOptionTable();

// The options of args, the arguments after the program's name, or the help, the version
// or a usage error, whichever the arguments reach first. After "--" every argument is a
// folder.
ParsedCommand<NotebookOptions> ParseNotebookCommand(const std::vector<std::string>& args);

// The exit status of a run that ended at once, with noWait, because another run was
// updating its folders.
inline constexpr int NOTEBOOK_BUSY_STATUS = 3;

// Brings the site up to date, printing a line per file it changed on out (none when quiet)
// and the messages on err; with watch, goes on until stop is set, which ends it within a
// second, its files whole (a signal handler may set it). The site folder and the notes'
// folder are locked while an update runs: a run that finds them locked by another waits
// (saying so once), or with noWait ends with NOTEBOOK_BUSY_STATUS. 0 when every ink file
// has its page (or, after watching, when asked to stop), 1 otherwise, 2 when a folder is
// not one.
int RunNotebookUntil(const NotebookOptions& options, CommandStreams& streams, const std::atomic<bool>& stop);

// RunNotebookUntil with nothing to stop it: a watching run goes on until the process ends.
int RunNotebook(const NotebookOptions& options, CommandStreams& streams);

} // namespace softkey
