// The words a key's outputs show on paper and in the overlay.
#include "drawing/KeyLabels.h"

#include "platform/ShiftJis.h"

#include <array>
#include <utility>

namespace softkey {

namespace {
constexpr std::array<std::pair<const char*, const char*>, 6> TOKENS{{
    {"<BS>", "BS"},
    {"<BR>", "改行"},
    {"<HIRA>", "ひら"},
    {"<KANA>", "カナ"},
    {"<HAN>", "半角"},
    {"<REUSE>", "再利用"},
}};
} // namespace

bool IsControlOutput(const std::string& sjisOutput)
{
    for (const auto& [token, word] : TOKENS) {
        if (sjisOutput == token) {
            return true;
        }
    }
    return false;
}

std::string KeyLabel(const std::string& sjisOutput)
{
    for (const auto& [token, word] : TOKENS) {
        if (sjisOutput == token) {
            return word;
        }
    }
    // A half-width or full-width blank (Shift_JIS 0x81 0x40).
    if (sjisOutput == " " || sjisOutput == "\x81\x40") {
        return "空白";
    }
    return ShiftJisToUtf8(sjisOutput);
}

} // namespace softkey
