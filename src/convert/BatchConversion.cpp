// The conversion run.
#include "convert/BatchConversion.h"

#include "ink/InkFile.h"
#include "page/HtmlPageWriter.h"
#include "platform/FileMessages.h"
#include "platform/Files.h"
#include "platform/Texts.h"

namespace softkey {

const char* GetStateText(RowState state)
{
    switch (state) {
    case ROW_NOT_CONVERTED:
        return texts::STATE_NOT_CONVERTED;
    case ROW_CONVERTED:
        return texts::STATE_CONVERTED;
    case ROW_CANCELLED:
        return texts::STATE_CANCELLED;
    case ROW_INVALID:
        return texts::STATE_INVALID;
    case ROW_FAILED:
        return texts::STATE_FAILED;
    }
    return "";
}

std::string PageStem(const std::string& pagePath)
{
    const std::string title = PathToUtf8(PathFromUtf8(pagePath).filename());
    return title.substr(0, title.find('.'));
}

void ClearPages(PageArray& pages)
{
    pages.clear();
}

bool ConvertFiles(std::vector<ConversionRow>& rows, const CKeyLayout& layout, PageArray& pages, IPlatform& platform,
                  const ConversionHooks& hooks, const PageOptions& options)
{
    if (rows.empty()) {
        platform.ShowMessage(texts::NOTHING_TO_CONVERT, MessageIcon::None);
        return false;
    }
    const size_t n = rows.size();
    ClearPages(pages);
    const CKeyLayout* source = &layout;
    std::unique_ptr<CKeyLayout> handedOn; // the layout of the last released page

    for (size_t i = 0; i < n; ++i) {
        ConversionRow& row = rows[i];
        if (hooks.rowStarted) {
            hooks.rowStarted(i);
        }
        CInkFile reader;
        reader.SetPath(row.inkPath);
        MessagesAboutFile aboutInk(platform, row.inkPath);
        if (!reader.DoParse(aboutInk)) {
            row.state = ROW_INVALID;
            pages.push_back(nullptr);
            if (hooks.rowFinished) {
                hooks.rowFinished(i);
            }
            continue;
        }

        const std::string baseName = reader.GetBaseName();
        pages.push_back(std::make_unique<CStrokePage>(reader.GetPoints(), reader.GetPointCount(), source->Clone()));
        const CStrokePage& page = *pages.back();
        source = &page.GetLayout();

        if (const std::optional<std::string> chosen = platform.ChooseSaveFile(baseName)) {
            MessagesAboutFile aboutPage(platform, *chosen);
            if (WriteHtmlPage(page, *chosen, PageStem(*chosen), aboutPage, options)) {
                row.state = ROW_CONVERTED;
                row.pagePath = *chosen;
            } else {
                row.state = ROW_FAILED;
            }
        } else {
            row.state = ROW_CANCELLED;
        }
        if (hooks.rowFinished) {
            hooks.rowFinished(i);
        }
        if (hooks.releasePages) {
            handedOn = pages.back()->GetLayout().Clone();
            source = handedOn.get();
            pages.back().reset();
        }
    }
    return true;
}

} // namespace softkey
