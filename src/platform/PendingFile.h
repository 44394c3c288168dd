// A new file written under a temporary name in its target's folder and moved into place
// only when every write and the close succeeded.
#pragma once

#include "platform/ByteSink.h"

#include <memory>
#include <string>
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

// Tests only: the count-th Commit from now fails as the system's refusal to rename would
// (std::errc::io_error), and those after it succeed again; 0 makes none fail.
void FailCommitForTests(int count);

} // namespace softkey
