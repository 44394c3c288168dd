// The words a key's outputs show to a person.
#include "keyboard/KeyLabels.h"

#include "platform/ShiftJis.h"

#include <array>
#include <string_view>
#include <utility>

namespace softkey {

namespace {

constexpr std::array<std::pair<std::string_view, const char*>, 6> TOKENS{{
    {"<BS>", "BS"},
    {"<BR>", "改行"},
    {"<HIRA>", "ひら"},
    {"<KANA>", "カナ"},
    {"<HAN>", "半角"},
    {"<REUSE>", "再利用"},
}};

bool IsToken(const std::string& sjis)
{
    return sjis.size() > 2 && sjis.front() == '<' && sjis.back() == '>';
}

// Half-width and full-width (Shift_JIS 0x81 0x40) blanks, and nothing else.
bool IsBlanks(const std::string& sjis)
{
    if (sjis.empty()) {
        return false;
    }
    for (size_t i = 0; i < sjis.size(); ++i) {
        if (sjis[i] == ' ') {
            continue;
        }
        if (sjis[i] == '\x81' && i + 1 < sjis.size() && sjis[i + 1] == '\x40') {
            ++i;
            continue;
        }
        return false;
    }
    return true;
}

} // namespace

bool IsControlOutput(const std::string& sjisOutput)
{
    return IsToken(sjisOutput) || IsBlanks(sjisOutput);
}

bool IsActionToken(const std::string& sjisOutput)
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
    if (IsToken(sjisOutput)) {
        // The word is Shift_JIS like the rest of the output; the drawings take UTF-8 only.
        return ShiftJisToUtf8(std::string_view(sjisOutput).substr(1, sjisOutput.size() - 2));
    }
    if (IsBlanks(sjisOutput)) {
        return "空白";
    }
    return ShiftJisToUtf8(sjisOutput);
}

} // namespace softkey
