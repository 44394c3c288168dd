// The HTML page of one stroke page: its items in writing order, spelt by the markup of the
// page's style, with the pictures in a folder beside the page.
#include "page/HtmlPageWriter.h"

#include "page/HandwritingImage.h"
#include "platform/Files.h"
#include "platform/Texts.h"

#include <new>
#include <system_error>

namespace softkey {

namespace {

// The page is a text file: every line feed is written as the markup's line end.
class PageFile {
public:
    PageFile(FilePtr f, std::string_view end) : file(std::move(f)), lineEnd(end) { }

    // False once any write has failed; later writes are not tried.
    bool Write(std::string_view text)
    {
        size_t start = 0;
        while (ok && start < text.size()) {
            const size_t lf = text.find('\n', start);
            const size_t end = lf == std::string_view::npos ? text.size() : lf;
            ok = std::fwrite(text.data() + start, 1, end - start, file.get()) == end - start;
            if (ok && lf != std::string_view::npos) {
                ok = std::fwrite(lineEnd.data(), 1, lineEnd.size(), file.get()) == lineEnd.size();
            }
            start = end + 1;
        }
        return ok;
    }

    bool Ok() const { return ok; }

    bool Close()
    {
        const bool closed = std::fclose(file.release()) == 0;
        ok = ok && closed;
        return ok;
    }

private:
    FilePtr file;
    std::string_view lineEnd;
    bool ok = true;
};

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to, bool* replaced)
{
    size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        pos += to.size();
        *replaced = true;
    }
    return text;
}

} // namespace

bool WriteHtmlPage(const CStrokePage& page, const std::string& pagePath, const std::string& imageStem,
                   IMessages& messages, const PageOptions& options)
{
    FilePtr raw = OpenFile(pagePath, "wb");
    if (!raw) {
        messages.ShowMessage(texts::PAGE_OPEN_FAILED, MessageIcon::Warning);
        return false;
    }
    const std::unique_ptr<PageMarkup> markup = MakePageMarkup(options.style);
    PageFile out(std::move(raw), markup->LineEnd());

    // The picture names and their folder come from the same stem, so the links in
    // the page always resolve: stem page1 gives page1.files/page1.1.JPG (or .png, .svg).
    bool replaced = false;
    const std::string replacedStem = ReplaceAll(imageStem, ".html", ".files", &replaced);
    const std::string imageBase = replaced ? replacedStem + "/" + imageStem : imageStem + ".files/" + imageStem;
    const std::filesystem::path pageDir = PathFromUtf8(pagePath).parent_path();
    const std::filesystem::path folder = pageDir / PathFromUtf8(imageBase).parent_path();
    std::error_code ec;
    std::filesystem::create_directory(folder, ec);
    if (!std::filesystem::is_directory(folder, ec)) {
        messages.ShowMessage(texts::PICTURE_FOLDER_FAILED, MessageIcon::Warning);
        out.Close();
        return false;
    }
    const std::string outputDir = PathToUtf8(pageDir);
    const auto& strokes = page.GetStrokes();

    try {
        // The font size of the text run that is open, or -1.
        int openFont = -1;
        auto closeFont = [&] {
            if (openFont >= 0) {
                out.Write(markup->TextRunClose(openFont));
                openFont = -1;
            }
        };

        auto groupOf = [&](int stroke) -> const CInkStrokes& {
            return static_cast<const CInkStrokes&>(*strokes[static_cast<size_t>(stroke)]);
        };
        auto pictureOf = [&](int number) { return PictureFileName(imageBase, number, options.pictures); };

        out.Write(markup->Head());

        for (const PageItem& item : page.GetContent()) {
            if (!out.Ok()) {
                break;
            }
            switch (item.kind) {
            case ITEM_TEXT:
                if (openFont < 0) {
                    openFont = item.fontSize;
                    out.Write(markup->TextRunOpen(openFont));
                }
                out.Write(markup->Text(item.text));
                continue;
            case ITEM_LINE_BREAK:
                out.Write(markup->LineBreak());
                continue;
            case ITEM_REUSE_MARK:
            case ITEM_BACKSPACE:
            case ITEM_REMOVED:
            case ITEM_ALIGNMENT:
                continue;
            case ITEM_REUSE_MISSING:
                closeFont();
                continue;
            case ITEM_REUSE:
                closeFont();
                out.Write(
                    markup->Picture(pictureOf(item.picture), item.picture, GroupPictureSize(groupOf(item.source))));
                continue;
            case ITEM_PICTURE:
                closeFont();
                break;
            }
            const std::string pictureFile = pictureOf(item.picture);
            const CInkStrokes& group = groupOf(item.stroke);
            if (!SaveImage(group, pictureFile, outputDir, options.pictures, messages)) {
                messages.ShowMessage(texts::PICTURES_FAILED, MessageIcon::Warning);
                break;
            }
            out.Write(markup->Picture(pictureFile, item.picture, GroupPictureSize(group)));
        }

        out.Write(markup->Tail(openFont));
    } catch (const std::bad_alloc&) {
        out.Close();
        messages.ShowMessage(texts::PAGE_WRITE_FAILED, MessageIcon::Warning);
        return false;
    }
    if (!out.Close()) {
        messages.ShowMessage(texts::PAGE_WRITE_FAILED, MessageIcon::Warning);
        return false;
    }
    return true;
}

} // namespace softkey
