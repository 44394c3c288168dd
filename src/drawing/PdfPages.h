// A PDF of stroke pages, to print or keep: each stroke page from a new PDF page on, under
// a heading of its title and date, continued over more PDF pages when long; its typed
// text as real text in the Japanese face, its handwriting as vector lines; an outline
// entry for each stroke page, and the page numbers in the footer.
#pragma once

#include "geometry/Paper.h"
#include "page/PageDocument.h"
#include "platform/ByteSink.h"
#include "strokes/StrokePage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <system_error>

namespace softkey {

struct PdfDocumentInfo {
    PaperSides paper = SidesOf(Paper::A4); // printed upright
    std::string title;                     // UTF-8, for the document's metadata; none when empty
    int64_t createdSeconds = 0;            // its creation date, in seconds since 1970
};

// The page, in points: the text column starts PDF_MARGIN_MM from the paper's left, right
// and top edges and ends as far from its bottom edge; the page number stands in the
// bottom margin.
constexpr double PDF_MARGIN_MM = 20.0;

// Writes the PDF into out as the pages are added, one PDF page at a time, so that its
// memory does not grow with the pages. Once cairo or out fails, nothing more is drawn,
// and every call after that returns false. out must outlive it: one destroyed before
// Finish still writes the rest of its PDF there.
class PdfPages final : public IPageDocument {
public:
    PdfPages(IByteSink& out, const PdfDocumentInfo& info);
    ~PdfPages();
    PdfPages(const PdfPages&) = delete;
    PdfPages& operator=(const PdfPages&) = delete;

    // Draws page from a new PDF page on, under a heading of title and date (UTF-8), and
    // gives it an outline entry named title. The text is laid out as the modern HTML page
    // has it: the runs in their font sizes (the body's 12 points below
    // SMALLEST_FONT_SIZE), the line breaks kept, wrapped at the text column, and each
    // picture in line with the text, its bottom on the line's baseline, 0.75 points to a
    // picture pixel (a CSS pixel), or smaller where it is wider than the column or taller
    // than a page. A line that does not fit on the rest of a PDF page starts the next one.
    bool AddPage(const CStrokePage& page, const std::string& title, const std::string& date) override;

    // A page without a stroke page: a heading and one line of text, without an outline
    // entry; for a document that has no pages of its own.
    bool AddNotePage(const std::string& title, const std::string& text) override;

    // Writes the rest of the PDF. False when cairo could not draw it or a write to out
    // failed.
    bool Finish() override;

    // Why the PDF failed: out's error, else what cairo ran out of (memory, most likely);
    // no error while all is well.
    std::error_code Error() const override;

    // How many PDF pages were begun.
    int PdfPageCount() const;

private:
    struct State;
    std::unique_ptr<State> state;
};

// The PDF as the notebook's document.
std::unique_ptr<IPageDocument> MakePdfDocument(IByteSink& out, const DocumentInfo& info);

} // namespace softkey
