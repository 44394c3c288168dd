// The HTML page of one stroke page: its items in writing order, spelt by the markup of the
// page's style, with the pictures in a folder beside the page.
#include "page/HtmlPageWriter.h"

#include "page/HandwritingImage.h"
#include "platform/ContentHash.h"
#include "platform/Files.h"
#include "platform/Texts.h"
#include "strokes/PageFlow.h"

#include <algorithm>
#include <new>
#include <set>
#include <system_error>

namespace softkey {

namespace {

namespace fs = std::filesystem;

// The markup's pieces end their lines with LF; the page ends them as its style says.
class LineEndSink {
public:
    LineEndSink(IByteSink& sink, std::string_view end) : out(sink), lineEnd(end) { }

    bool Write(std::string_view text)
    {
        size_t start = 0;
        while (out.Ok() && start < text.size()) {
            const size_t lf = text.find('\n', start);
            const size_t end = lf == std::string_view::npos ? text.size() : lf;
            out.Write(text.substr(start, end - start));
            if (lf != std::string_view::npos) {
                out.Write(lineEnd);
            }
            start = end + 1;
        }
        return out.Ok();
    }

private:
    IByteSink& out;
    std::string_view lineEnd;
};

// Whether name is that of a picture of the page whose pictures are called stem: stem, a
// dot, a number, and the extension of one of the formats.
bool IsPictureName(const std::string& name, const std::string& stem)
{
    if (name.size() <= stem.size() + 1 || name.compare(0, stem.size(), stem) != 0 || name[stem.size()] != '.') {
        return false;
    }
    size_t digits = stem.size() + 1;
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') {
        ++digits;
    }
    if (digits == stem.size() + 1) {
        return false;
    }
    return PictureFormatFromExtension(std::string_view(name).substr(digits)).has_value();
}

// Removes the files of folder named as pictures of stem that are not in kept: what a page
// that was replaced showed and the new one does not. Only regular files go, and with a
// keeper only those it says are its own.
void RemoveOldPictures(const fs::path& folder, const std::string& stem, const std::set<std::string>& kept,
                       IPageFileKeeper* keeper)
{
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = PathToUtf8(it->path().filename());
        std::error_code statusError;
        if (IsPictureName(name, stem) && !kept.contains(name) && fs::is_regular_file(it->symlink_status(statusError)) &&
            (keeper == nullptr || keeper->MayReplace(PathToUtf8(it->path())))) {
            RemoveWrittenFile(PathToUtf8(it->path()));
        }
    }
}

// The reason a picture was not written: the sink's, or the picture's size.
std::string PictureFailure(const PendingFile& file, const CInkStrokes& group)
{
    if (file.Error()) {
        return WithReason(texts::PICTURE_FAILED, file.Error());
    }
    const PictureSize size = GroupPictureSize(group);
    if (!PictureFits(size.width, size.height)) {
        return std::string(texts::PICTURE_FAILED) + ": " + texts::PICTURE_TOO_LARGE;
    }
    return WithReason(texts::PICTURE_FAILED, std::make_error_code(std::errc::not_enough_memory));
}

// The files of one page, complete under their temporary names, put in place as one unit:
// when one of them cannot take its name, those this page put in place are taken away again
// and the files they replaced have their names back.
class PageFiles {
public:
    explicit PageFiles(IMessages& shown) : messages(shown) { }

    std::vector<PendingFile> pictures;
    PendingFile page;

    // Replacing: the pictures first, so that the page never shows a picture not yet there.
    // The old pictures they replace are kept aside until the page has its name, as the old
    // page stays with them when it does not.
    // Pictures going into a folder made just now replace nothing, and have nothing to keep.
    PageWriteResult PlaceReplacing(bool picturesAreNew)
    {
        kept.reserve(pictures.size());
        for (const PendingFile& picture : pictures) {
            if (!picturesAreNew && !kept.emplace_back().Keep(picture.Target())) {
                messages.ShowFileMessage(WithReason(texts::PICTURE_FAILED, kept.back().Error()), picture.Target(),
                                         MessageIcon::Warning);
                return Failed();
            }
        }
        if (!PlacePictures(REPLACE_EXISTING) || !Place(page, REPLACE_EXISTING)) {
            return Failed();
        }
        for (KeptFile& old : kept) {
            old.Release();
        }
        return PAGE_WRITTEN;
    }

    // A new page takes its name first, so that of two runs only the one that got it goes on.
    // A picture name already taken (by a page removed without its pictures) stops it before;
    // the page's name is looked at again first, as a run that finds the pictures of another
    // has also lost the page to it.
    PageWriteResult PlaceNew()
    {
        if (NameTaken(page.Target())) {
            return PAGE_NAME_TAKEN;
        }
        for (const PendingFile& picture : pictures) {
            if (NameTaken(picture.Target())) {
                messages.ShowFileMessage(
                    WithReason(texts::PICTURE_FAILED, std::make_error_code(std::errc::file_exists)), picture.Target(),
                    MessageIcon::Warning);
                return PAGE_NOT_WRITTEN;
            }
        }
        if (!Place(page, KEEP_EXISTING)) {
            if (page.Error() == std::errc::file_exists) {
                return PAGE_NAME_TAKEN;
            }
            return Failed();
        }
        return PlacePictures(KEEP_EXISTING) ? PAGE_WRITTEN : Failed();
    }

private:
    IMessages& messages;
    std::vector<std::string> placed; // what this page has put in place so far
    std::vector<KeptFile> kept;      // what those replaced

