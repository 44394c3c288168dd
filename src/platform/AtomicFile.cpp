// Writing a file under a temporary name and moving it into place.
#include "platform/AtomicFile.h"

#include "platform/FileOperations.h"
#include "platform/Files.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <utility>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace softkey {

namespace {

namespace fs = std::filesystem;

std::error_code LastError()
{
    return {errno, std::generic_category()};
}

#ifdef _WIN32
// The reasons a message shows are the C library's, as on other systems.
std::error_code FromWindowsError(DWORD code)
{
    switch (code) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return std::make_error_code(std::errc::file_exists);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return std::make_error_code(std::errc::permission_denied);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return std::make_error_code(std::errc::no_space_on_device);
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
        return std::make_error_code(std::errc::no_such_file_or_directory);
    default:
        return {static_cast<int>(code), std::system_category()};
    }
}

int ProcessNumber()
{
    return _getpid();
}
#else
int ProcessNumber()
{
    return static_cast<int>(getpid());
}
#endif

// A short name of its own for a temporary, whatever the target's length; hidden, and easy
// to recognise should a crash leave one behind.
std::string TemporaryName()
{
    static std::atomic<unsigned> counter{0};
    const auto clock = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    return ".softkey-" + std::to_string(ProcessNumber()) + "-" +
           std::to_string(counter.fetch_add(1) ^ (clock & 0xffff0000u)) + ".tmp";
}

// A second name for the file from (a link itself, not what it points to).
std::error_code SecondName(const fs::path& from, const fs::path& to)
{
#ifdef _WIN32
    return CreateHardLinkW(to.c_str(), from.c_str(), nullptr) ? std::error_code() : FromWindowsError(GetLastError());
#else
    return ::link(from.c_str(), to.c_str()) == 0 ? std::error_code() : LastError();
#endif
}

// Gives the file from the name to, over a file that has it.
std::error_code MoveReplacing(const fs::path& from, const fs::path& to)
{
#ifdef _WIN32
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? std::error_code()
               : FromWindowsError(GetLastError());
#else
    return std::rename(from.c_str(), to.c_str()) == 0 ? std::error_code() : LastError();
#endif
}

bool Exists(const fs::path& path)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

std::atomic<int> commitsUntilFailure{0};

// The bytes go straight to the descriptor; BufferedSink in front of it makes them large.
class DescriptorSink final : public IByteSink {
public:
    bool WriteBytes(const void* data, size_t size) override
    {
        const auto* bytes = static_cast<const char*>(data);
        if (!error && !TakeWriteRoom(size)) {
            error = std::make_error_code(std::errc::no_space_on_device);
        }
        while (!error && size > 0) {
#ifdef _WIN32
            const unsigned piece = size > (1u << 30) ? 1u << 30 : static_cast<unsigned>(size);
            const int n = _write(fd, bytes, piece);
#else
            const ssize_t n = ::write(fd, bytes, size);
#endif
            if (n < 0) {
                if (errno != EINTR) {
                    error = LastError();
                }
                continue;
            }
            if (n == 0) {
                error = std::make_error_code(std::errc::io_error);
                continue;
            }
            bytes += n;
            size -= static_cast<size_t>(n);
        }
        return !error;
    }
    std::error_code Error() const override
    {
        return error;
    }

    int fd = -1;
    std::error_code error;
};

#ifndef _WIN32
// Flushes a closed file's data to the disk. A file system that cannot (EINVAL) keeps it
// as well as it can.
bool FlushToDisk(const fs::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool flushed = ::fsync(fd) == 0 || errno == EINVAL;
    const int error = errno;
    ::close(fd);
    errno = error;
    return flushed;
}
#endif

} // namespace

struct PendingFile::State {
    std::string target;
    fs::path temporary; // empty once committed or removed
    DescriptorSink file;
    std::unique_ptr<BufferedSink> buffer; // while the file is open
    std::error_code error;
    bool finished = false;

    ~State()
    {
        Close();
        if (!temporary.empty()) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
        }
    }

    bool Close()
    {
        if (file.fd < 0) {
            return true;
        }
#ifdef _WIN32
        const bool closed = _close(file.fd) == 0;
#else
        const bool closed = ::close(file.fd) == 0;
#endif
        file.fd = -1;
        return closed;
    }

    bool Fail(std::error_code why)
    {
        if (!error) {
            error = why;
        }
        return false;
    }
};

PendingFile::PendingFile() : state(std::make_unique<State>())
{
}

