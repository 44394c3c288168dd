// The paper sizes of a notebook's PDF.
#include "notebook/PaperSize.h"

namespace softkey {

const char* PaperSizeName(PaperSize paper)
{
    return paper == PAPER_LETTER ? "letter" : "a4";
}

std::optional<PaperSize> PaperSizeFromName(std::string_view name)
{
    for (const PaperSize paper : {PAPER_A4, PAPER_LETTER}) {
        if (name == PaperSizeName(paper)) {
            return paper;
        }
    }
    return std::nullopt;
}

} // namespace softkey
