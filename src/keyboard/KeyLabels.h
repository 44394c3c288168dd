// The words a key's outputs show to a person (on the window's sheet picture, the printed
// sheet and the overlay): control tokens as short words, blanks as a word, text as itself.
#pragma once

#include "keyboard/KeyToken.h"

#include <string>

namespace softkey {

// A token of the table gives its label ("<BS>" gives "BS", "<BR>" "改行", "<HIRA>" "ひら",
// "<KANA>" "カナ", "<HAN>" "半角", "<REUSE>" "再利用"), another "<word>" its word, an output of
// blanks only "空白"; an empty output (a key without one) gives nothing; other Shift_JIS
// text gives its UTF-8 form.
std::string KeyLabel(const std::string& sjisOutput);

// Whether the output acts rather than types: a token, or blanks only.
bool IsControlOutput(const std::string& sjisOutput);

} // namespace softkey
