// The one way the programs write a file: the bytes go to a temporary file in the target's
// folder, every write and the close are checked, and only then does the file take its
// name. A reader never sees a half-written file, a failed write leaves the old file as it
// was, and two programs writing one name never mix their bytes.
//
// Data reaches the disk before it replaces a file, so that a crash cannot take the old
// file without the new one. A file under a new name risks nothing older; a run flushes
// all of those at its end with SyncFileSystem, one flush instead of one a file (which
// made a conversion of 300 pages ten times slower).
#pragma once

#include "platform/ByteSink.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace softkey {

// What becomes of a file that already has the target's name.
enum ExistingFile {
    KEEP_EXISTING,    // it stays: the new file is not put in place (std::errc::file_exists)
    REPLACE_EXISTING, // the name is given to the new file when a regular file or a symbolic
                      // link has it (the link is replaced itself, never the file it points
                      // to); a folder, device, pipe or socket keeps it
};

// A new file under a temporary name, created exclusively in its target's folder (never
// through a symbolic link), waiting to be moved into place. Destroying it before Commit
// removes the temporary; nothing else is ever removed.
class PendingFile {
public:
    PendingFile();
    ~PendingFile();
    PendingFile(PendingFile&&) noexcept;
    PendingFile& operator=(PendingFile&&) noexcept;

    // Creates the temporary beside utf8Target. False when it cannot be (Error() says why).
    bool Create(const std::string& utf8Target);
    // Where to write the content, between Create and Finish.
    IByteSink& Sink();
    // Writes what is buffered and closes the file. False when that or any write before it
    // failed.
    bool Finish();
    // Gives the finished file the target's name under rule, flushing it to the disk first
    // when it replaces a file. False when it cannot; with KEEP_EXISTING, Error() is
    // std::errc::file_exists when the name was taken.
    bool Commit(ExistingFile rule);

    // The first failure, as the system tells it.
    std::error_code Error() const;
    const std::string& Target() const;

private:
    struct State;
    std::unique_ptr<State> state;
};

// A file kept under a second name beside it (a temporary, .softkey-<number>.tmp) while
// new files take its name, so that it can have its name back when they fail. Where the
// file system has no second names (FAT), the file is moved to the temporary instead, and
// its own name stays free until it is replaced or given back. Destroying it before
// Release gives the kept file its name back.
class KeptFile {
public:
    KeptFile() = default;
    ~KeptFile();
    KeptFile(KeptFile&& other) noexcept;
    KeptFile& operator=(KeptFile&&) = delete;

    // Keeps the regular file or link named utf8Path, when there is one; anything else is
    // left alone. False when it could not be kept (Error() says why).
    bool Keep(const std::string& utf8Path);
    // Gives the kept file its name back, over whatever has it now.
    bool Restore();
    // Lets the kept file go: what has its name now stays.
    void Release();

    std::error_code Error() const { return error; }
    // The name of the kept file; empty when nothing was kept.
    const std::string& Target() const { return target; }

private:
    std::string target;
    std::filesystem::path temporary; // empty once restored or released
    std::error_code error;
};

// Tests only: the count-th Commit from now fails as the system's refusal to rename would
// (std::errc::io_error), and those after it succeed again; 0 makes none fail.
void FailCommitForTests(int count);

// Writes utf8Target through write, a PendingFile from start to commit. No error when the file
// was written and put in place. When write returns false with the sink in order, the
// error is std::errc::invalid_argument: the writer refused its content.
std::error_code WriteFileAtomically(const std::string& utf8Target, ExistingFile rule,
                                    const std::function<bool(IByteSink&)>& write);

// Whether name is that of a temporary this writer makes (.softkey-<number>-<number>.tmp),
// as a crash may leave one behind.
bool IsTemporaryName(std::string_view name);

// Removes a file that this run put in place, when what it belonged to failed later. Only a
// regular file (or a link) is removed; a folder never is.
void RemoveWrittenFile(const std::string& utf8Path);

// Flushes to the disk everything written on the file system that holds folder: what a run
// does once at its end (where the system can; Windows flushes each file instead).
void SyncFileSystem(const std::string& utf8Folder);

// A message with the system's reason for a failure after it:
// "text: No space left on device".
std::string WithReason(std::string_view text, std::error_code error);

} // namespace softkey