PendingFile::~PendingFile() = default;
PendingFile::PendingFile(PendingFile&&) noexcept = default;
PendingFile& PendingFile::operator=(PendingFile&&) noexcept = default;

bool IsTemporaryName(std::string_view name)
{
    constexpr std::string_view start = ".softkey-";
    constexpr std::string_view end = ".tmp";
    if (name.size() <= start.size() + end.size() || name.substr(0, start.size()) != start ||
        name.substr(name.size() - end.size()) != end) {
        return false;
    }
    const std::string_view middle = name.substr(start.size(), name.size() - start.size() - end.size());
    return middle.find_first_not_of("0123456789-") == std::string_view::npos;
}

bool PendingFile::Create(const std::string& utf8Target)
{
    State& s = *state;
    s.target = utf8Target;
    const fs::path target = PathFromUtf8(utf8Target);
    const fs::path folder = target.parent_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path temporary = folder / TemporaryName();
#ifdef _WIN32
        const int fd =
            _wopen(temporary.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
#else
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
#endif
        if (fd >= 0) {
            s.file.fd = fd;
            s.temporary = temporary;
            s.buffer = std::make_unique<BufferedSink>(s.file);
            FileOperationDone();
            return true;
        }
        if (errno != EEXIST) {
            // Some systems say a folder that is a file is missing; every one is told the same.
            std::error_code ec;
            if (errno == ENOENT && fs::exists(fs::symlink_status(folder, ec)) && !fs::is_directory(folder, ec)) {
                return s.Fail(std::make_error_code(std::errc::not_a_directory));
            }
            return s.Fail(LastError());
        }
    }
    return s.Fail(std::make_error_code(std::errc::file_exists));
}

IByteSink& PendingFile::Sink()
{
    // Before Create or after Finish the bytes have nowhere to go.
    if (!state->buffer) {
        state->file.error = std::make_error_code(std::errc::bad_file_descriptor);
        return state->file;
    }
    return *state->buffer;
}

bool PendingFile::Finish()
{
    State& s = *state;
    if (s.file.fd < 0) {
        return s.Fail(std::make_error_code(std::errc::bad_file_descriptor));
    }
    const bool flushed = s.buffer->Flush();
    s.buffer.reset();
    if (!flushed) {
        s.Close();
        return s.Fail(s.file.Error());
    }
#ifdef _WIN32
    // Windows has no sync of a whole file system for a run to end with: each file is
    // flushed to the disk before it takes its name.
    const bool synced = _commit(s.file.fd) == 0;
    const std::error_code syncError = synced ? std::error_code() : LastError();
#else
    const bool synced = true;
    const std::error_code syncError;
#endif
    if (!s.Close()) {
        return s.Fail(LastError());
    }
    if (!synced) {
        return s.Fail(syncError);
    }
    s.finished = true;
    FileOperationDone();
    return true;
}

bool PendingFile::Commit(ExistingFile rule)
{
    State& s = *state;
    if (!s.finished) {
        return s.Fail(s.error ? s.error : std::make_error_code(std::errc::bad_file_descriptor));
    }
    const fs::path target = PathFromUtf8(s.target);
    // Only a regular file or a link is ever replaced: never a folder, nor a device, pipe or
    // socket (a rename would take the name of /dev/full itself). Saying so here gives every
    // system the same reason.
    std::error_code ec;
    const fs::file_status there = fs::symlink_status(target, ec);
    if (fs::is_directory(there)) {
        return s.Fail(
            std::make_error_code(rule == REPLACE_EXISTING ? std::errc::is_a_directory : std::errc::file_exists));
    }
    if (fs::exists(there) && !fs::is_regular_file(there) && !fs::is_symlink(there)) {
        return s.Fail(std::make_error_code(std::errc::file_exists));
    }
    if (commitsUntilFailure.load() > 0 && commitsUntilFailure.fetch_sub(1) == 1) {
        return s.Fail(std::make_error_code(std::errc::io_error));
    }
#ifdef _WIN32
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (rule == REPLACE_EXISTING ? MOVEFILE_REPLACE_EXISTING : 0);
    if (!MoveFileExW(s.temporary.c_str(), target.c_str(), flags)) {
        return s.Fail(FromWindowsError(GetLastError()));
    }
#else
    if (rule == REPLACE_EXISTING) {
        // The old file is let go only for data that is on the disk: a crash between the
        // rename and the next flush could otherwise leave neither.
        struct stat old;
        if (::lstat(target.c_str(), &old) == 0 && !FlushToDisk(s.temporary)) {
            return s.Fail(LastError());
        }
        if (std::rename(s.temporary.c_str(), target.c_str()) != 0) {
            return s.Fail(LastError());
        }
    } else if (renameat2(AT_FDCWD, s.temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
            return s.Fail(LastError());
        }
        // A file system without the no-replace rename: a second name, which is never given
        // over an existing one, then the temporary's name is let go.
        if (::link(s.temporary.c_str(), target.c_str()) != 0) {
            if (errno != EPERM && errno != ENOTSUP) {
                return s.Fail(LastError());
            }
            // Nor links (FAT): the name is checked first, which two programs could race.
            struct stat existing;
            if (::lstat(target.c_str(), &existing) == 0) {
                return s.Fail(std::make_error_code(std::errc::file_exists));
            }
            if (std::rename(s.temporary.c_str(), target.c_str()) != 0) {
                return s.Fail(LastError());
            }
        } else {
            ::unlink(s.temporary.c_str());
        }
    }
#endif
    s.temporary.clear();
    FileOperationDone();
    return true;
}