    bool Place(PendingFile& file, ExistingFile existing)
    {
        if (!file.Commit(existing)) {
            return false;
        }
        placed.push_back(file.Target());
        return true;
    }

    bool PlacePictures(ExistingFile existing)
    {
        for (PendingFile& picture : pictures) {
            if (!Place(picture, existing)) {
                return false;
            }
        }
        return true;
    }

    // Takes away what was put in place, gives the files it replaced their names back, and
    // names the file that could not be placed, with why.
    PageWriteResult Failed()
    {
        for (const std::string& path : placed) {
            // A name with a file kept aside gets it back over the new one in one step.
            if (std::ranges::none_of(kept, [&](const KeptFile& old) { return old.Target() == path; })) {
                RemoveWrittenFile(path);
            }
        }
        for (KeptFile& old : kept) {
            old.Restore();
        }
        if (page.Error()) {
            messages.ShowMessage(WithReason(texts::PAGE_WRITE_FAILED, page.Error()), MessageIcon::Warning);
            return PAGE_NOT_WRITTEN;
        }
        for (const PendingFile& picture : pictures) {
            if (picture.Error()) {
                messages.ShowFileMessage(WithReason(texts::PICTURE_FAILED, picture.Error()), picture.Target(),
                                         MessageIcon::Warning);
            }
        }
        return PAGE_NOT_WRITTEN;
    }
};

} // namespace

std::string PageImageBase(const std::string& imageStem)
{
    // The picture names and their folder come from the same stem, so the links in
    // the page always resolve: stem page1 gives page1.files/page1.1.JPG (or .png, .svg).
    return imageStem + ".files/" + imageStem;
}

bool WritePageMarkup(const CStrokePage& page, const std::string& imageBase, const PageOptions& options, IByteSink& sink,
                     std::vector<PagePicture>& pictures, const PageFrame* frame)
{
    const std::unique_ptr<PageMarkup> markup = MakePageMarkup(options.style, frame);
    LineEndSink out(sink, markup->LineEnd());
    // A run still open at the page's end is the tail's to close, as the style does it.
    int tailFont = -1;

    out.Write(markup->Head());
    for (const FlowItem& item : ReadPageFlow(page)) {
        switch (item.kind) {
        case FLOW_RUN_START:
            out.Write(markup->TextRunOpen(item.fontSize));
            break;
        case FLOW_TEXT:
            out.Write(markup->Text(std::string(item.text)));
            break;
        case FLOW_LINE_BREAK:
            out.Write(markup->LineBreak());
            break;
        case FLOW_RUN_END:
            if (item.pageEnd) {
                tailFont = item.fontSize;
            } else {
                out.Write(markup->TextRunClose(item.fontSize));
            }
            break;
        case FLOW_PICTURE: {
            const std::string file = PictureFileName(imageBase, item.picture, options.pictures);
            if (!item.reused) {
                pictures.push_back({file, item.stroke});
            }
            out.Write(markup->Picture(file, item.picture, GroupPictureSize(*item.group)));
            break;
        }
        }
        if (!sink.Ok()) {
            return false;
        }
    }
    return out.Write(markup->Tail(tailFont));
}

PageWriteResult WriteHtmlPage(const CStrokePage& page, const std::string& pagePath, const std::string& imageStem,
                              IMessages& messages, const PageOptions& options, ExistingFile existing,
                              const PageFrame* frame)
{
    const SvgInk ink = frame != nullptr && frame->inkInTextColour ? SVG_TEXT_COLOUR : SVG_BLACK_ON_WHITE;
    return WritePageFiles(page, pagePath, imageStem, messages, options.pictures, ink, existing,
                          [&](const std::string& imageBase, IByteSink& out, std::vector<PagePicture>& pictures) {
                              return WritePageMarkup(page, imageBase, options, out, pictures, frame);
                          });
}

