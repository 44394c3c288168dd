// Watching the ink folder for files that appear, change or go: inotify on Linux, which
// also says when a file was closed after writing; elsewhere the folder is looked at
// again every half second, and a file counts as written once its size and time have
// been still for a second.
#pragma once

#include "notebook/NotebookFiles.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace softkey {

class FolderWatcher {
public:
    // Watches folder and its subfolders, passing over the folder skip (the site) and
    // names that start with a dot, as ListFolderFiles does. Without inotify (or when it
    // cannot be set up) it polls.
    FolderWatcher(const std::filesystem::path& folder, const std::filesystem::path& skip);
    ~FolderWatcher();
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;

    // Waits at most timeout (at most half a second when polling) for a change. True when
    // something under the folder changed, or may have: polling cannot tell, so it always
    // says so.
    bool Wait(std::chrono::milliseconds timeout);

    // Whether the file may be read as complete: it was closed after its last write (or
    // moved in whole), or its size and time have not changed for a second. Each call is
    // an observation of the file for the second rule.
    bool Settled(const FolderFile& file);

    // Whether the system tells of changes (inotify), rather than the folder being polled.
    bool UsesEvents() const;

private:
    struct Events;
    std::unique_ptr<Events> events; // null when polling
    struct Seen {
        uint64_t size;
        FileTime mtime;
        std::chrono::steady_clock::time_point since;
    };
    std::map<std::string, Seen> seen;
};

} // namespace softkey
