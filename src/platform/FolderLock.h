// One holder at a time for a folder: a lock on a file inside it, which the system lets go
// however its holder ends, killed included (flock on Linux and the other POSIX systems,
// LockFileEx on Windows). The file is made when missing and never removed, so that every
// holder locks the same file; its content means nothing.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

namespace softkey {

enum class LockState {
    Held,    // this lock holds the folder
    Busy,    // another holder has it
    Stopped, // the wait was stopped before the folder was held
    Failed,  // the lock file could not be made or opened, or is no regular file
};

// How a wait for a lock spends its time between tries: stop is asked before each pause
// (null: never), and pause lets the time pass (null: the thread sleeps; a window runs
// its events instead).
struct LockWaiting {
    std::function<bool()> stop;
    std::function<void(std::chrono::milliseconds)> pause;
};

class FolderLock {
public:
    // The time between two tries of a wait: a stop is heard within about that.
    static constexpr std::chrono::milliseconds RETRY{100};

    FolderLock() = default;
    // The lock of folder through its file fileName; not taken yet.
    FolderLock(const std::filesystem::path& folder, const std::string& fileName);
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock when no one holds it, making the file when missing: Held, Busy, or
    // Failed. A lock is per opening of the file: a second FolderLock of the same folder
    // in the same process is Busy too.
    LockState TryLock();
    // Tries every RETRY until the lock is held, waiting says stop, or the file fails.
    LockState Lock(const LockWaiting& waiting);
    // Lets go; nothing when not held.
    void Unlock();
    bool Held() const;

    const std::filesystem::path& File() const { return file; }
    // Why the last try Failed: the system's error, or (when the name is something else
    // than a regular file or a folder) a sentence that says what it is, for a message.
    std::error_code Error() const { return error; }
    const std::string& Refusal() const { return refusal; }

private:
    std::filesystem::path file;
    std::error_code error;
    std::string refusal;
#ifdef _WIN32
    void* handle = nullptr; // a HANDLE
#else
    int fd = -1;
#endif

    void Close();
};

} // namespace softkey
