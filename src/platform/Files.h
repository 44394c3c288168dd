// Small file helpers: UTF-8 path strings and C streams that close themselves.
#pragma once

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

// fopen for a UTF-8 path; null on failure (errno tells why). A folder is never opened,
// in any mode: some systems open one for reading, but it is no file to read.
FilePtr OpenFile(const std::string& utf8Path, const char* mode);

// Reads a whole regular file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& utf8Path, std::string& content);

// The lines of a text file's content. Lines end in LF or CR LF; a last line without a line
// end still counts.
std::vector<std::string_view> SplitLines(std::string_view text);

} // namespace softkey
