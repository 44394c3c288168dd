// Conversion between UTF-8 (the program's own texts) and Shift_JIS (CP932) byte strings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace softkey {

// UTF-8 to CP932. Nothing when the text holds a character that CP932 cannot encode
// or is not valid UTF-8.
std::optional<std::string> Utf8ToShiftJis(std::string_view utf8);

// CP932 to UTF-8. Bytes that do not form a CP932 character become U+FFFD, so that
// whatever a file holds can be shown.
std::string ShiftJisToUtf8(std::string_view sjis);

} // namespace softkey
