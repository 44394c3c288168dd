// The line formats of softKB.skb and keydef.skb, matched the way the files are read:
// field by field, stopping at the first character that does not fit.
#pragma once

#include "keyboard/KeyLayout.h"
#include "platform/Files.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace softkey {

// Matches count quoted numbers separated by commas ("1","-2",...) and stores them in
// order; returns how many were read. A number is optional blanks, an optional sign and
// decimal digits; values beyond the 32-bit range are clamped.
int MatchQuotedNumbers(std::string_view line, int32_t* values, int count, size_t* end = nullptr);

constexpr size_t KEY_OUTPUT_BUFFER = 4096;

struct KeyLineMatch {
    int numbers = 0; // how many of left, top, right, bottom were read
    int32_t rect[4] = {0, 0, 0, 0};
    std::string_view outputs; // what follows the fourth number's comma, at most 4096 bytes
};

// Matches four quoted numbers, each but the last followed by a comma, then a comma, and
// takes the next KEY_OUTPUT_BUFFER bytes of the line (fewer when it is shorter) as the
// outputs.
KeyLineMatch MatchKeyLine(std::string_view line);

// Splits the output part of a key line into the key's outputs; outputs that the part
// does not supply keep what they held, and a tenth and later field is dropped.
void SplitOutputs(std::string_view buffer, KeyEntry& key);

std::string UnquoteField(std::string_view text);
std::string QuoteField(std::string_view text);

// Matches up to nine single characters separated by commas (any character, a space
// included, each followed directly by a comma but the last) and stores them in order;
// returns how many were read.
int MatchFlagLine(std::string_view line, char* flags);

} // namespace softkey
