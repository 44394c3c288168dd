// Where a writer's bytes go: a file on its way into place, memory, or a test's sink that
// fails on purpose. Every writer of the programs writes through one, so the same code is
// tested in memory and used on disk.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

namespace softkey {

class IByteSink {
public:
    virtual ~IByteSink() = default;

    // Appends size bytes. False when they could not all be taken; a sink that failed once
    // takes nothing more, and Error() says why.
    virtual bool WriteBytes(const void* data, size_t size) = 0;
    // Why the first failed write failed; no error while every write went well.
    virtual std::error_code Error() const = 0;

    bool Write(std::string_view bytes) { return WriteBytes(bytes.data(), bytes.size()); }
    bool Ok() const { return !Error(); }
};

// Gathers the bytes in memory.
class StringSink final : public IByteSink {
public:
    bool WriteBytes(const void* data, size_t size) override;
    std::error_code Error() const override { return error; }

    std::string bytes;

private:
    std::error_code error;
};

// Passes bytes on to another sink in pieces of PIECE_BYTES: encoders hand over many small
// pieces, and a file takes a few large writes better.
class BufferedSink final : public IByteSink {
public:
    static constexpr size_t PIECE_BYTES = size_t{1} << 16;

    explicit BufferedSink(IByteSink& target);
    // Unflushed bytes are lost: call Flush first.
    ~BufferedSink() override;
    BufferedSink(const BufferedSink&) = delete;
    BufferedSink& operator=(const BufferedSink&) = delete;

    bool WriteBytes(const void* data, size_t size) override;
    std::error_code Error() const override { return target.Error(); }
    // Hands on what is gathered.
    bool Flush();

private:
    IByteSink& target;
    char* buffer;
    size_t used = 0;
};

} // namespace softkey
