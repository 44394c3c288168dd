// Small file helpers: UTF-8 path strings and C streams that close themselves.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace softkey {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Paths travel through the program as UTF-8 strings.
std::filesystem::path PathFromUtf8(const std::string& utf8);
std::string PathToUtf8(const std::filesystem::path& path);

// The file name of a path up to its first dot, which names a page and its pictures:
// notes/my.notes.ink gives my, and a name that starts with a dot gives nothing.
std::string FileNameStem(const std::string& utf8Path);

// Whether something has the name: a file, a folder, or a link, even one to nothing.
bool NameTaken(const std::string& utf8Path);

// fopen for a UTF-8 path; null on failure (errno tells why). A folder is never opened,
// in any mode: some systems open one for reading, but it is no file to read.
FilePtr OpenFile(const std::string& utf8Path, const char* mode);

// Opens a regular file for reading ("rb"). Anything else is refused at once, never
// waited on: opening a FIFO waits for a writer, and a device or a socket may never end.
// Null on failure; *reason then says, as a sentence for the user, why a file that is
// there was refused (a FIFO, a device, a socket), and stays empty when the file cannot
// be opened at all (missing, a folder, no permission: errno tells why).
FilePtr OpenFileForReading(const std::string& utf8Path, std::string* reason = nullptr);

// The sentence that says what a file of the system's mode (st_mode) is instead of a
// regular file (a FIFO, a device, a socket), as OpenFileForReading gives it; empty for a
// regular file and a folder.
std::string NotARegularFileReason(unsigned mode);

// The key files and the page options hold a few kilobytes; a file far larger than any
// real one is refused rather than held in memory.
constexpr size_t MAX_SETTINGS_FILE_BYTES = 1024 * 1024;

// Reads a whole regular file of at most maxBytes; false when it cannot be opened or read,
// or holds more. *reason says why a file that is there was refused, as OpenFileForReading
// says it, or that it is too large.
bool ReadWholeFile(const std::string& utf8Path, std::string& content, size_t maxBytes = SIZE_MAX,
                   std::string* reason = nullptr);

// The lines of a text file's content. Lines end in LF or CR LF; a last line without a line
// end still counts.
std::vector<std::string_view> SplitLines(std::string_view text);

} // namespace softkey
