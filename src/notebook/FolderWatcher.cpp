// Watching the ink folder: inotify on Linux, polling elsewhere.
#include "notebook/FolderWatcher.h"

#include "platform/Files.h"

#include <algorithm>
#include <thread>
#include <vector>

#ifdef __linux__
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace softkey {

namespace fs = std::filesystem;

namespace {
// How long a file's size and time must stay as they are before it counts as written.
constexpr std::chrono::seconds STILL_FOR{1};
constexpr std::chrono::milliseconds POLL_INTERVAL{500};

WatchClock SteadyUnlessGiven(WatchClock clock)
{
    if (clock) {
        return clock;
    }
    return [] { return std::chrono::steady_clock::now(); };
}

bool IsFolder(const fs::path& path)
{
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// A wait of the polling watch: the time passes, then the folder is looked for at its path.
FolderChange PollFolder(const fs::path& folder, bool& there, std::chrono::milliseconds timeout)
{
    std::this_thread::sleep_for(std::min(timeout, POLL_INTERVAL));
    const bool was = there;
    there = IsFolder(folder);
    if (!there) {
        return was ? FOLDER_GONE : FOLDER_STILL;
    }
    return was ? FOLDER_CHANGED : FOLDER_BACK;
}
} // namespace

#ifdef __linux__

struct FolderWatcher::Events {
    int fd = -1;
    fs::path folder;
    fs::path skip;
    std::function<bool()> stop;
    std::map<int, std::string> folders; // watch to its folder's path under the folder ("" or "a/b/")
    std::set<std::string> closed;       // files closed after their last write
    // The folder watched, as it was when its watches were set up: another folder under
    // its name is not the one watched.
    dev_t device = 0;
    ino_t inode = 0;
    bool lost = false; // its own watch said it was deleted or moved

    ~Events() { Close(); }

    void Close()
    {
        if (fd >= 0) {
            close(fd); // with every watch
        }
        fd = -1;
        folders.clear();
        closed.clear();
        lost = false;
    }

    // Watches the folder at its path, anew. False when it is not there or cannot be watched.
    bool Start()
    {
        Close();
        struct stat info;
        if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
            return false;
        }
        fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd < 0) {
            return false;
        }
        device = info.st_dev;
        inode = info.st_ino;
        Add("");
        if (folders.empty()) {
            Close();
            return false;
        }
        return true;
    }

    // Whether the folder at the path is still the one watched.
    bool StillThere() const
    {
        struct stat info;
        return !lost && stat(folder.c_str(), &info) == 0 && info.st_dev == device && info.st_ino == inode;
    }

    // Watches the folder at relative ("" or "a/b/") and every folder under it.
    void Add(const std::string& relative)
    {
        if (stop && stop()) {
            return; // the run ends: what is not watched does not matter
        }
        const fs::path path = relative.empty() ? folder : folder / PathFromUtf8(relative);
        std::error_code ec;
        if (!relative.empty() && fs::exists(skip, ec) && fs::equivalent(path, skip, ec)) {
            return;
        }
        constexpr uint32_t mask = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE | IN_MODIFY |
                                  IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;
        const int wd = inotify_add_watch(fd, path.c_str(), mask);
        if (wd < 0) {
            return;
        }
        folders[wd] = relative;
        for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = PathToUtf8(it->path().filename());
            std::error_code statusError;
            if (!name.empty() && name[0] != '.' && it->is_directory(statusError) && !it->is_symlink(statusError)) {
                Add(relative + name + "/");
            }
        }
    }

    // Stops watching the folder at relative ("a/b/") and the folders under it, and forgets
    // the closes of their files. It was moved: out of the folder, where what happens to it
    // is none of the watch's, or to another name under it, watched anew when that is told.
    void Drop(const std::string& relative)
    {
        for (auto it = folders.begin(); it != folders.end();) {
            if (it->second.starts_with(relative)) {
                inotify_rm_watch(fd, it->first);
                it = folders.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = closed.lower_bound(relative); it != closed.end() && it->starts_with(relative);) {
            it = closed.erase(it);
        }
    }

    // Reads what the system has told; true when anything under the folder changed. Reads
    // a bounded amount, so that a flood of events cannot keep the wait from its end; the
    // rest is read by the next wait.
    bool Read()
    {
        bool changed = false;
        alignas(inotify_event) char buffer[64 * 1024];
        for (int reads = 0; reads < 64; ++reads) {
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0) {
                return changed;
            }
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                if (event->mask & IN_Q_OVERFLOW) {
                    changed = true; // events were lost: the update looks at everything anyway
                    continue;
                }
                const auto where = folders.find(event->wd);
                if (where == folders.end()) {
                    continue;
                }
                if (where->second.empty() &&
                    (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT))) {
                    lost = true; // the folder itself went: the wait looks for it at its path
                    changed = true;
                    continue;
                }
                if (event->mask & (IN_IGNORED | IN_DELETE_SELF)) {
                    folders.erase(where);
                    changed = true;
                    continue;
                }
                const std::string name = event->len > 0 ? std::string(event->name) : std::string();
                if (name.empty() || name[0] == '.') {
                    continue;
                }
                const std::string relative = where->second + name;
                changed = true;
                if (event->mask & IN_ISDIR) {
                    if (event->mask & (IN_CREATE | IN_MOVED_TO)) {
                        Add(relative + "/");
                    } else if (event->mask & IN_MOVED_FROM) {
                        Drop(relative + "/");
                    }
                } else if (event->mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) {
                    closed.insert(relative);
                } else if (event->mask & (IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_FROM)) {
                    closed.erase(relative);
                }
            }
        }
        return changed;
    }
};

