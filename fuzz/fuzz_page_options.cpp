// Fuzz target of the page-options file, checked against a plain reading of its lines.
#include "FuzzCheck.h"
#include "page/PageOptionsFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace softkey {
namespace {

constexpr size_t INPUT_LIMIT = 64 * 1024;

// Each line (a CR before its line feed not part of it) that reads exactly
// "page-style=classic|modern" or "pictures=jpeg|png|svg" sets that option, the last such
// line winning; a format this build cannot write is passed over like an unknown value.
PageOptions ReadOptions(std::string_view text)
{
    PageOptions options;
    auto take = [&options](std::string_view line) {
        if (line == "page-style=classic") {
            options.style = PAGE_CLASSIC;
        } else if (line == "page-style=modern") {
            options.style = PAGE_MODERN;
        } else if (line == "pictures=jpeg") {
            options.pictures = PICTURE_JPEG;
        } else if (line == "pictures=png" && CanWritePictureFormat(PICTURE_PNG)) {
            options.pictures = PICTURE_PNG;
        } else if (line == "pictures=svg") {
            options.pictures = PICTURE_SVG;
        }
    };
    std::string line;
    for (const char ch : text) {
        if (ch == '\n') {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            take(line);
            line.clear();
        } else {
            line += ch;
        }
    }
    take(line);
    return options;
}

} // namespace
} // namespace softkey

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace softkey;
    if (size > INPUT_LIMIT) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const PageOptions options = ParsePageOptions(text);
    FUZZ_REQUIRE(options == ReadOptions(text));

    // What the window writes back reads as the same options, alone and after the text it
    // replaces (a later line wins over anything before it).
    const std::string written = PageOptionsText(options);
    FUZZ_REQUIRE(ParsePageOptions(written) == options);
    FUZZ_REQUIRE(ParsePageOptions(std::string(text) + "\n" + written) == options);
    const PageOptions other{options.style == PAGE_MODERN ? PAGE_CLASSIC : PAGE_MODERN,
                            options.pictures == PICTURE_SVG ? PICTURE_JPEG : PICTURE_SVG};
    FUZZ_REQUIRE(ParsePageOptions(std::string(text) + "\n" + PageOptionsText(other)) == other);
    return 0;
}
