// The content hash a notebook records of each ink file and page: 64-bit FNV-1a, enough to
// tell a changed file from the one recorded, written as 16 hexadecimal digits.
#pragma once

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

// The hash of bytes, as text.
std::string HashText(std::string_view bytes);

// The hash of the regular file at utf8Path, as text; nothing when it cannot be read.
std::optional<std::string> HashFile(const std::string& utf8Path);

} // namespace softkey
