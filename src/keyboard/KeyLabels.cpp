// The words a key's outputs show to a person.
#include "keyboard/KeyLabels.h"

#include "keyboard/KeyToken.h"
#include "platform/ShiftJis.h"

#include <string_view>

namespace softkey {

namespace {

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
    return HasTokenShape(sjisOutput) || IsBlanks(sjisOutput);
}

std::string KeyLabel(const std::string& sjisOutput)
{
    if (const std::optional<KeyToken> token = TokenFromText(sjisOutput)) {
        return std::string(TokenLabel(*token));
    }
    if (HasTokenShape(sjisOutput)) {
        // The word is Shift_JIS like the rest of the output; the drawings take UTF-8 only.
        return ShiftJisToUtf8(std::string_view(sjisOutput).substr(1, sjisOutput.size() - 2));
    }
    if (IsBlanks(sjisOutput)) {
        return "空白";
    }
    return ShiftJisToUtf8(sjisOutput);
}

} // namespace softkey
