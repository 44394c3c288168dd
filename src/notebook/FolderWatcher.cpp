// Watching the ink folder: inotify on Linux, polling elsewhere.
#include "notebook/FolderWatcher.h"

#include "platform/Files.h"

#include <thread>
#include <vector>

#ifdef __linux__
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace softkey {

namespace fs = std::filesystem;

namespace {
// How long a file's size and time must stay as they are before it counts as written.
constexpr std::chrono::seconds STILL_FOR{1};
constexpr std::chrono::milliseconds POLL_INTERVAL{500};
} // namespace

#ifdef __linux__

struct FolderWatcher::Events {
    int fd = -1;
    fs::path folder;
    fs::path skip;
    std::map<int, std::string> folders; // watch to its folder's path under the folder ("" or "a/b/")
    std::set<std::string> closed;       // files closed after their last write

    ~Events()
    {
        if (fd >= 0) {
            close(fd);
        }
    }

    // Watches the folder at relative ("" or "a/b/") and every folder under it.
    void Add(const std::string& relative)
    {
        const fs::path path = relative.empty() ? folder : folder / PathFromUtf8(relative);
        std::error_code ec;
        if (!relative.empty() && fs::exists(skip, ec) && fs::equivalent(path, skip, ec)) {
            return;
        }
        constexpr uint32_t mask = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE | IN_MODIFY |
                                  IN_ATTRIB | IN_DELETE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;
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

    // Reads what the system has told; true when anything under the folder changed.
    bool Read()
    {
        bool changed = false;
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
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
                    }
                } else if (event->mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) {
                    closed.insert(relative);
                } else if (event->mask & (IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_FROM)) {
                    closed.erase(relative);
                }
            }
        }
    }
};

FolderWatcher::FolderWatcher(const fs::path& folder, const fs::path& skip)
{
    auto watching = std::make_unique<Events>();
    watching->fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watching->fd < 0) {
        return;
    }
    watching->folder = folder;
    watching->skip = skip;
    watching->Add("");
    if (!watching->folders.empty()) {
        events = std::move(watching);
    }
}

bool FolderWatcher::Wait(std::chrono::milliseconds timeout)
{
    if (!events) {
        std::this_thread::sleep_for(std::min(timeout, POLL_INTERVAL));
        return true;
    }
    pollfd ready{events->fd, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(timeout.count())) <= 0) {
        return false; // the time passed, or a signal came
    }
    return events->Read();
}

bool FolderWatcher::UsesEvents() const
{
    return events != nullptr;
}

#else

struct FolderWatcher::Events {
    std::set<std::string> closed;
};

FolderWatcher::FolderWatcher(const fs::path&, const fs::path&)
{
}

bool FolderWatcher::Wait(std::chrono::milliseconds timeout)
{
    std::this_thread::sleep_for(std::min(timeout, POLL_INTERVAL));
    return true;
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
    const auto now = std::chrono::steady_clock::now();
    const auto [it, isNew] = seen.try_emplace(file.relative, Seen{file.size, file.mtime, now});
    if (!isNew && (it->second.size != file.size || it->second.mtime != file.mtime)) {
        it->second = {file.size, file.mtime, now};
    }
    return now - it->second.since >= STILL_FOR;
}

} // namespace softkey
