// The paper a notebook's PDF is printed on.
#pragma once

#include <optional>
#include <string_view>

namespace softkey {

enum PaperSize {
    PAPER_A4,     // portrait, 210 x 297 mm
    PAPER_LETTER, // portrait, 8.5 x 11 in
};

// The name a paper size goes by on the command line (a4, letter), and back.
const char* PaperSizeName(PaperSize paper);
std::optional<PaperSize> PaperSizeFromName(std::string_view name);

} // namespace softkey
