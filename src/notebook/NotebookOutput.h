// What a notebook keeps in a folder, as one update sees it: the site (modern pages with a
// header each, index.html) or the Markdown notes (a note each, index.md). The update is
// the same for both; what differs is asked of the output.
#pragma once

#include "notebook/Manifest.h"
#include "notebook/SiteMarkup.h"
#include "page/HtmlPageWriter.h"
#include "strokes/StrokePage.h"

#include <memory>
#include <string>
#include <vector>

namespace softkey {

// How an entry's page is written: its text writer, how its SVG pictures draw, and the
// header block it holds (empty when the output has none).
struct OutputPage {
    PageTextWriter text;
    SvgInk ink = SVG_BLACK_ON_WHITE;
    std::string header;
};

class INotebookOutput {
public:
    virtual ~INotebookOutput() = default;

    virtual ManifestKind Kind() const = 0;
    // The index, relative to the output's folder.
    virtual const char* IndexFile() const = 0;
    // The page (or note) of an ink file, relative to the output's folder.
    virtual std::string FileOf(const std::string& ink) const = 0;
    // Whether each page carries a header naming its time and its neighbours, which an
    // update sets anew without converting the page again (notes have none: a note whose
    // ink file has a new time is written again).
    virtual bool HasHeaders() const = 0;
    // What tells this output's options apart in the manifest's settings.
    virtual std::string SettingsTag() const = 0;

    // How entry's page is written from page, where neighbours are the pages before and
    // after it. The writer refers to page and entry, which must outlive it.
    virtual OutputPage PageOf(const CStrokePage& page, const ManifestEntry& entry, const PageNeighbours& neighbours,
                              PictureFormat pictures) const = 0;
    // Writes the index of the entries in order, titled title.
    virtual bool WriteIndex(const std::string& title, const std::vector<const ManifestEntry*>& ordered,
                            PictureFormat pictures, IByteSink& out) const = 0;
};

std::unique_ptr<INotebookOutput> MakeSiteOutput();
std::unique_ptr<INotebookOutput> MakeNotesOutput();

} // namespace softkey
