// The two things a notebook keeps: its site and its Markdown notes.
#include "notebook/NotebookOutput.h"

#include "notebook/IndexPage.h"
#include "notebook/MarkdownNotes.h"
#include "notebook/NotebookDates.h"
#include "notebook/SitePaths.h"

namespace softkey {

namespace {

class SiteOutput final : public INotebookOutput {
public:
    ManifestKind Kind() const override { return MANIFEST_SITE; }
    const char* IndexFile() const override { return INDEX_FILE; }
    std::string FileOf(const std::string& ink) const override { return PageFileOf(ink); }
    bool HasHeaders() const override { return true; }
    // The site adds no tag, while the notes add "\nmarkdown", so the settings stored for the two
    // outputs never match.
    std::string SettingsTag() const override { return {}; }

    OutputPage PageOf(const CStrokePage& page, const ManifestEntry& entry, const PageNeighbours& neighbours,
                      PictureFormat pictures) const override
    {
        PageFrame frame;
        frame.title = EntryTitle(entry);
        frame.style = SiteStyle();
        frame.header = PageHeader(PageFileOf(entry.ink), frame.title, ToLocalTime(entry.mtime), neighbours);
        // Together with SVG_TEXT_COLOUR below, the pictures are drawn in the page's text colour.
        frame.inkInTextColour = true;
        OutputPage out;
        out.ink = SVG_TEXT_COLOUR;
        // The header is copied out before frame is moved into the writer; after the move,
        // frame.header would be empty.
        out.header = frame.header;
        // page is held by reference and must outlive the writer; the frame and the picture format
        // are held by value.
        out.text = [&page, frame = std::move(frame), pictures](const std::string& imageBase, IByteSink& sink,
                                                               std::vector<PagePicture>& written) {
            // Site pages always use the modern page style, with the frame supplying title, style
            // and header.
            return WritePageMarkup(page, imageBase, PageOptions{PAGE_MODERN, pictures}, sink, written, &frame);
        };
        return out;
    }

    bool WriteIndex(const std::string& title, const std::vector<const ManifestEntry*>& ordered, PictureFormat pictures,
                    IByteSink& out) const override
    {
        return WriteIndexPage(title, ordered, pictures, out);
    }
};

class NotesOutput final : public INotebookOutput {
public:
    ManifestKind Kind() const override { return MANIFEST_NOTES; }
    const char* IndexFile() const override { return MARKDOWN_INDEX_FILE; }
    std::string FileOf(const std::string& ink) const override { return NoteFileOf(ink); }
    bool HasHeaders() const override { return false; }
    std::string SettingsTag() const override { return "\nmarkdown"; }

    // neighbours are not used, since notes carry no header naming the pages before and after.
    OutputPage PageOf(const CStrokePage& page, const ManifestEntry& entry, const PageNeighbours& /*neighbours*/,
                      PictureFormat pictures) const override
    {
        // A note's facts are its title, its ink file's local time in ISO form, and the ink file's
        // name.
        NoteFacts facts{EntryTitle(entry), IsoTime(ToLocalTime(entry.mtime)), entry.ink};
        OutputPage out;
        out.text = [&page, facts = std::move(facts), pictures](const std::string& imageBase, IByteSink& sink,
                                                               std::vector<PagePicture>& written) {
            return WriteMarkdownNote(page, facts, imageBase, pictures, sink, written);
        };
        return out;
    }

    bool WriteIndex(const std::string& title, const std::vector<const ManifestEntry*>& ordered,
                    PictureFormat /*pictures*/, IByteSink& out) const override
    {
        // NoteFileOf is passed so that the index links to each note's file; the picture format
        // plays no part in the Markdown index.
        return WriteMarkdownIndex(title, ordered, NoteFileOf, out);
    }
};

} // namespace

// Each call makes a new object owned by the caller; the same goes for MakeNotesOutput.
std::unique_ptr<INotebookOutput> MakeSiteOutput()
{
    return std::make_unique<SiteOutput>();
}

std::unique_ptr<INotebookOutput> MakeNotesOutput()
{
    return std::make_unique<NotesOutput>();
}

} // namespace softkey
