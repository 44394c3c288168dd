// The conversion run.
#include "convert/BatchConversion.h"

#include "convert/OutputFolder.h"
#include "ink/InkFile.h"
#include "page/HtmlPageWriter.h"
#include "platform/FileMessages.h"
#include "platform/Files.h"
#include "platform/Texts.h"

#include <filesystem>
#include <map>
#include <set>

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

bool StillToConvert(RowState state)
{
    return state == ROW_NOT_CONVERTED || state == ROW_CANCELLED || state == ROW_FAILED;
}

std::string PageStem(const std::string& pagePath)
{
    return FileNameStem(pagePath);
}

namespace {

// Two names of one file on a system whose file names ignore case give one key.
std::string PageKey(const std::string& path)
{
#ifdef _WIN32
    std::string key = path;
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return key;
#else
    return path;
#endif
}

// Writes the page of one row where the user chose, and says what became of the row. A page
// that another ink file of the same run made is kept, whatever the choice allows; a name
// that is taken is kept unless the choice replaces it.
RowState WritePage(const CStrokePage& page, const std::string& inkPath, const SaveTarget& target, IPlatform& platform,
                   IPageDestination& destination, const PageOptions& options,
                   std::map<std::string, std::string>& madeThisRun)
{
    const auto earlier = madeThisRun.find(PageKey(target.path));
    if (earlier != madeThisRun.end()) {
        platform.ShowFileMessage(FillIn(texts::PAGE_OF_ANOTHER_FILE,
                                        {platform.NameInText(target.path), platform.NameInText(earlier->second)}),
                                 inkPath, MessageIcon::Warning);
        return ROW_FAILED;
    }
    if (target.existing == KEEP_EXISTING && NameTaken(target.path)) {
        destination.ShowNameTaken(target.path);
        return ROW_CANCELLED;
    }
    // The user agreed to create the page, and so the folder it goes in.
    const std::filesystem::path folder = PathFromUtf8(target.path).parent_path();
    if (const std::error_code ec = MakeOutputFolder(folder)) {
        platform.ShowFileMessage(WithReason(texts::PAGE_FOLDER_FAILED, ec), PathToUtf8(folder), MessageIcon::Warning);
        return ROW_FAILED;
    }
    MessagesAboutFile aboutPage(platform, target.path);
    switch (WriteHtmlPage(page, target.path, PageStem(target.path), aboutPage, options, target.existing)) {
    case PAGE_WRITTEN:
        madeThisRun[PageKey(target.path)] = inkPath;
        return ROW_CONVERTED;
    case PAGE_NAME_TAKEN:
        destination.ShowNameTaken(target.path);
        return ROW_CANCELLED;
    case PAGE_NOT_WRITTEN:
        break;
    }
    return ROW_FAILED;
}

// After the save question of row i was cancelled: when rows that the run would still
// take remain, asks whether to cancel them too, and if so marks them cancelled (a
// converted row keeps its state and page) without reading them, each with its empty slot.
bool CancelTheRest(std::vector<ConversionRow>& rows, size_t i, const std::function<bool(size_t)>& toConvert,
                   PageArray& pages, const ConversionHooks& hooks, IPlatform& platform)
{
    size_t left = 0;
    for (size_t j = i + 1; j < rows.size(); ++j) {
        left += toConvert(j) ? 1 : 0;
    }
    if (left == 0 ||
        platform.Ask(FillIn(texts::CANCEL_THE_REST_QUESTION, {std::to_string(left)}), Choices::YesNo) != Answer::Yes) {
        return false;
    }
    for (size_t j = i + 1; j < rows.size(); ++j) {
        pages.push_back(nullptr);
        if (toConvert(j)) {
            if (rows[j].state != ROW_CONVERTED) {
                rows[j].state = ROW_CANCELLED;
            }
            if (hooks.rowFinished) {
                hooks.rowFinished(j);
            }
        }
    }
    return true;
}

} // namespace

