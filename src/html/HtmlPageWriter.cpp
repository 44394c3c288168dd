// The HTML page of one stroke page: Shift_JIS text of the key strokes and image tags
// of the handwriting, in writing order, with the pictures in a folder beside the page.
#include "platform/Files.h"
#include "strokes/StrokePage.h"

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
    explicit PageFile(FilePtr f) : file(std::move(f)) {}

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

void CStrokePage::ResetImageFlags()
{
    for (auto& stroke : strokes) {
        if (stroke->active) {
            stroke->imageWritten = false;
        }
    }
}

void CStrokePage::ApplyBackspaces()
{
    // Backspace works on whole key strokes: it removes everything the nearest earlier
    // active key stroke would have produced, and itself. Handwriting is never removed.
    for (size_t k = 0; k < strokes.size(); ++k) {
        auto* key = dynamic_cast<CKbStrokes*>(strokes[k].get());
        if (!key || !key->active) {
            continue;
        }
        if (layout->GetKeyText(*key) != "<BS>") {
            continue;
        }
        for (size_t j = k; j-- > 0;) {
            if (IsKbStroke(*strokes[j]) && strokes[j]->active) {
                strokes[j]->active = false;
                break;
            }
        }
        key->active = false;
    }
}

CInkStrokes* CStrokePage::FindReuseTarget(size_t index) const
{
    const Point centre = strokes[index]->GetCenter();
    // A group that opens the page may be a target too.
    for (size_t j = index; j-- > 0;) {
        auto* group = dynamic_cast<CInkStrokes*>(strokes[j].get());
        if (group && group->active && !group->reuseRef && group->GetBounds().Contains(centre.x, centre.y)) {
            return group;
        }
    }
    return nullptr;
}

bool CStrokePage::WriteHtmlPage(const std::string& pagePath, const std::string& imageStem, IMessages& messages)
{
    ResetImageFlags();

    FilePtr raw = OpenFile(pagePath, "wb");
    if (!raw) {
        messages.ShowMessage(MSG_PAGE_OPEN_FAILED, MessageIcon::Warning);
        return false;
    }
    PageFile page(std::move(raw));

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
        messages.ShowMessage(MSG_FOLDER_FAILED, MessageIcon::Warning);
        page.Close();
        return false;
    }
    const std::string outputDir = PathToUtf8(pageDir);

    try {
        int imageNumber = 1;
        bool reusePending = false;
        bool fontOpen = false;

        ApplyBackspaces();
        // The output pass starts in hiragana like the backspace pass did.
        layout->SetInputMode(MODE_HIRAGANA);

        page.Write("<html>\n");
        page.Write("<head>\n");
        page.Write("<meta http-equiv=\"Content-type\" content=\"text/html; charset=Shift_JIS\">\n");
        page.Write(std::string("<title>") + PAGE_TITLE_SJIS + "</title>\n");
        page.Write("</head>\n");
        page.Write("<body bgColor=\"#ffffff\">\n\n");

        for (size_t i = 0; i < strokes.size() && page.Ok(); ++i) {
            CStrokes& stroke = *strokes[i];
            if (!stroke.active) {
                continue;
            }
            if (auto* key = dynamic_cast<CKbStrokes*>(&stroke)) {
                reusePending = false;
                const std::string text = layout->GetKeyText(*key);
                if (text == "<BR>") {
                    page.Write("<BR>\n");
                } else if (text == "<REUSE>") {
                    reusePending = true;
                } else {
                    if (!fontOpen) {
                        fontOpen = true;
                        page.Write(layout->GetFontOpenTag());
                    }
                    page.Write(text);
                }
                continue;
            }

            auto* group = dynamic_cast<CInkStrokes*>(&stroke);
            if (fontOpen) {
                fontOpen = false;
                page.Write(layout->GetFontCloseTag());
            }
            if (reusePending) {
                reusePending = false;
                group->reuseRef = true;
                group = FindReuseTarget(i);
                if (!group) {
                    continue;
                }
            }
            if (!group->imageWritten) {
                if (!group->SaveImage(imageBase, imageNumber, outputDir, messages)) {
                    messages.ShowMessage(MSG_PICTURES_FAILED, MessageIcon::Warning);
                    break;
                }
                group->imageWritten = true;
                ++imageNumber;
            }
            page.Write(group->GetImgTag());
        }

        // A font span still open is left open.
        page.Write("\n\n");
        page.Write("</body>\n");
        page.Write("</html>\n");
    } catch (const std::bad_alloc&) {
        page.Close();
        messages.ShowMessage(MSG_PAGE_WRITE_FAILED, MessageIcon::Warning);
        return false;
    }
    if (!page.Close()) {
        messages.ShowMessage(MSG_PAGE_WRITE_FAILED, MessageIcon::Warning);
        return false;
    }
    return true;
}

} // namespace softkey
