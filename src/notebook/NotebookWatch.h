// Keeping a notebook up to date while it runs: a run after each change under the ink
// folder, a file still being written waiting until it is complete, and the folders locked
// only while a run goes.
#pragma once

#include "notebook/NotebookLock.h"
#include "notebook/NotebookRun.h"

#include <functional>

namespace softkey {

// How a watch ended.
struct NotebookWatchEnd {
    NotebookReport first; // the report of the first run (as made when it never ran)
    // NOTEBOOK_LOCK_BUSY or NOTEBOOK_LOCK_FAILED when a lock not taken ended the watch
    // (the first run's, or a later one's); NOTEBOOK_LOCK_STOPPED when it was stopped
    // while it waited for one; else NOTEBOOK_LOCKED.
    NotebookLockState lock = NOTEBOOK_LOCKED;
};

// Runs the job once, then again whenever files under the ink folder appear, change or go,
// until stop says so (asked at least every 200 milliseconds, and between the files of a
// run). A new or changed file is converted once it was closed after writing or has been
// still for a second. The first run writes the PDF, later ones when the site changed.
// When the ink folder goes (deleted, moved away), a message says so once, and the watch
// waits for a folder at its path again, which it then watches, updating the notebook from
// what it holds. hooks.changed hears of every change; hooks.settled and
// hooks.stopRequested are set here. lock, when set, is asked before each run for the
// folders' lock, held until the run is done and let go while the watch is idle; a lock
// not taken ends the watch.
NotebookWatchEnd WatchNotebook(const NotebookJob& job, const CKeyLayout& layout, IMessages& messages,
                               NotebookHooks hooks, const std::function<bool()>& stop,
                               const std::function<NotebookLock()>& lock = {});

} // namespace softkey
