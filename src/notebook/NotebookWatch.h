// Keeping a notebook up to date while it runs: an update after each change under the ink
// folder, a file still being written waiting until it is complete, and the folders locked
// only while an update runs.
#pragma once

#include "notebook/Notebook.h"
#include "notebook/NotebookLock.h"

#include <functional>

namespace softkey {

// How a watch ended.
struct NotebookWatchEnd {
    NotebookUpdate first; // the result of the first update (as made when it never ran)
    // NOTEBOOK_LOCK_BUSY or NOTEBOOK_LOCK_FAILED when a lock not taken ended the watch
    // (the first update's, or a later one's); NOTEBOOK_LOCK_STOPPED when it was stopped
    // while it waited for one; else NOTEBOOK_LOCKED.
    NotebookLockState lock = NOTEBOOK_LOCKED;
};

// Updates the notebook once, then again whenever files under the ink folder appear,
// change or go, until stop says so (asked at least every 200 milliseconds, and between
// the files of an update). A new or changed file is converted once it was closed after
// writing or has been still for a second. When the ink folder goes (deleted, moved away),
// a message says so once, and the watch waits for a folder at its path again, which it
// then watches, updating the notebook from what it holds. hooks.changed hears of every
// change; hooks.settled and hooks.stopRequested are set here. updated, when set, is told
// of every update once it is done (with the same hooks, for the exports that follow the
// site). lock, when set, is asked before each update for the folders' lock, held until
// the update and updated are done and let go while the watch is idle; a lock not taken
// ends the watch.
NotebookWatchEnd WatchNotebook(const NotebookSettings& settings, const CKeyLayout& layout, IMessages& messages,
                               NotebookHooks hooks, const std::function<bool()>& stop,
                               const std::function<void(const NotebookUpdate&, const NotebookHooks&)>& updated = {},
                               const std::function<NotebookLock()>& lock = {});

} // namespace softkey
