// Fuzz target of the keydef.skb reader, checked against a plain reading of the line format.
#include "FuzzCheck.h"
#include "keyboard/EditableKeyLayout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace softkey {
namespace {

constexpr size_t INPUT_LIMIT = 64 * 1024;

using FlagTable = std::array<std::array<char, KEY_OUTPUT_COUNT>, MAX_KEYS>;

// Line k holds the flags of key k: a character, then a comma and a character for each
// further flag. The first line without even one flag ends the table; a CR before the
// line feed is not part of the line.
FlagTable ReadFlags(std::string_view text)
{
    FlagTable table;
    for (auto& flags : table) {
        flags.fill('0');
    }
    size_t start = 0;
    for (size_t k = 0; k < MAX_KEYS && start < text.size(); ++k) {
        const size_t lf = text.find('\n', start);
        std::string_view line = text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
        start = lf == std::string_view::npos ? text.size() : lf + 1;
        if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            break;
        }
        table[k][0] = line[0];
        for (size_t i = 1; i < KEY_OUTPUT_COUNT && 2 * i < line.size() && line[2 * i - 1] == ','; ++i) {
            table[k][i] = line[2 * i];
        }
    }
    return table;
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

    auto layout = std::make_unique<CEditableKeyLayout>();
    layout->LoadEditFlagsFromText(text);
    const FlagTable expected = ReadFlags(text);
    FUZZ_REQUIRE(layout->editFlags == expected);
    for (int k = 0; k < MAX_KEYS; ++k) {
        FUZZ_REQUIRE(layout->GetEditFlags(k) ==
                     std::string_view(expected[static_cast<size_t>(k)].data(), KEY_OUTPUT_COUNT));
    }

    // The flags are the only thing the file sets.
    FUZZ_REQUIRE(layout->keyCount == 0 && !layout->modified);

    // A second reading of the same file changes nothing.
    layout->LoadEditFlagsFromText(text);
    FUZZ_REQUIRE(layout->editFlags == expected);
    return 0;
}
