// A document that takes stroke pages one after another under their titles (the notebook's
// PDF): the notebook writes through it, and the programs that can draw one hand it a
// maker, so that the notebook does not depend on the drawing library.
#pragma once

#include "geometry/Paper.h"
#include "platform/ByteSink.h"
#include "strokes/StrokePage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

namespace softkey {

struct DocumentInfo {
    Paper paper = Paper::A4;    // printed upright
    std::string title;          // UTF-8, for the document's metadata; none when empty
    int64_t createdSeconds = 0; // its creation date, in seconds since 1970
};

class IPageDocument {
public:
    virtual ~IPageDocument() = default;

    // Adds page under a heading of title and date (UTF-8), with an outline entry.
    virtual bool AddPage(const CStrokePage& page, const std::string& title, const std::string& date) = 0;
    // A heading and one line of text, for a document that has no pages of its own.
    virtual bool AddNotePage(const std::string& title, const std::string& text) = 0;
    // Writes the rest of the document. False when it could not be written whole.
    virtual bool Finish() = 0;
    // Why it failed; no error while all is well.
    virtual std::error_code Error() const = 0;
};

// Makes a document that writes into out, which must outlive it.
using PageDocumentMaker = std::function<std::unique_ptr<IPageDocument>(IByteSink& out, const DocumentInfo& info)>;

} // namespace softkey