namespace {

ReadPage ReadWith(const std::string& inkPath, const CKeyLayout& layout, IMessages& messages, ContentHash* hash)
{
    CInkFile reader;
    reader.SetPath(inkPath);
    MessagesAboutFile aboutInk(messages, inkPath);
    if (!reader.DoParse(aboutInk, hash)) {
        return {};
    }
    return {std::make_unique<CStrokePage>(reader.GetPoints(), reader.GetPointCount(), layout.Clone()),
            reader.GetBaseName()};
}

} // namespace

ReadPage ReadStrokePage(const std::string& inkPath, const CKeyLayout& layout, IMessages& messages)
{
    return ReadWith(inkPath, layout, messages, nullptr);
}

ReadPage ReadStrokePage(const std::string& inkPath, const CKeyLayout& layout, IMessages& messages,
                        std::string& contentHash)
{
    ContentHash hash;
    ReadPage read = ReadWith(inkPath, layout, messages, &hash);
    contentHash = read.page ? hash.Text() : std::string();
    return read;
}

void ClearPages(PageArray& pages)
{
    pages.clear();
}

bool ConvertFiles(std::vector<ConversionRow>& rows, const CKeyLayout& layout, PageArray& pages, IPlatform& platform,
                  IPageDestination& destination, const ConversionHooks& hooks, const PageOptions& options)
{
    if (rows.empty()) {
        platform.ShowMessage(texts::NOTHING_TO_CONVERT, MessageIcon::None);
        return false;
    }
    const size_t n = rows.size();
    ClearPages(pages);
    const CKeyLayout* source = &layout;
    std::unique_ptr<CKeyLayout> handedOn;           // the layout of the last released page
    std::map<std::string, std::string> madeThisRun; // page to the ink file it was made from

    const std::function<bool(size_t)> toConvert = [&](size_t i) {
        return !hooks.onlyRowsStillToConvert || StillToConvert(rows[i].state);
    };
    bool offerToCancel = hooks.offerToCancelTheRest;
    for (size_t i = 0; i < n; ++i) {
        ConversionRow& row = rows[i];
        if (!toConvert(i)) {
            pages.push_back(nullptr);
            continue;
        }
        if (hooks.rowStarted) {
            hooks.rowStarted(i);
        }
        ReadPage read = ReadStrokePage(row.inkPath, *source, platform);
        if (!read.page) {
            row.state = ROW_INVALID;
            pages.push_back(nullptr);
            if (hooks.rowFinished) {
                hooks.rowFinished(i);
            }
            continue;
        }

        const std::string baseName = read.baseName;
        pages.push_back(std::move(read.page));
        const CStrokePage& page = *pages.back();
        source = &page.GetLayout();

        bool cancelled = false;
        if (const std::optional<SaveTarget> chosen = destination.ChoosePage(baseName)) {
            row.state = WritePage(page, row.inkPath, *chosen, platform, destination, options, madeThisRun);
            if (row.state == ROW_CONVERTED) {
                row.pagePath = chosen->path;
                platform.PageWritten(chosen->path);
            }
        } else {
            // A page written before stays where it is, and so does the row's way to it.
            if (row.state != ROW_CONVERTED) {
                row.state = ROW_CANCELLED;
            }
            cancelled = true;
        }
        if (hooks.rowFinished) {
            hooks.rowFinished(i);
        }
        if (hooks.releasePages) {
            handedOn = pages.back()->GetLayout().Clone();
            source = handedOn.get();
            pages.back().reset();
        }
        // Asked after the row was reported, so that it shows as cancelled meanwhile.
        if (cancelled && offerToCancel && CancelTheRest(rows, i, toConvert, pages, hooks, platform)) {
            break;
        }
        offerToCancel = offerToCancel && !cancelled;
    }
    // The pages and pictures under new names reach the disk once, here, rather than one
    // by one; the folders of this run's pages tell which file systems hold them.
    std::set<std::string> folders;
    for (const auto& [page, ink] : madeThisRun) {
        folders.insert(PathToUtf8(PathFromUtf8(page).parent_path()));
    }
    for (const std::string& folder : folders) {
        SyncFileSystem(folder);
    }
    return true;
}

} // namespace softkey
