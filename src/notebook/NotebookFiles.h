// The files of a notebook's ink folder: every regular file under it, and which of them are
// ink files. A file is an ink file when it starts with the ink header, whatever its name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace softkey {

// A file's modification time: whole seconds since 1970 (UTC) and the nanoseconds after,
// so that any time a file system holds is kept, before 1970 and after 2262 too.
struct FileTime {
    int64_t seconds = 0;
    int32_t nanoseconds = 0; // 0 to 999999999

    auto operator<=>(const FileTime&) const = default;
};

// A file under the ink folder.
struct FolderFile {
    std::string relative; // its path under the folder, names joined by '/'
    uint64_t size = 0;    // 0 for what is no regular file
    FileTime mtime;       // its modification time
    // Why it could not be looked at (a path too long, a link to nothing, a folder that
    // cannot be read): such a file is told, never read.
    std::error_code error;
};

// Every file under folder and its subfolders, sorted by relative path: regular files, and
// what is none (a FIFO, a device, a socket) to be told as such; links to files are
// followed. Names that start with a dot (hidden files, the temporaries of programs that
// copy files in) are passed over, and so is the folder skip with what it holds: the site,
// when it lies inside the ink folder. Links to folders are not followed, so a loop of
// links ends. An error when folder cannot be read; a file or subfolder that cannot be
// looked at is listed with its error.
std::vector<FolderFile> ListFolderFiles(const std::filesystem::path& folder, const std::filesystem::path& skip,
                                        std::error_code& error);

// Whether the name says the file is meant as an ink file (it ends in .ink, in any case):
// such a file that is no ink file is listed as invalid, any other is passed over.
bool NamedAsInkFile(std::string_view relative);

enum InkFileKind {
    KIND_INK,        // starts with the ink header
    KIND_NOT_INK,    // read, and does not
    KIND_UNREADABLE, // cannot be opened or read
};

// What the file at utf8Path is, and for an ink file, when withHash, the hash of its content
// (else only its header is read). reason says, for a file that is there but was refused,
// why (OpenFileForReading).
struct InkFileIdentity {
    InkFileKind kind = KIND_UNREADABLE;
    std::string hash;
    std::string reason;
};
InkFileIdentity IdentifyInkFile(const std::string& utf8Path, bool withHash = true);

// A file's modification time as the standard library gives it, and back (as far as its
// clock reaches).
FileTime ToFileTime(std::filesystem::file_time_type time);
std::filesystem::file_time_type FromFileTime(FileTime time);

} // namespace softkey
