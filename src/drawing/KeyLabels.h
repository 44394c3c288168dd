// The words a key's outputs show on paper and in the overlay: control tokens as short
// words a user reads, text as itself (UTF-8).
#pragma once

#include <string>

namespace softkey {

// "<BS>" gives "BS", "<BR>" "改行", "<HIRA>" "ひら", "<KANA>" "カナ", "<HAN>" "半角",
// "<REUSE>" "再利用", a blank "空白"; an empty output (a key without one) gives nothing;
// other Shift_JIS text gives its UTF-8 form.
std::string KeyLabel(const std::string& sjisOutput);

// Whether the output is one of the control tokens above.
bool IsControlOutput(const std::string& sjisOutput);

} // namespace softkey
