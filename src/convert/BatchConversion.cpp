// The conversion run.
#include "convert/BatchConversion.h"

#include "ink/InkFile.h"
#include "platform/Files.h"

namespace softkey {

void ClearPages(PageArray& pages)
{
    pages.clear();
}

bool OnConvert(std::vector<ConversionRow>& rows, bool hintShown, const CKeyLayout& layout, PageArray& pages,
               IPlatform& platform, const ConversionHooks& hooks)
{
    if (hintShown || rows.empty()) {
        platform.ShowMessage(MSG_NOTHING_TO_CONVERT, MessageIcon::None);
        return false;
    }
    const size_t n = rows.size();
    ClearPages(pages);
    const CKeyLayout* source = &layout;

    for (size_t i = 0; i < n; ++i) {
        ConversionRow& row = rows[i];
        if (hooks.rowStarted) {
            hooks.rowStarted(i);
        }
        CInkFile reader;
        reader.SetPath(row.inkPath);
        if (!reader.DoParse(platform)) {
            row.state = STATE_INVALID;
            pages.push_back(nullptr);
            if (hooks.rowFinished) {
                hooks.rowFinished(i);
            }
            continue;
        }

        const std::string baseName = reader.GetBaseName();
        pages.push_back(std::make_unique<CStrokePage>(reader.GetPoints(), reader.GetPointCount(), source->Clone()));
        CStrokePage& page = *pages.back();
        source = &page.GetLayout();

        if (const std::optional<std::string> chosen = platform.ChooseSaveFile(baseName)) {
            // The stem is the chosen file's name up to its first dot: my.notes.htm gives my.
            const std::string title = PathToUtf8(PathFromUtf8(*chosen).filename());
            const std::string stem = title.substr(0, title.find('.'));
            if (page.WriteHtmlPage(*chosen, stem, platform)) {
                row.state = STATE_CONVERTED;
                row.pagePath = *chosen;
            } else {
                row.state = STATE_FAILED;
            }
        } else {
            row.state = STATE_CANCELLED;
        }
        if (hooks.rowFinished) {
            hooks.rowFinished(i);
        }
    }
    return true;
}

} // namespace softkey
