// What the targets check cheaply of the files they make: the PNG signature and the size
// in a PNG's header.
#pragma once

#include "FuzzCheck.h"

#include <cstdint>
#include <string_view>

namespace softkey::fuzz {

inline constexpr std::string_view PNG_SIGNATURE{"\x89PNG\r\n\x1A\n", 8};
// The last chunk of every whole PNG file, with its checksum.
inline constexpr std::string_view PNG_END{"IEND\xAE\x42\x60\x82", 8};

struct PngSize {
    int64_t width = 0;
    int64_t height = 0;
};

// The size the header chunk, which follows the signature, gives.
inline PngSize PngSizeOf(std::string_view png)
{
    FUZZ_REQUIRE(png.size() >= 24 && png.substr(12, 4) == "IHDR");
    auto number = [png](size_t at) {
        int64_t value = 0;
        for (size_t i = at; i < at + 4; ++i) {
            value = value * 256 + static_cast<unsigned char>(png[i]);
        }
        return value;
    };
    return {number(16), number(20)};
}

} // namespace softkey::fuzz
