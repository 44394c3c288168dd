// Keeping a notebook up to date while it runs: an update after each change under the ink
// folder, a file still being written waiting until it is complete.
#pragma once

#include "notebook/Notebook.h"

#include <functional>

namespace softkey {

// Updates the notebook once, then again whenever files under the ink folder appear,
// change or go, until stop says so (asked at least every 200 milliseconds, and between
// the files of an update). A new or changed file is converted once it was closed after
// writing or has been still for a second. hooks.changed hears of every change;
// hooks.settled and hooks.stopRequested are set here. updated, when set, is told of every
// update once it is done (with the same hooks, for the exports that follow the site). The
// result of the first update.
NotebookUpdate WatchNotebook(const NotebookSettings& settings, const CKeyLayout& layout, IMessages& messages,
                             NotebookHooks hooks, const std::function<bool()>& stop,
                             const std::function<void(const NotebookUpdate&, const NotebookHooks&)>& updated = {});

} // namespace softkey
