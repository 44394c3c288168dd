// The content hash of files and texts.
#include "notebook/ContentHash.h"

#include "platform/Files.h"

namespace softkey {

// Each byte is one FNV-1a step: xor, then multiply. State carries over between calls, so Add("ab")
// followed by Add("c") gives the same hash as Add("abc").
void ContentHash::Add(std::string_view bytes)
{
    uint64_t h = state;
    for (const char ch : bytes) {
        h ^= static_cast<unsigned char>(ch);
        h *= 1099511628211ull;
    }
    state = h;
}

std::string ContentHash::Text() const
{
    static constexpr char hex[] = "0123456789abcdef";
    std::string text(16, '0');
    // The most significant nibble comes first: nibble i, counted from the bottom, goes to position
    // 15 - i.
    for (int i = 0; i < 16; ++i) {
        text[static_cast<size_t>(15 - i)] = hex[(state >> (4 * i)) & 0xF];
    }
    return text;
}

std::string HashText(std::string_view bytes)
{
    ContentHash hash;
    hash.Add(bytes);
    return hash.Text();
}

std::optional<std::string> HashFile(const std::string& utf8Path)
{
    FilePtr file = OpenFileForReading(utf8Path);
    if (!file) {
        return std::nullopt;
    }
    ContentHash hash;
    char chunk[64 * 1024];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        hash.Add({chunk, n});
    }
    // A read error yields nothing rather than the hash of the bytes read so far.
    if (std::ferror(file.get())) {
        return std::nullopt;
    }
    return hash.Text();
}

} // namespace softkey
