// Writes the PDF of a notebook's site as the notebook's command would after an update, for
// bench/run.sh and the README's picture of a PDF page.
//   softkey-notebook-pdf LAYOUT.skb INK_FOLDER SITE_FOLDER PDF_FILE [a4|letter] [TITLE]
#include "notebook/NotebookPdf.h"

#include <cstdio>
#include <optional>

namespace {

class PrintedMessages : public softkey::IMessages {
public:
    void ShowMessage(const std::string& text, softkey::MessageIcon) override
    {
        std::fprintf(stderr, "softkey-notebook-pdf: %s\n", text.c_str());
    }
};

} // namespace

int main(int argc, char** argv)
{
    using namespace softkey;
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: softkey-notebook-pdf LAYOUT.skb INK_FOLDER SITE_FOLDER PDF_FILE [a4|letter] [TITLE]\n");
        return 2;
    }
    const std::optional<PaperSize> paper = PaperSizeFromName(argc > 5 ? argv[5] : "a4");
    if (!paper) {
        std::fprintf(stderr, "softkey-notebook-pdf: the paper is a4 or letter\n");
        return 2;
    }
    PrintedMessages messages;
    CKeyLayout layout;
    if (!layout.LoadFile(argv[1], true, messages)) {
        return 1;
    }
    const NotebookPdfSettings settings{argv[2], argv[3], argv[4], argc > 6 ? argv[6] : "notebook", *paper};
    return WriteNotebookPdf(settings, layout, messages) ? 0 : 1;
}