std::error_code PendingFile::Error() const
{
    return state->error ? state->error : state->file.Error();
}

const std::string& PendingFile::Target() const
{
    return state->target;
}

KeptFile::~KeptFile()
{
    Restore();
}

KeptFile::KeptFile(KeptFile&& other) noexcept
    : target(std::move(other.target)), temporary(std::exchange(other.temporary, {})), error(other.error)
{
}

bool KeptFile::Keep(const std::string& utf8Path)
{
    const fs::path path = PathFromUtf8(utf8Path);
    std::error_code ec;
    const fs::file_status there = fs::symlink_status(path, ec);
    if (!fs::is_regular_file(there) && !fs::is_symlink(there)) {
        return true;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path aside = path.parent_path() / TemporaryName();
        std::error_code why = SecondName(path, aside);
        if (why == std::errc::file_exists) {
            continue;
        }
        if (why) {
            // No second names here: the file itself moves, to a name nobody has.
            if (Exists(aside)) {
                continue;
            }
            why = MoveReplacing(path, aside);
        }
        if (why) {
            error = why;
            return false;
        }
        target = utf8Path;
        temporary = aside;
        FileOperationDone();
        return true;
    }
    error = std::make_error_code(std::errc::file_exists);
    return false;
}

bool KeptFile::Restore()
{
    if (temporary.empty()) {
        return true;
    }
    if (const std::error_code why = MoveReplacing(temporary, PathFromUtf8(target))) {
        error = why;
        return false;
    }
    // When the name still had the kept file, both names are one file and the move changes
    // nothing: the second name goes.
    if (Exists(temporary)) {
        std::error_code ec;
        fs::remove(temporary, ec);
    }
    temporary.clear();
    FileOperationDone();
    return true;
}

void KeptFile::Release()
{
    if (!temporary.empty()) {
        std::error_code ec;
        fs::remove(temporary, ec);
        temporary.clear();
        FileOperationDone();
    }
}

void FailCommitForTests(int count)
{
    commitsUntilFailure = count;
}

std::error_code WriteFileAtomically(const std::string& utf8Target, ExistingFile rule,
                                    const std::function<bool(IByteSink&)>& write)
{
    PendingFile file;
    if (!file.Create(utf8Target)) {
        return file.Error();
    }
    if (!write(file.Sink())) {
        const std::error_code error = file.Sink().Error();
        return error ? error : std::make_error_code(std::errc::invalid_argument);
    }
    if (!file.Finish() || !file.Commit(rule)) {
        return file.Error();
    }
    return {};
}

void RemoveWrittenFile(const std::string& utf8Path)
{
    const fs::path path = PathFromUtf8(utf8Path);
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (!ec && (fs::is_regular_file(status) || fs::is_symlink(status))) {
        fs::remove(path, ec);
        FileOperationDone();
    }
}

void SyncFileSystem(const std::string& utf8Folder)
{
#ifndef _WIN32
    const int fd = ::open(utf8Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
#else
    (void)utf8Folder;
#endif
}

std::string WithReason(std::string_view text, std::error_code error)
{
    std::string message(text);
    while (!message.empty() && message.back() == '\n') {
        message.pop_back();
    }
    return error ? message + ": " + error.message() : message;
}

} // namespace softkey
