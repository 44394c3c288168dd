// The bytes of a PNG or SVG picture on their way to its file, gathered into large pieces:
// the encoders hand over many small ones, and the file is opened without a buffer.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

namespace softkey {

class PictureOutput {
public:
    static constexpr size_t PIECE_BYTES = size_t{1} << 16;

    PictureOutput() : buffer(new unsigned char[PIECE_BYTES]) { }

    void Start(std::FILE* f)
    {
        file = f;
        used = 0;
        ok = true;
    }

    // False once a write has failed; nothing more is written then.
    bool Append(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        while (ok && size > 0) {
            if (used == PIECE_BYTES) {
                Flush();
                continue;
            }
            const size_t n = std::min(size, PIECE_BYTES - used);
            std::memcpy(buffer.get() + used, bytes, n);
            used += n;
            bytes += n;
            size -= n;
        }
        return ok;
    }

    bool Append(std::string_view text) { return Append(text.data(), text.size()); }

    // Writes what is gathered.
    bool Flush()
    {
        if (ok && used > 0) {
            ok = std::fwrite(buffer.get(), 1, used, file) == used;
        }
        used = 0;
        return ok;
    }

private:
    std::unique_ptr<unsigned char[]> buffer;
    std::FILE* file = nullptr;
    size_t used = 0;
    bool ok = true;
};

} // namespace softkey