PageWriteResult WritePageFiles(const CStrokePage& page, const std::string& pagePath, const std::string& imageStem,
                               IMessages& messages, PictureFormat format, SvgInk ink, ExistingFile existing,
                               const PageTextWriter& writeText, IPageFileKeeper* keeper)
{
    const std::string imageBase = PageImageBase(imageStem);
    const fs::path pageDir = PathFromUtf8(pagePath).parent_path();
    const fs::path folder = pageDir / PathFromUtf8(imageBase).parent_path();
    const auto pathOf = [&](const std::string& file) {
        return PathToUtf8((pageDir / PathFromUtf8(file)).make_preferred());
    };

    // What would stop the page anyway is found before any work: a name that is kept, or a
    // folder where the page goes.
    std::error_code statusError;
    const fs::file_status there = fs::symlink_status(PathFromUtf8(pagePath), statusError);
    if (existing == KEEP_EXISTING && fs::exists(there)) {
        return PAGE_NAME_TAKEN;
    }
    if (fs::is_directory(there)) {
        messages.ShowMessage(WithReason(texts::PAGE_OPEN_FAILED, std::make_error_code(std::errc::is_a_directory)),
                             MessageIcon::Warning);
        return PAGE_NOT_WRITTEN;
    }

    StringSink markup;
    std::vector<PagePicture> pictures;
    try {
        if (!writeText(imageBase, markup, pictures)) {
            messages.ShowMessage(WithReason(texts::PAGE_WRITE_FAILED, markup.Error()), MessageIcon::Warning);
            return PAGE_NOT_WRITTEN;
        }
    } catch (const std::bad_alloc&) {
        messages.ShowMessage(WithReason(texts::PAGE_WRITE_FAILED, std::make_error_code(std::errc::not_enough_memory)),
                             MessageIcon::Warning);
        return PAGE_NOT_WRITTEN;
    }

    std::error_code ec;
    bool folderIsNew = false; // then it holds no old pictures
    if (keeper != nullptr) {
        // A keeper's page without pictures needs no folder for them.
        if (!pictures.empty() && !keeper->MakeFolder(PathToUtf8(folder), folderIsNew)) {
            return PAGE_NOT_WRITTEN;
        }
    } else {
        folderIsNew = fs::create_directory(folder, ec);
        if (!fs::is_directory(folder, statusError)) {
            if (!ec || fs::exists(fs::symlink_status(folder, statusError))) {
                ec = std::make_error_code(std::errc::not_a_directory);
            }
            messages.ShowFileMessage(WithReason(texts::PICTURE_FOLDER_FAILED, ec), PathToUtf8(folder),
                                     MessageIcon::Warning);
            return PAGE_NOT_WRITTEN;
        }
    }

    // Every file is complete under its temporary name before any takes its own.
    PageFiles files(messages);
    std::vector<std::string> hashes; // of the pictures, for a keeper
    for (const PagePicture& picture : pictures) {
        const CInkStrokes& group = page.GetHandwriting(picture.stroke);
        PendingFile& file = files.pictures.emplace_back();
        bool written = file.Create(pathOf(picture.file));
        if (written && keeper != nullptr) {
            HashingSink hashed(file.Sink());
            written = WriteGroupPicture(group, format, hashed, ink);
            hashes.push_back(hashed.Text());
        } else if (written) {
            written = WriteGroupPicture(group, format, file.Sink(), ink);
        }
        if (!written || !file.Finish()) {
            messages.ShowFileMessage(PictureFailure(file, group), file.Target(), MessageIcon::Warning);
            return PAGE_NOT_WRITTEN;
        }
    }
    if (!files.page.Create(pagePath)) {
        messages.ShowMessage(WithReason(texts::PAGE_OPEN_FAILED, files.page.Error()), MessageIcon::Warning);
        return PAGE_NOT_WRITTEN;
    }
    if (!files.page.Sink().Write(markup.bytes) || !files.page.Finish()) {
        messages.ShowMessage(WithReason(texts::PAGE_WRITE_FAILED, files.page.Error()), MessageIcon::Warning);
        return PAGE_NOT_WRITTEN;
    }

    if (keeper != nullptr) {
        // A name taken by a file that is not the keeper's stops the page; then every file
        // is told to the keeper before any takes its name.
        // (A folder made just now holds no pictures to ask about.)
        const auto mayPlace = [&](const PendingFile& file) {
            return !NameTaken(file.Target()) || keeper->MayReplace(file.Target());
        };
        std::vector<IPageFileKeeper::PlacedFile> placing;
        for (size_t i = 0; i < files.pictures.size(); ++i) {
            if (!folderIsNew && !mayPlace(files.pictures[i])) {
                return PAGE_NOT_WRITTEN;
            }
            placing.push_back({files.pictures[i].Target(), hashes[i]});
        }
        if (!mayPlace(files.page)) {
            return PAGE_NOT_WRITTEN;
        }
        placing.push_back({pagePath, HashText(markup.bytes)});
        if (!keeper->Placing(placing)) {
            return PAGE_NOT_WRITTEN;
        }
    }
    if (existing == KEEP_EXISTING) {
        return files.PlaceNew();
    }
    const PageWriteResult result = files.PlaceReplacing(folderIsNew);
    if (result == PAGE_WRITTEN && !folderIsNew && fs::is_directory(fs::symlink_status(folder, statusError))) {
        std::set<std::string> kept;
        for (const PagePicture& picture : pictures) {
            kept.insert(PathToUtf8(PathFromUtf8(picture.file).filename()));
        }
        RemoveOldPictures(folder, PathToUtf8(PathFromUtf8(imageBase).filename()), kept, keeper);
    }
    return result;
}

} // namespace softkey
