// Writing a new file under a temporary name and moving it into place.
#include "platform/PendingFile.h"

#include "platform/FileOperations.h"
#include "platform/Files.h"
#include "platform/SystemError.h"
#include "platform/TemporaryNames.h"

#include <atomic>
#include <cerrno>
#include <filesystem>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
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
                    error = LastSystemError();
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
            return s.Fail(LastSystemError());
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
    const std::error_code syncError = synced ? std::error_code() : LastSystemError();
#else
    const bool synced = true;
    const std::error_code syncError;
#endif
    if (!s.Close()) {
        return s.Fail(LastSystemError());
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
        return s.Fail(LastWindowsError());
    }
#else
    if (rule == REPLACE_EXISTING) {
        // The old file is let go only for data that is on the disk: a crash between the
        // rename and the next flush could otherwise leave neither.
        struct stat old;
        if (::lstat(target.c_str(), &old) == 0 && !FlushToDisk(s.temporary)) {
            return s.Fail(LastSystemError());
        }
        if (std::rename(s.temporary.c_str(), target.c_str()) != 0) {
            return s.Fail(LastSystemError());
        }
    } else if (renameat2(AT_FDCWD, s.temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
            return s.Fail(LastSystemError());
        }
        // A file system without the no-replace rename: a second name, which is never given
        // over an existing one, then the temporary's name is let go.
        if (::link(s.temporary.c_str(), target.c_str()) != 0) {
            if (errno != EPERM && errno != ENOTSUP) {
                return s.Fail(LastSystemError());
            }
            // Nor links (FAT): the name is checked first, which two programs could race.
            struct stat existing;
            if (::lstat(target.c_str(), &existing) == 0) {
                return s.Fail(std::make_error_code(std::errc::file_exists));
            }
            if (std::rename(s.temporary.c_str(), target.c_str()) != 0) {
                return s.Fail(LastSystemError());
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

void FailCommitForTests(int count)
{
    commitsUntilFailure = count;
}

} // namespace softkey
