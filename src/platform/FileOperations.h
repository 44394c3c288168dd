// Where a run's changes to the disk can be counted and cut short, for the tests that stop
// a run part way and look at what the next run makes of it: a hook told after each
// operation that changes a file or folder (a temporary made or written, a file put in
// place or removed, a folder made or removed, a line of a journal), and a number of bytes
// after which every write fails as on a full disk. Neither is set outside the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace softkey {

// Tells the hook, when one is set, that an operation changed the disk.
void FileOperationDone();
void SetFileOperationHook(std::function<void()> hook);

// Whether size more bytes may be written; false once the room set is used up. Unlimited
// unless the tests set a room.
bool TakeWriteRoom(size_t size);
void SetWriteRoom(std::optional<uint64_t> bytes);
std::optional<uint64_t> WriteRoom();

} // namespace softkey
