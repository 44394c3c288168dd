// The watch loop of a notebook.
#include "notebook/NotebookWatch.h"

#include "notebook/FolderWatcher.h"
#include "notebook/NotebookTexts.h"
#include "platform/Files.h"

#include <optional>

namespace softkey {

NotebookWatchEnd WatchNotebook(const NotebookJob& job, const CKeyLayout& layout, IMessages& messages,
                               NotebookHooks hooks, const std::function<bool()>& stop,
                               const std::function<NotebookLock()>& lock)
{
    const NotebookSettings& settings = job.settings;
    NotebookWatchEnd end;
    // The watch starts before the first update, so that nothing written during it is missed.
    FolderWatcher watcher(PathFromUtf8(settings.inkFolder), PathFromUtf8(settings.siteFolder), stop);
    hooks.stopRequested = stop;
    // One run, under the folders' lock; false when it was not taken.
    PdfRewrite pdf = PdfRewrite::Always;
    const auto update = [&](NotebookReport& report) {
        std::optional<NotebookLock> held;
        if (lock) {
            held.emplace(lock());
            if (!held->Held()) {
                end.lock = held->State();
                return false;
            }
        }
        report = RunNotebookJob(job, layout, messages, hooks, pdf);
        pdf = PdfRewrite::WhenSiteChanged;
        return true;
    };
    if (!update(end.first)) {
        return end;
    }
    hooks.settled = [&watcher](const FolderFile& file) { return watcher.Settled(file); };
    NotebookReport last = end.first;
    constexpr std::chrono::milliseconds STEP{200};
    while (!stop()) {
        const FolderChange change = watcher.Wait(last.site.waiting > 0 ? std::chrono::milliseconds(100) : STEP);
        if (stop()) {
            break;
        }
        if (change == FOLDER_GONE) {
            messages.ShowFileMessage(texts::NOTEBOOK_INK_FOLDER_GONE, settings.inkFolder, MessageIcon::Warning);
        }
        if (!watcher.FolderThere()) {
            last.site.waiting = 0; // its files wait with it
            continue;
        }
        if ((change != FOLDER_STILL || last.site.waiting > 0) && !update(last)) {
            break;
        }
    }
    return end;
}

} // namespace softkey
