// The test seams of the disk operations.
#include "platform/FileOperations.h"

namespace softkey {

namespace {

// Function-local statics exist from their first use, whatever the order in which other files'
// static objects start up.
std::function<void()>& Hook()
{
    static std::function<void()> hook;
    return hook;
}

std::optional<uint64_t>& Room()
{
    static std::optional<uint64_t> room;
    return room;
}

} // namespace

void FileOperationDone()
{
    if (Hook()) {
        Hook()();
    }
}

void SetFileOperationHook(std::function<void()> hook)
{
    Hook() = std::move(hook);
}

bool TakeWriteRoom(size_t size)
{
    std::optional<uint64_t>& room = Room();
    if (!room) {
        return true;
    }
    // A write larger than what is left takes none of it but empties the room, so every later write
    // fails too, even a smaller one: room 10, size 20 gives false and leaves 0.
    if (*room < size) {
        *room = 0;
        return false;
    }
    *room -= size;
    return true;
}

void SetWriteRoom(std::optional<uint64_t> bytes)
{
    Room() = bytes;
}

std::optional<uint64_t> WriteRoom()
{
    return Room();
}

} // namespace softkey
