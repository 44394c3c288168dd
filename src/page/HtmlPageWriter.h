// The HTML page of one stroke page: the text of the key strokes and image tags of the
// handwriting, in writing order, with the pictures in a folder beside the page.
#pragma once

#include "page/HandwritingImage.h"
#include "page/PageMarkup.h"
#include "picture/HandwritingPicture.h"
#include "platform/AtomicFile.h"
#include "platform/ByteSink.h"
#include "platform/Messages.h"
#include "strokes/StrokePage.h"

#include <functional>
#include <string>
#include <vector>

namespace softkey {

// How pages and their pictures are written. The defaults give the classic page: Shift_JIS
// with JPEG pictures.
struct PageOptions {
    PageStyle style = PAGE_CLASSIC;
    PictureFormat pictures = PICTURE_JPEG;

    bool operator==(const PageOptions&) const = default;
};

// A picture the page shows for the first time, and so has to be written.
struct PagePicture {
    std::string file; // relative to the page's folder: page1.files/page1.1.JPG
    int stroke = 0;   // the handwriting group drawn in it
};

// The pictures' path and stem relative to the page, for pictures named after imageStem:
// page1 gives page1.files/page1.
std::string PageImageBase(const std::string& imageStem);

// The page's markup, written into out with the markup's line ends; pictures gets the
// pictures to write, in page order. imageBase is the pictures' path and stem relative to
// the page (page1.files/page1). A frame (modern pages only) adds a notebook's title, style
// and header. False when out failed.
bool WritePageMarkup(const CStrokePage& page, const std::string& imageBase, const PageOptions& options, IByteSink& out,
                     std::vector<PagePicture>& pictures, const PageFrame* frame = nullptr);

enum PageWriteResult {
    PAGE_WRITTEN,     // the page and all its pictures are in place
    PAGE_NOT_WRITTEN, // after a warning that names the file and the reason
    PAGE_NAME_TAKEN,  // existing was KEEP_EXISTING and a file by the page's name is there
                      // (perhaps put there by another run meanwhile); nothing is said
};

// Writes the page's content as an HTML page in the style of options and, in a folder beside
// it named after imageStem (a name without a dot, as PageStem gives it: stem page1 gives
// the folder page1.files), the pictures of its handwriting in their format. The page is one
// unit: every picture and the page are written completely under temporary names first, then
// put in place, pictures before the page when they replace files and the page first when it
// takes a new name, so that of two runs writing one page exactly one wins. When anything
// fails, the files this call put in place are removed again, the old files they replaced
// have their names back (kept aside under temporary names until the page had its own), and
// no other file is touched.
// With REPLACE_EXISTING, pictures of the page's own names that the new page no longer shows
// are removed. A frame is written into the page as WritePageMarkup says, and draws SVG
// pictures in the text's colour when it asks so.
PageWriteResult WriteHtmlPage(const CStrokePage& page, const std::string& pagePath, const std::string& imageStem,
                              IMessages& messages, const PageOptions& options = {},
                              ExistingFile existing = REPLACE_EXISTING, const PageFrame* frame = nullptr);

// What a writer that answers for the files it owns is asked while a page of its is written
// (the notebook): whether a file already at one of the page's names is its own to replace
// or remove, told of every file before it is placed, and asked to make the folder.
class IPageFileKeeper {
public:
    virtual ~IPageFileKeeper() = default;
    // Whether the file at utf8Path, which is there, may be replaced or removed. A keeper
    // that says no names the file in a message itself; the page is then not written.
    virtual bool MayReplace(const std::string& utf8Path) = 0;
    // Told before the page's files take their names: each one's path and the hash of its
    // bytes. False stops the page before anything is placed.
    struct PlacedFile {
        std::string path;
        std::string hash;
    };
    virtual bool Placing(const std::vector<PlacedFile>& files) = 0;
    // Makes the pictures' folder when it is missing (its own way, telling what it makes
    // where it must); made says whether it did. False after a message (a folder that
    // cannot be made, a name that is no plain folder) stops the page.
    virtual bool MakeFolder(const std::string& utf8Path, bool& made) = 0;
};

// Writes a page's text into out, given the pictures' path and stem relative to the page
// (page1.files/page1), and lists the pictures to write in pictures, in page order. False
// when out failed.
using PageTextWriter =
    std::function<bool(const std::string& imageBase, IByteSink& out, std::vector<PagePicture>& pictures)>;

// WriteHtmlPage with the page's text written by writeText, in any form (the notebook's
// Markdown notes are written so): the same pictures, written as one unit with the page
// under the same rules. SVG pictures draw in ink. With a keeper, a page without pictures
// makes no picture folder, and a file is replaced or removed only when the keeper says it
// may be.
PageWriteResult WritePageFiles(const CStrokePage& page, const std::string& pagePath, const std::string& imageStem,
                               IMessages& messages, PictureFormat format, SvgInk ink, ExistingFile existing,
                               const PageTextWriter& writeText, IPageFileKeeper* keeper = nullptr);

} // namespace softkey
