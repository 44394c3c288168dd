// The HTML page of one stroke page: Shift_JIS text of the key strokes and image tags
// of the handwriting, in writing order, with the pictures in a folder beside the page.
#include "page/HtmlPageWriter.h"

#include "page/HandwritingImage.h"
#include "platform/Files.h"
#include "platform/Texts.h"

#include <new>
#include <system_error>

namespace softkey {

namespace {

// "ソフトキーボードHTML変換結果" in Shift_JIS.
constexpr const char* PAGE_TITLE_SJIS = "\x83\x5c\x83\x74\x83\x67\x83\x4c\x81\x5b\x83\x7b\x81\x5b\x83\x68"
                                        "HTML\x95\xcf\x8a\xb7\x8c\x8b\x89\xca";

// The page is a text file: every line feed is written as CR LF.
class PageFile {
public:
    explicit PageFile(FilePtr f) : file(std::move(f)) { }

    // False once any write has failed; later writes are not tried.
    bool Write(std::string_view text)
    {
        size_t start = 0;
        while (ok && start < text.size()) {
            const size_t lf = text.find('\n', start);
            const size_t end = lf == std::string_view::npos ? text.size() : lf;
            ok = std::fwrite(text.data() + start, 1, end - start, file.get()) == end - start;
            if (ok && lf != std::string_view::npos) {
                ok = std::fwrite("\r\n", 1, 2, file.get()) == 2;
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

std::string GetFontOpenTag(int fontSize)
{
    if (fontSize < 5) {
        return {};
    }
    return "<font style=\"font-size:" + std::to_string(fontSize) + "pt\">";
}

std::string GetFontCloseTag(int fontSize)
{
    return fontSize >= 5 ? "</font>" : "";
}

bool WriteHtmlPage(const CStrokePage& page, const std::string& pagePath, const std::string& imageStem,
                   IMessages& messages)
{
    FilePtr raw = OpenFile(pagePath, "wb");
    if (!raw) {
        messages.ShowMessage(texts::PAGE_OPEN_FAILED, MessageIcon::Warning);
        return false;
    }
    PageFile out(std::move(raw));

    // The picture names and their folder come from the same stem, so the links in
    // the page always resolve: stem page1 gives page1.files/page1.1.JPG.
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
                out.Write(GetFontCloseTag(openFont));
                openFont = -1;
            }
        };

        out.Write("<html>\n");
        out.Write("<head>\n");
        out.Write("<meta http-equiv=\"Content-type\" content=\"text/html; charset=Shift_JIS\">\n");
        out.Write(std::string("<title>") + PAGE_TITLE_SJIS + "</title>\n");
        out.Write("</head>\n");
        out.Write("<body bgColor=\"#ffffff\">\n\n");

        for (const PageItem& item : page.GetContent()) {
            if (!out.Ok()) {
                break;
            }
            switch (item.kind) {
            case ITEM_TEXT:
                if (openFont < 0) {
                    openFont = item.fontSize;
                    out.Write(GetFontOpenTag(openFont));
                }
                out.Write(item.text);
                continue;
            case ITEM_LINE_BREAK:
                out.Write("<BR>\n");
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
                out.Write(GetImgTag(PictureFileName(imageBase, item.picture)));
                continue;
            case ITEM_PICTURE:
                closeFont();
                break;
            }
            const std::string pictureFile = PictureFileName(imageBase, item.picture);
            const auto& group = static_cast<const CInkStrokes&>(*strokes[static_cast<size_t>(item.stroke)]);
            if (!SaveImage(group, pictureFile, outputDir, messages)) {
                messages.ShowMessage(texts::PICTURES_FAILED, MessageIcon::Warning);
                break;
            }
            out.Write(GetImgTag(pictureFile));
        }

        // A font span still open is left open.
        out.Write("\n\n");
        out.Write("</body>\n");
        out.Write("</html>\n");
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
