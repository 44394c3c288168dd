// Writing a whole file at once through a PendingFile, and what a run does with the files
// it wrote.
#include "platform/AtomicFile.h"

#include "platform/FileOperations.h"
#include "platform/Files.h"

#include <filesystem>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace softkey {

namespace {

namespace fs = std::filesystem;

} // namespace

// Returns the first error met: creating the pending file, the writer's own failure, finishing or
// committing. An empty error_code means the bytes were written and put in place under utf8Target.
std::error_code WriteFileAtomically(const std::string& utf8Target, ExistingFile rule,
                                    const std::function<bool(IByteSink&)>& write)
{
    PendingFile file;
    if (!file.Create(utf8Target)) {
        return file.Error();
    }
    if (!write(file.Sink())) {
        // A writer that returns false while its sink still reports no error has refused the
        // content itself, so invalid_argument is returned in place of an empty sink error.
        const std::error_code error = file.Sink().Error();
        return error ? error : std::make_error_code(std::errc::invalid_argument);
    }
    // Commit is reached only after Finish succeeded, because || stops at the first failure; both
    // report through file.Error().
    if (!file.Finish() || !file.Commit(rule)) {
        return file.Error();
    }
    return {};
}

void RemoveWrittenFile(const std::string& utf8Path)
{
    const fs::path path = PathFromUtf8(utf8Path);
    std::error_code ec;
    // symlink_status does not follow a link, so a link is removed itself and never its target; a
    // folder, a missing name or a failed status leaves the disk as it is and the hook untold.
    const fs::file_status status = fs::symlink_status(path, ec);
    if (!ec && (fs::is_regular_file(status) || fs::is_symlink(status))) {
        fs::remove(path, ec);
        // The hook is told whether or not the removal succeeded, since ec is not checked after
        // remove.
        FileOperationDone();
    }
}

void SyncFileSystem(const std::string& utf8Folder)
{
#ifndef _WIN32
    // O_DIRECTORY makes the open fail on anything but a folder. A failed open skips the flush
    // without a word, and syncfs's result is not looked at.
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
    // Trailing newlines are dropped so that "text\n" gives "text: reason" and not a line break
    // before the colon.
    while (!message.empty() && message.back() == '\n') {
        message.pop_back();
    }
    return error ? message + ": " + error.message() : message;
}

} // namespace softkey
