// Writing and reading the journal of an update.
#include "notebook/NotebookJournal.h"

#include "notebook/NotebookTexts.h"
#include "platform/ContentHash.h"
#include "platform/FileOperations.h"
#include "platform/Files.h"

#include <cerrno>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace softkey {

namespace {

// The line every journal must start with: ReadJournal refuses a stream whose first line differs,
// and Open writes it only into a file that is still empty.
constexpr std::string_view FIRST_LINE = "softkey-notebook journal 1";

// The fields of a line: tab-separated, paths escaped as in the manifest; nothing when one
// is damaged.
std::optional<std::vector<std::string>> Split(std::string_view line)
{
    std::vector<std::string> fields;
    for (size_t start = 0;;) {
        // find gives npos after the last tab, so min turns it into line.size() and the last field
        // runs to the end of the line; "folder\tpics" gives "folder" and then "pics", and a line
        // with n tabs gives n+1 fields.
        const size_t tab = std::min(line.find('\t', start), line.size());
        // One field that cannot be unescaped makes the whole line nothing, and ReadJournal then
        // passes it over as no entry.
        std::optional<std::string> field = UnescapeField(line.substr(start, tab - start));
        if (!field) {
            return std::nullopt;
        }
        fields.push_back(std::move(*field));
        if (tab == line.size()) {
            return fields;
        }
        start = tab + 1;
    }
}

} // namespace

std::optional<JournalRecords> ReadJournal(std::istream& in, const ManifestWarning& warn,
                                          const std::function<bool()>& stop)
{
    std::string line;
    if (!std::getline(in, line) || line != FIRST_LINE) {
        return std::nullopt;
    }
    JournalRecords records;
    // Counts lines from 1 for the first line, so the first record is number 2 and a warning names
    // the line's place in the stream.
    size_t number = 1;
    // The last line may lack its end: the write that was cut short. It is no record.
    while (std::getline(in, line)) {
        if (++number % 4096 == 0 && stop && stop()) {
            return std::nullopt;
        }
        // getline sets eof only when it ran out of bytes before a newline, so a line ending in
        // "\n" is whole, and only an unterminated last line is not.
        const bool whole = !in.eof();
        // A damaged line becomes no fields, which matches neither kind below and is passed over as
        // not an entry.
        const std::vector<std::string> f = Split(line).value_or(std::vector<std::string>());
        const auto passOver = [&](const char* why) {
            if (warn) {
                warn(number, why);
            }
        };
        if (!whole) {
            break; // what the interruption cut short, which is nothing to tell
        }
        if (f.size() == 3 && f[0] == "file") {
            if (!IsSafeRelativePath(f[1])) {
                passOver(texts::MANIFEST_UNSAFE_PATH);
            } else if (!IsHashText(f[2])) {
                passOver(texts::MANIFEST_DAMAGED);
            } else {
                // One path may gather several hashes, one for each time it was written; the set
                // keeps each hash once.
                records.files[f[1]].insert(f[2]);
            }
        } else if (f.size() == 2 && f[0] == "folder") {
            if (!IsSafeRelativePath(f[1])) {
                passOver(texts::MANIFEST_UNSAFE_PATH);
            } else {
                records.folders.insert(f[1]);
            }
        } else {
            passOver(texts::MANIFEST_NOT_AN_ENTRY);
        }
    }
    return records;
}

JournalWriter::~JournalWriter()
{
    Close();
}

bool JournalWriter::Open(const std::string& utf8Path)
{
    // Closes any earlier file first so that its descriptor is not lost, and clears the error left
    // by that file.
    Close();
    error.clear();
#ifdef _WIN32
    fd = _wopen(PathFromUtf8(utf8Path).c_str(), _O_WRONLY | _O_CREAT | _O_APPEND | _O_BINARY | _O_NOINHERIT,
                _S_IREAD | _S_IWRITE);
#else
    // O_APPEND puts every write at the end, whatever the file position. O_NOFOLLOW refuses a link
    // as the last part of the path. The mode 0666 is reduced by the umask.
    fd = ::open(utf8Path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0666);
#endif
    if (fd < 0) {
        error = {errno, std::generic_category()};
        return false;
    }
    FileOperationDone();
    // A journal made just now starts with its first line; one left by an earlier run goes on.
#ifdef _WIN32
    const bool empty = _lseeki64(fd, 0, SEEK_END) == 0;
#else
    // The seek to the end returns the file's size, so 0 means that the file was made now, or was
    // left empty.
    const bool empty = ::lseek(fd, 0, SEEK_END) == 0;
#endif
    // When the first line cannot be written, the file is closed and Add's error is kept for
    // Error().
    if (empty && !Add(std::string(FIRST_LINE) + "\n")) {
        Close();
        return false;
    }
    return true;
}

bool JournalWriter::File(const std::string& relative, const std::string& hash)
{
    // The hash goes in unescaped; the reader accepts it only when IsHashText does.
    return Add("file\t" + EscapeField(relative) + "\t" + hash + "\n");
}

bool JournalWriter::Files(const std::vector<std::pair<std::string, std::string>>& records)
{
    // All the lines are joined into one string so that the whole batch goes through one Add and
    // one write.
    std::string lines;
    for (const auto& [relative, hash] : records) {
        lines += "file\t" + EscapeField(relative) + "\t" + hash + "\n";
    }
    return Add(lines);
}

bool JournalWriter::Folder(const std::string& relative)
{
    return Add("folder\t" + EscapeField(relative) + "\n");
}

bool JournalWriter::Add(const std::string& line)
{
    if (fd < 0) {
        // An earlier error, such as the one from a failed Open, is kept rather than replaced by
        // the bad descriptor.
        if (!error) {
            error = std::make_error_code(std::errc::bad_file_descriptor);
        }
        return false;
    }
    // When TakeWriteRoom refuses the size, nothing is written and the error reads as a full
    // device.
    if (!TakeWriteRoom(line.size())) {
        error = std::make_error_code(std::errc::no_space_on_device);
        return false;
    }
#ifdef _WIN32
    const auto n = _write(fd, line.data(), static_cast<unsigned>(line.size()));
#else
    ssize_t n = 0;
    // Writing again after EINTR covers a signal that came before any byte was written.
    do {
        n = ::write(fd, line.data(), line.size());
    } while (n < 0 && errno == EINTR);
#endif
    // A short write is a failure too, reported as an I/O error because errno says nothing then.
    if (n < 0 || static_cast<size_t>(n) != line.size()) {
        error = n < 0 ? std::error_code(errno, std::generic_category()) : std::make_error_code(std::errc::io_error);
        return false;
    }
    FileOperationDone();
    return true;
}

void JournalWriter::Close()
{
    if (fd >= 0) {
#ifdef _WIN32
        _close(fd);
#else
        ::close(fd);
#endif
        // With the descriptor set to -1, a second Close, or the destructor after Close, does
        // nothing, and Add reports a bad descriptor.
        fd = -1;
    }
}

} // namespace softkey
