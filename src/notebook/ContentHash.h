// The content hash a notebook records of each ink file and page: 64-bit FNV-1a, enough to
// tell a changed file from the one recorded, written as 16 hexadecimal digits.
#pragma once

#include "platform/ByteSink.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace softkey {

class ContentHash {
public:
    void Add(std::string_view bytes);
    uint64_t Value() const { return state; }
    // 16 lower-case hexadecimal digits.
    std::string Text() const;

private:
    uint64_t state = 14695981039346656037ull;
};

// Passes bytes on to a sink and hashes them on the way: the hash of a file as written,
// without reading it back.
class HashingSink final : public IByteSink {
public:
    explicit HashingSink(IByteSink& target) : out(target) { }

    bool WriteBytes(const void* data, size_t size) override
    {
        hash.Add(std::string_view(static_cast<const char*>(data), size));
        return out.WriteBytes(data, size);
    }
    std::error_code Error() const override { return out.Error(); }
    const ContentHash& Hash() const { return hash; }

private:
    IByteSink& out;
    ContentHash hash;
};

// The hash of bytes, as text.
std::string HashText(std::string_view bytes);

// The hash of the regular file at utf8Path, as text; nothing when it cannot be read.
std::optional<std::string> HashFile(const std::string& utf8Path);

} // namespace softkey
