// A folder's lock through a file inside it.
#include "platform/FolderLock.h"

#include "platform/Files.h"

#include <cerrno>
#include <thread>
#include <utility>

#ifdef _WIN32
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace softkey {

namespace fs = std::filesystem;

// Only the path is set here; nothing is opened or created until TryLock.
FolderLock::FolderLock(const fs::path& folder, const std::string& fileName) : file(folder / PathFromUtf8(fileName))
{
}

FolderLock::~FolderLock()
{
    Close();
}

// The moved-from lock is left with a null handle or fd -1, so its destructor closes nothing and
// the lock stays with the new owner.
FolderLock::FolderLock(FolderLock&& other) noexcept
    : file(std::move(other.file)), error(other.error), refusal(std::move(other.refusal))
{
#ifdef _WIN32
    handle = std::exchange(other.handle, nullptr);
#else
    fd = std::exchange(other.fd, -1);
#endif
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept
{
    // Without this check a self-move would Close and so release the very lock it keeps.
    if (this != &other) {
        // Any lock this object holds is released before it takes over the other's.
        Close();
        file = std::move(other.file);
        error = other.error;
        refusal = std::move(other.refusal);
#ifdef _WIN32
        handle = std::exchange(other.handle, nullptr);
#else
        fd = std::exchange(other.fd, -1);
#endif
    }
    return *this;
}

void FolderLock::Unlock()
{
    Close();
}

LockState FolderLock::Lock(const LockWaiting& waiting)
{
    // Only Busy is tried again; every other state returns at once. At least one attempt is made
    // even when stop is already true, since stop is asked only after a busy attempt.
    for (;;) {
        const LockState state = TryLock();
        if (state != LockState::Busy) {
            return state;
        }
        if (waiting.stop && waiting.stop()) {
            return LockState::Stopped;
        }
        if (waiting.pause) {
            // pause takes the place of the sleep when given, so the caller decides how the RETRY
            // interval is spent.
            waiting.pause(RETRY);
        } else {
            std::this_thread::sleep_for(RETRY);
        }
    }
}

#ifdef _WIN32

bool FolderLock::Held() const
{
    return handle != nullptr;
}

void FolderLock::Close()
{
    if (handle != nullptr) {
        // Closing the handle lets go of its lock as well.
        CloseHandle(static_cast<HANDLE>(handle));
        handle = nullptr;
    }
}

LockState FolderLock::TryLock()
{
    if (Held()) {
        // A second call while holding the lock returns Held without opening the file again.
        return LockState::Held;
    }
    // error and refusal are reset on each attempt, so they describe only the latest failure.
    error = {};
    refusal.clear();
    const auto failed = [this](DWORD code) {
        error = std::error_code(static_cast<int>(code), std::system_category());
        return LockState::Failed;
    };
    const DWORD attributes = GetFileAttributesW(file.c_str());
    // GetFileAttributesW reports on a link itself, so a folder or a link under the lock's name is
    // refused before anything is opened; a missing file gives INVALID_FILE_ATTRIBUTES and is
    // created by the open below.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = std::make_error_code(std::errc::is_a_directory);
        return LockState::Failed;
    }
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
        return LockState::Failed;
    }
    // Every sharing is allowed: holders exclude each other by the lock, not by opening.
    // The handle is not inherited by programs this one starts.
    const HANDLE opened =
        CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    // OPEN_ALWAYS creates the file when it is missing and opens it otherwise.
    if (opened == INVALID_HANDLE_VALUE) {
        return failed(GetLastError());
    }
    const DWORD type = GetFileType(opened);
    BY_HANDLE_FILE_INFORMATION info;
    // FILE_FLAG_OPEN_REPARSE_POINT opened a link itself, so a folder or link put there after the
    // check is caught by its attributes here. A pipe or character device gets its own sentence in
    // refusal; any other type gets the sentence for mode 0.
    if (type != FILE_TYPE_DISK || !GetFileInformationByHandle(opened, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
        CloseHandle(opened);
        refusal = NotARegularFileReason(type == FILE_TYPE_PIPE ? _S_IFIFO : type == FILE_TYPE_CHAR ? _S_IFCHR : 0);
        return LockState::Failed;
    }
    OVERLAPPED at = {};
    // Locks one byte at offset 0 exclusively and fails at once instead of waiting;
    // ERROR_LOCK_VIOLATION or ERROR_IO_PENDING mean another holder, reported as Busy.
    if (!LockFileEx(opened, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        const DWORD code = GetLastError();
        CloseHandle(opened);
        if (code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING) {
            return LockState::Busy;
        }
        return failed(code);
    }
    // The handle stays open for as long as the lock is held; Close releases both.
    handle = opened;
    return LockState::Held;
}

#else

bool FolderLock::Held() const
{
    return fd >= 0;
}

void FolderLock::Close()
{
    if (fd >= 0) {
        // Closing the last descriptor of the opening lets go of its lock as well.
        ::close(fd);
        fd = -1;
    }
}

LockState FolderLock::TryLock()
{
    if (Held()) {
        return LockState::Held;
    }
    error = {};
    refusal.clear();
    // A folder or a link is reported through error, as on Windows; any other file that is not
    // regular gets a sentence in refusal and leaves error empty.
    const auto refuse = [this](const struct stat& info) {
        if (S_ISDIR(info.st_mode)) {
            error = std::make_error_code(std::errc::is_a_directory);
        } else if (S_ISLNK(info.st_mode)) {
            error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
        } else {
            refusal = NotARegularFileReason(static_cast<unsigned>(info.st_mode));
        }
        return LockState::Failed;
    };
    // A few rounds at most: the file taken away and made again between the opening and the
    // lock sends the lock after the new file.
    for (int round = 0; round < 3; ++round) {
        // Looked at before it is opened, since opening a device can do something of its
        // own; never through a link; read-only suffices for the lock and creates nothing
        // but the file.
        struct stat named;
        // lstat does not follow a link. A missing name fails here and lets the open below create
        // the file.
        if (lstat(file.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) {
            return refuse(named);
        }
        // O_NOFOLLOW makes the open fail on a link that appeared after lstat, O_NONBLOCK keeps a
        // FIFO put there from blocking the open, and O_CREAT makes the file with mode 0644, less
        // the umask, when it is missing.
        const int opened = ::open(file.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
        if (opened < 0) {
            error = {errno, std::generic_category()};
            return LockState::Failed;
        }
        struct stat info;
        if (fstat(opened, &info) != 0) {
            error = {errno, std::generic_category()};
            ::close(opened);
            return LockState::Failed;
        }
        if (!S_ISREG(info.st_mode)) {
            ::close(opened);
            return refuse(info);
        }
        int locked = 0;
        // flock is tried again when a signal interrupts it, so EINTR is never reported as a
        // failure.
        do {
            locked = flock(opened, LOCK_EX | LOCK_NB);
        } while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            const int code = errno;
            ::close(opened);
            // EWOULDBLOCK means another opening holds the lock: Busy, which Lock waits on.
            if (code == EWOULDBLOCK) {
                return LockState::Busy;
            }
            error = {code, std::generic_category()};
            return LockState::Failed;
        }
        // The lock belongs to the file that was opened. If the name now leads elsewhere or
        // nowhere, the file was removed or replaced, and holding it would not keep out whoever
        // locks the new file, so the descriptor is closed and the next round starts.
        if (lstat(file.c_str(), &named) == 0 && named.st_dev == info.st_dev && named.st_ino == info.st_ino) {
            fd = opened;
            return LockState::Held;
        }
        ::close(opened);
    }
    // Reached only when the name changed hands in each of the three rounds; reported as a failure
    // to try again, not as Busy.
    error = std::make_error_code(std::errc::resource_unavailable_try_again);
    return LockState::Failed;
}

#endif

} // namespace softkey