FolderWatcher::FolderWatcher(const fs::path& watched, const fs::path& skip, std::function<bool()> stop,
                             WatchClock given)
    : folder(watched), clock(SteadyUnlessGiven(std::move(given)))
{
    auto watching = std::make_unique<Events>();
    watching->folder = watched;
    watching->skip = skip;
    watching->stop = std::move(stop);
    if (watching->Start()) {
        events = std::move(watching);
    } else if (!IsFolder(watched)) {
        // Not there yet: looked for at each wait, and watched once it is.
        events = std::move(watching);
        there = false;
    }
}

FolderChange FolderWatcher::Wait(std::chrono::milliseconds timeout)
{
    if (!events) {
        return PollFolder(folder, there, timeout);
    }
    bool changed = false;
    if (there) {
        pollfd ready{events->fd, POLLIN, 0};
        // The time passed, or a signal came, when nothing is ready.
        if (poll(&ready, 1, static_cast<int>(timeout.count())) > 0) {
            changed = events->Read();
        }
        if (events->StillThere()) {
            return changed ? FOLDER_CHANGED : FOLDER_STILL;
        }
    } else if (!IsFolder(folder)) {
        std::this_thread::sleep_for(timeout);
        if (!IsFolder(folder)) {
            return FOLDER_STILL;
        }
    }
    // The folder went from its path, or came back to it, or another took its name: what
    // is at the path now is watched anew.
    const bool was = there;
    if (events->Start()) {
        there = true;
        return FOLDER_BACK;
    }
    if (IsFolder(folder)) {
        events.reset(); // there, but it cannot be watched: it is polled from now on
        there = true;
        return FOLDER_BACK;
    }
    events->Close();
    there = false;
    return was ? FOLDER_GONE : FOLDER_STILL;
}

bool FolderWatcher::UsesEvents() const
{
    return events != nullptr;
}

#else

struct FolderWatcher::Events {
    std::set<std::string> closed;
};

FolderWatcher::FolderWatcher(const fs::path& watched, const fs::path&, std::function<bool()>, WatchClock given)
    : folder(watched), clock(SteadyUnlessGiven(std::move(given))), there(IsFolder(watched))
{
}

FolderChange FolderWatcher::Wait(std::chrono::milliseconds timeout)
{
    return PollFolder(folder, there, timeout);
}

bool FolderWatcher::UsesEvents() const
{
    return false;
}

#endif

FolderWatcher::~FolderWatcher() = default;

bool FolderWatcher::Settled(const FolderFile& file)
{
    if (events && events->closed.contains(file.relative)) {
        return true;
    }
    const auto now = clock();
    const auto [it, isNew] = seen.try_emplace(file.relative, Seen{file.size, file.mtime, now});
    if (!isNew && (it->second.size != file.size || it->second.mtime != file.mtime)) {
        it->second = {file.size, file.mtime, now};
    }
    return now - it->second.since >= STILL_FOR;
}

} // namespace softkey
