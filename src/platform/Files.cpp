// Small file helpers.
#include "platform/Files.h"

#include "platform/Messages.h"
#include "platform/Texts.h"

#include <cerrno>

#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace softkey {

std::filesystem::path PathFromUtf8(const std::string& utf8)
{
    // The bytes are handed over as char8_t, so the path is read as UTF-8 on every platform and not
    // in the system's narrow code page.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string PathToUtf8(const std::filesystem::path& path)
{
    // u8string gives UTF-8 on every platform; its bytes are copied into a plain std::string.
    const std::u8string u8 = path.u8string();
    return std::string(u8.begin(), u8.end());
}

std::string FileNameStem(const std::string& utf8Path)
{
    const std::string name = PathToUtf8(PathFromUtf8(utf8Path).filename());
    // find gives npos when there is no dot, and substr(0, npos) keeps the whole name; a leading
    // dot is found at 0 and gives an empty stem.
    return name.substr(0, name.find('.'));
}

bool NameTaken(const std::string& utf8Path)
{
    std::error_code ec;
    // symlink_status does not follow a link, so a link to nothing still counts as taken; an error
    // reads as not taken.
    return std::filesystem::exists(std::filesystem::symlink_status(PathFromUtf8(utf8Path), ec));
}

FilePtr OpenFile(const std::string& utf8Path, const char* mode)
{
    std::error_code ec;
    // is_directory follows links, so a link to a folder is refused too. An error such as a missing
    // name gives false and falls through to fopen, which sets errno itself.
    if (std::filesystem::is_directory(PathFromUtf8(utf8Path), ec)) {
        errno = EISDIR;
        return nullptr;
    }
#ifdef _WIN32
    // The mode is widened one char at a time, which keeps its meaning for an ASCII mode such as
    // "rb".
    std::wstring wmode(mode, mode + std::char_traits<char>::length(mode));
    return FilePtr(_wfopen(PathFromUtf8(utf8Path).c_str(), wmode.c_str()));
#else
    return FilePtr(std::fopen(utf8Path.c_str(), mode));
#endif
}

std::string NotARegularFileReason(unsigned mode)
{
#ifdef _WIN32
    // _S_IFMT keeps only the type bits; Windows' mode has no socket or block-device type, so those
    // cases are absent here.
    const unsigned type = mode & _S_IFMT;
    if (type == _S_IFREG || type == _S_IFDIR) {
        return {};
    }
    const char* kind = type == _S_IFIFO   ? texts::FILE_KIND_FIFO
                       : type == _S_IFCHR ? texts::FILE_KIND_DEVICE
                                          : texts::FILE_KIND_OTHER;
#else
    // A regular file and a folder get no sentence: a folder is refused through errno = EISDIR, not
    // with a reason.
    if (S_ISREG(mode) || S_ISDIR(mode)) {
        return {};
    }
    const char* kind = S_ISFIFO(mode)                   ? texts::FILE_KIND_FIFO
                       : S_ISCHR(mode) || S_ISBLK(mode) ? texts::FILE_KIND_DEVICE
                       : S_ISSOCK(mode)                 ? texts::FILE_KIND_SOCKET
                                                        : texts::FILE_KIND_OTHER;
#endif
    return FillIn(texts::NOT_A_REGULAR_FILE, {kind});
}

namespace {

// True for a regular file. A folder is refused as a file that cannot be opened (EISDIR),
// anything else with the reason.
bool IsReadableFile(unsigned mode, std::string* reason)
{
#ifdef _WIN32
    const bool regular = (mode & _S_IFMT) == _S_IFREG;
    const bool folder = (mode & _S_IFMT) == _S_IFDIR;
#else
    const bool regular = S_ISREG(mode);
    const bool folder = S_ISDIR(mode);
#endif
    if (regular) {
        return true;
    }
    // A folder sets errno and leaves *reason empty, so the caller sees the same thing as for a
    // file that cannot be opened.
    if (folder) {
        errno = EISDIR;
    } else if (reason) {
        *reason = NotARegularFileReason(mode);
    }
    return false;
}

} // namespace

FilePtr OpenFileForReading(const std::string& utf8Path, std::string* reason)
{
    // Cleared first, so an empty reason after a failure means errno explains it.
    if (reason) {
        reason->clear();
    }
#ifdef _WIN32
    std::error_code ec;
    if (std::filesystem::is_directory(PathFromUtf8(utf8Path), ec)) {
        errno = EISDIR;
        return nullptr;
    }
    // Opening a device or a pipe here does not wait; what it is shows once it is open.
    FilePtr file(_wfopen(PathFromUtf8(utf8Path).c_str(), L"rb"));
    struct _stat64 info;
    // The type is read from the opened handle itself, so what is checked is what was opened.
    if (!file || _fstat64(_fileno(file.get()), &info) != 0 || !IsReadableFile(info.st_mode, reason)) {
        return nullptr;
    }
    return file;
#else
    // Looked at before it is opened, since opening a device can do something of its own;
    // and again once open, in case the name changed hands in between.
    struct stat info;
    // A failed stat, such as a missing name, is no refusal here: the open below fails and sets
    // errno.
    if (stat(utf8Path.c_str(), &info) == 0 && !IsReadableFile(info.st_mode, reason)) {
        return nullptr;
    }
    // Without O_NONBLOCK, opening a FIFO would wait for a writer.
    const int fd = open(utf8Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    if (fstat(fd, &info) != 0 || !IsReadableFile(info.st_mode, reason)) {
        // errno is kept across close, so the caller sees fstat's error or the EISDIR set by
        // IsReadableFile.
        const int error = errno;
        close(fd);
        errno = error;
        return nullptr;
    }
    // O_NONBLOCK was needed only for the open; clearing it returns reads to ordinary blocking. A
    // failed F_GETFL leaves the flag as it is.
    const int flags = fcntl(fd, F_GETFL);
    if (flags != -1) {
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    std::FILE* file = fdopen(fd, "rb");
    // When fdopen fails, the descriptor is still ours and is closed here; on success the FILE owns
    // it and fclose closes it.
    if (!file) {
        close(fd);
    }
    return FilePtr(file);
#endif
}

bool ReadWholeFile(const std::string& utf8Path, std::string& content, size_t maxBytes, std::string* reason)
{
    FilePtr file = OpenFileForReading(utf8Path, reason);
    if (!file) {
        return false;
    }
    content.clear();
    char buffer[64 * 1024];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        // Compared with the room left, maxBytes - content.size(), which cannot wrap because
        // content never exceeds maxBytes; adding instead could overflow with the SIZE_MAX default.
        // With maxBytes 100 and 90 held, a 20-byte chunk fails.
        if (n > maxBytes - content.size()) {
            // Cleared so that a refused file leaves no partial content behind.
            content.clear();
            if (reason) {
                *reason = FillIn(texts::FILE_TOO_LARGE, {std::to_string(maxBytes)});
            }
            return false;
        }
        content.append(buffer, n);
    }
    // The loop ends at the end of the file and on an error alike; ferror makes a read error return
    // false.
    return !std::ferror(file.get());
}

std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    // Empty text gives no lines, and a final "\n" adds no empty last line: "a\r\nb\n" gives "a"
    // and "b".
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            // The last piece, with no '\n' after it, keeps a trailing '\r': only a CR before an LF
            // ends a line.
            lines.push_back(text.substr(start));
            break;
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

} // namespace softkey
