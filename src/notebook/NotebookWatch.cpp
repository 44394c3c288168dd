// The watch loop of a notebook.
#include "notebook/NotebookWatch.h"

#include "notebook/FolderWatcher.h"
#include "platform/Files.h"

namespace softkey {

NotebookUpdate WatchNotebook(const NotebookSettings& settings, const CKeyLayout& layout, IMessages& messages,
                             NotebookHooks hooks, const std::function<bool()>& stop,
                             const std::function<void(const NotebookUpdate&, const NotebookHooks&)>& updated)
{
    // The watch starts before the first update, so that nothing written during it is missed.
    FolderWatcher watcher(PathFromUtf8(settings.inkFolder), PathFromUtf8(settings.siteFolder));
    hooks.stopRequested = stop;
    const NotebookUpdate first = UpdateNotebook(settings, layout, messages, hooks);
    if (updated) {
        updated(first, hooks);
    }
    hooks.settled = [&watcher](const FolderFile& file) { return watcher.Settled(file); };
    NotebookUpdate last = first;
    constexpr std::chrono::milliseconds STEP{200};
    while (!stop()) {
        const bool changed = watcher.Wait(last.waiting > 0 ? std::chrono::milliseconds(100) : STEP);
        if (stop()) {
            break;
        }
        if (changed || last.waiting > 0) {
            last = UpdateNotebook(settings, layout, messages, hooks);
            if (updated) {
                updated(last, hooks);
            }
        }
    }
    return first;
}

} // namespace softkey
