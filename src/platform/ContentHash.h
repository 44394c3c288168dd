// The content hash by which the notebook knows the files it wrote: SHA-256, from the
// system's cryptographic library (Nettle; Windows' own CNG), written as 64
// lower-case hexadecimal digits. No other file can be made to take a hash recorded here.
#pragma once

#include "platform/ByteSink.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace softkey {

class ContentHash {
public:
    ContentHash();
    ~ContentHash();
    ContentHash(ContentHash&&) noexcept;
    ContentHash& operator=(ContentHash&&) noexcept;

    void Add(std::string_view bytes);
    // The hash of everything added, as 64 lower-case hexadecimal digits. Ends the hash:
    // nothing is added after.
    std::string Text();

private:
    struct State;
    std::unique_ptr<State> state;
};

// Whether text is written as a hash of this kind: 64 lower-case hexadecimal digits.
bool IsHashText(std::string_view text);

// Passes bytes on to a sink and hashes them on the way: the hash of a file as written,
// without reading it back.
class HashingSink final : public IByteSink {
public:
    explicit HashingSink(IByteSink& target) : out(target) { }

    bool WriteBytes(const void* data, size_t size) override
    {
        hash.Add(std::string_view(static_cast<const char*>(data), size));
        bytes += size;
        return out.WriteBytes(data, size);
    }
    std::error_code Error() const override { return out.Error(); }
    std::string Text() { return hash.Text(); }
    uint64_t Size() const { return bytes; } // how many bytes went through

private:
    IByteSink& out;
    ContentHash hash;
    uint64_t bytes = 0;
};

// The hash of bytes, as text.
std::string HashText(std::string_view bytes);

// The hash of the regular file at utf8Path, as text; nothing when it cannot be read or
// is no regular file (a link is not followed).
std::optional<std::string> HashFile(const std::string& utf8Path);

} // namespace softkey
