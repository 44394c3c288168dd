// Sinks in memory and the buffer in front of a file.
#include "platform/ByteSink.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace softkey {

bool StringSink::WriteBytes(const void* data, size_t size)
{
    if (error) {
        return false;
    }
    try {
        bytes.append(static_cast<const char*>(data), size);
    } catch (const std::bad_alloc&) {
        error = std::make_error_code(std::errc::not_enough_memory);
    } catch (const std::length_error&) {
        error = std::make_error_code(std::errc::not_enough_memory);
    }
    return !error;
}

BufferedSink::BufferedSink(IByteSink& sink) : target(sink), buffer(new char[PIECE_BYTES])
{
}

BufferedSink::~BufferedSink()
{
    delete[] buffer;
}

bool BufferedSink::WriteBytes(const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        if (used == PIECE_BYTES && !Flush()) {
            return false;
        }
        // A piece as large as the buffer goes on at once when nothing waits before it.
        if (used == 0 && size >= PIECE_BYTES) {
            return target.WriteBytes(bytes, size);
        }
        const size_t n = std::min(size, PIECE_BYTES - used);
        std::memcpy(buffer + used, bytes, n);
        used += n;
        bytes += n;
        size -= n;
    }
    return target.Ok();
}

bool BufferedSink::Flush()
{
    const bool ok = used == 0 ? target.Ok() : target.WriteBytes(buffer, used);
    used = 0;
    return ok;
}

} // namespace softkey
