// Watching the ink folder for files that appear, change or go: inotify on Linux, which
// also says when a file was closed after writing; elsewhere the folder is looked at
// again every half second, and a file counts as written once its size and time have
// been still for a second. The folder itself may go (deleted, moved away) and come back
// (made anew, moved back, another folder under its name): the watch follows the path.
#pragma once

#include "notebook/NotebookFiles.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace softkey {

// What a wait saw of the folder.
enum FolderChange {
    FOLDER_STILL,   // nothing changed
    FOLDER_CHANGED, // something under the folder changed, or may have
    FOLDER_GONE,    // the folder went from its path; said once, until it is back
    FOLDER_BACK,    // a folder is at the path again, watched anew: anything under it may be new
};

// The time that Settled measures stillness by: the steady clock, unless a test drives
// its own.
using WatchClock = std::function<std::chrono::steady_clock::time_point()>;

class FolderWatcher {
public:
    // Watches folder and its subfolders, passing over the folder skip (the site) and
    // names that start with a dot, as ListFolderFiles does. Without inotify (or when it
    // cannot be set up) it polls. stop, when set, is asked between the subfolders as their
    // watches are set up, so that a large tree does not hold up a stop. clock, when set,
    // replaces the steady clock for Settled (the waits still take their real time).
    FolderWatcher(const std::filesystem::path& folder, const std::filesystem::path& skip,
                  std::function<bool()> stop = {}, WatchClock clock = {});
    ~FolderWatcher();
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;

    // Waits at most timeout (at most half a second when polling) for a change. Polling
    // cannot tell what changed, so while the folder is there it always says it may have.
    FolderChange Wait(std::chrono::milliseconds timeout);

    // Whether the folder is at its path (as the last wait found it).
    bool FolderThere() const { return there; }

    // Whether the file may be read as complete: it was closed after its last write (or
    // moved in whole), or its size and time have not changed for a second. Each call is
    // an observation of the file for the second rule.
    bool Settled(const FolderFile& file);

    // Whether the system tells of changes (inotify), rather than the folder being polled.
    bool UsesEvents() const;

private:
    struct Events;
    std::unique_ptr<Events> events; // null when polling
    std::filesystem::path folder;
    WatchClock clock;
    bool there = true;
    struct Seen {
        uint64_t size;
        FileTime mtime;
        std::chrono::steady_clock::time_point since;
    };
    std::map<std::string, Seen> seen;
};

} // namespace softkey
