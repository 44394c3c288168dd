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
#include "platform/KeptFile.h"
#include "platform/PendingFile.h"
#include "platform/TemporaryNames.h"

#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace softkey {

// Writes utf8Target through write, a PendingFile from start to commit. No error when the file
// was written and put in place. When write returns false with the sink in order, the
// error is std::errc::invalid_argument: the writer refused its content.
std::error_code WriteFileAtomically(const std::string& utf8Target, ExistingFile rule,
                                    const std::function<bool(IByteSink&)>& write);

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
