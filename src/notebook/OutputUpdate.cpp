// Bringing a notebook's output folder up to date with its ink folder: the plan and the
// conversions.
#include "notebook/OutputUpdate.h"

#include "convert/BatchConversion.h"
#include "notebook/IndexPage.h"
#include "notebook/ManifestNames.h"
#include "notebook/MarkdownNotes.h"
#include "notebook/NotebookTexts.h"
#include "notebook/PageSummary.h"
#include "notebook/SitePaths.h"
#include "platform/ContentHash.h"
#include "platform/FileMessages.h"
#include "platform/Files.h"
#include "platform/Texts.h"

#include <algorithm>
#include <cstdint>

namespace softkey {

namespace {

namespace fs = std::filesystem;

bool InkBefore(const ManifestEntry& a, const ManifestEntry& b)
{
    return a.ink < b.ink;
}

} // namespace

OutputUpdate::OutputUpdate(const NotebookSettings& notebook, const INotebookOutput& kind, const std::string& path,
                           const CKeyLayout& keys, IMessages& shown, const NotebookHooks& calls)
    : settings(notebook), output(kind), layout(keys), messages(shown), hooks(calls), folderPath(path),
      inkFolder(PathFromUtf8(notebook.inkFolder)), folder(path, kind, shown, [this] { return StopAsked(); })
{
}

std::string OutputUpdate::InkPath(const std::string& relative) const
{
    return PathToUtf8((inkFolder / PathFromUtf8(relative)).make_preferred());
}

void OutputUpdate::Report(ChangeState what, const std::string& ink, const std::string& page)
{
    if (hooks.changed) {
        hooks.changed({what, ink, page, folderPath});
    }
}

InkFileIdentity OutputUpdate::Identify(const std::string& relative, bool withHash)
{
    return IdentifyInkFile(InkPath(relative), withHash);
}

std::string OutputUpdate::Settings(bool withTitle) const
{
    // The title shows in the index only: a new one writes the index again, not the pages.
    const std::string pages = settings.layoutHash + "\n" + PictureFormatName(settings.pictures);
    if (withTitle) {
        // As manifests held them before the title was apart.
        return HashText(pages + "\n" + settings.title + output.SettingsTag());
    }
    return HashText(pages + "\n" + output.SettingsTag()) + " " + HashText(settings.title);
}

bool OutputUpdate::Start()
{
    std::error_code ec;
    if (!fs::is_directory(inkFolder, ec)) {
        result.folderMissing = true;
        folder.Problem(WithReason(texts::INK_OPEN_FAILED, ec ? ec : std::make_error_code(std::errc::not_a_directory)),
                       settings.inkFolder);
        return false;
    }
    const fs::path path = PathFromUtf8(folderPath);
    const std::vector<FolderFile> files = ListFolderFiles(inkFolder, path, ec);
    if (ec) {
        result.folderMissing = true;
        folder.Problem(WithReason(texts::INK_OPEN_FAILED, ec), settings.inkFolder);
        return false;
    }
    fs::create_directories(path, ec);
    if (!fs::is_directory(path, ec)) {
        folder.Problem(WithReason(texts::PAGE_OPEN_FAILED, ec ? ec : std::make_error_code(std::errc::not_a_directory)),
                       folderPath);
        return false;
    }

    state = ReadNotebookState(folder, output, inkFolder, messages, hooks.stopRequested);
    Manifest& old = state.manifest;
    if (!StopAsked() && old.firstVersion) {
        // The first version did not say whose it was; its index tells.
        const bool notes = NameTaken(folder.PathOf(MARKDOWN_INDEX_FILE)) && !NameTaken(folder.PathOf(INDEX_FILE));
        old.kind = notes ? MANIFEST_NOTES : MANIFEST_SITE;
    }
    if (!StopAsked() && old.kind != output.Kind()) {
        // The other kind of folder (a site where notes should go): nothing is touched.
        folder.Problem(texts::NOTEBOOK_OTHER_KIND, folder.PathOf(MANIFEST_FILE));
        return false;
    }
    if (StopAsked()) {
        result.stopped = true;
        return false;
    }
    next.kind = output.Kind();
    next.settings = Settings(false);
    next.indexHash = old.indexHash;
    next.indexSize = old.indexSize;
    const std::string pages = next.settings.substr(0, next.settings.find(' ') + 1);
    again = old.settings.compare(0, pages.size(), pages) != 0 && old.settings != Settings(true);
    // The old entries sorted by ink file (as written; a manifest edited by hand may be
    // otherwise), one for each, found by a binary search.
    if (!std::is_sorted(old.entries.begin(), old.entries.end(), InkBefore)) {
        std::stable_sort(old.entries.begin(), old.entries.end(), InkBefore);
    }
    plan = PlanUpdate(files, old.entries, {again, output.HasHeaders()}, *this);
    result.waiting = plan.waiting;
    TellNotices();
    // The journal is there before anything is changed, so that an update stopped at any
    // moment leaves it, and with it what the next update needs to finish the work.
    if (!plan.remove.empty() || !plan.convert.empty()) {
        folder.OpenJournal();
    }
    RemoveGone();
    // The neighbours the pages will have when every conversion succeeds; a page whose
    // neighbours turn out otherwise gets its header set again at the end.
    std::vector<size_t> converting;
    for (const PlannedConversion& c : plan.convert) {
        converting.push_back(c.entry);
    }
    order.emplace(plan.entries, converting);
    dropped.assign(plan.entries.size(), false);
    started = true;
    return true;
}

void OutputUpdate::TellNotices()
{
    for (const PlanNotice& notice : plan.notices) {
        const std::string path = InkPath(notice.ink);
        switch (notice.kind) {
        case PlanNotice::NAME_REFUSED:
            folder.Problem(texts::NOTEBOOK_NAME_REFUSED, path);
            break;
        case PlanNotice::OPEN_FAILED:
            folder.Problem(notice.error ? WithReason(texts::INK_OPEN_FAILED, notice.error)
                                        : WithReason(texts::INK_OPEN_FAILED, notice.reason),
                           path);
            break;
        case PlanNotice::NOT_INK:
            folder.Problem(texts::INK_NOT_INK, path);
            break;
        }
        Report(ChangeState::Invalid, notice.ink, {});
    }
}

void OutputUpdate::RemoveGone()
{
    for (size_t g = 0; g < plan.remove.size(); ++g) {
        const PlannedRemoval& gone = plan.remove[g];
        if (StopAsked()) {
            // Those not removed stay recorded, so that a later update removes them.
            for (; g < plan.remove.size(); ++g) {
                if (!plan.remove[g].inkThere) {
                    plan.entries.push_back(*plan.remove[g].entry);
                }
            }
            break;
        }
        const bool removed = RemovePageOf(*gone.entry);
        if (gone.entry->state == ENTRY_CONVERTED && !gone.inkThere) {
            Report(removed ? ChangeState::Removed : ChangeState::Cancelled, gone.entry->ink,
                   output.FileOf(gone.entry->ink));
        }
    }
}

bool OutputUpdate::RemovePageOf(const ManifestEntry& entry)
{
    const std::string page = output.FileOf(entry.ink);
    if ((entry.state == ENTRY_CONVERTED || !entry.pageHash.empty()) && NameTaken(folder.PathOf(page))) {
        if (!folder.PlainFoldersTo(page)) {
            return false;
        }
        if (!folder.Owns(page, &entry)) {
            folder.Problem(entry.pageHash.empty() ? texts::NOTEBOOK_PAGE_NOT_OURS : texts::NOTEBOOK_EDITED_PAGE_KEPT,
                           folder.PathOf(page));
            return false; // its pictures stay with it
        }
        RemoveWrittenFile(folder.PathOf(page));
    }
    // The pictures recorded for it, each only when it is as written.
    bool removed = true;
    for (size_t i = 0; i < entry.pictureHashes.size() && !StopAsked(); ++i) {
        removed =
            folder.RemoveOwnFile(PictureFileOf(entry.ink, static_cast<int>(i + 1), entry.pictureFormat), &entry) &&
            removed;
    }
    folder.RemoveEmptyFolders(PictureFolderOf(entry.ink) + "/");
    folder.RemoveEmptyFolders(page);
    if (entry.state == ENTRY_CONVERTED) {
        ++result.removed;
    }
    return removed;
}

void OutputUpdate::Fail(ManifestEntry& entry, EntryState failed)
{
    entry.state = failed;
    result.ok = false;
    Report(failed == ENTRY_INVALID ? ChangeState::Invalid : ChangeState::Failed, entry.ink, {});
}

bool OutputUpdate::Prepare(size_t i)
{
    const PlannedConversion& c = plan.convert[i];
    ManifestEntry& entry = plan.entries[c.entry];
    const std::string pageFile = output.FileOf(entry.ink);
    const std::string page = folder.PathOf(pageFile);
    if (pageFile == output.IndexFile()) {
        folder.Problem(texts::NOTEBOOK_NAME_OF_INDEX, InkPath(entry.ink));
        Fail(entry, ENTRY_FAILED);
        return false;
    }
    // A page already there is replaced only when it is the notebook's own; otherwise it
    // stays, and so does what the index showed of it.
    if (!folder.PlainFoldersTo(pageFile)) {
        Fail(entry, ENTRY_FAILED);
        return false;
    }
    if (NameTaken(page) && !folder.Owns(pageFile, c.was)) {
        const bool edited = c.was != nullptr && !c.was->pageHash.empty();
        folder.Problem(edited ? texts::NOTEBOOK_PAGE_EDITED : texts::NOTEBOOK_PAGE_NOT_OURS, page);
        if (c.was != nullptr) {
            entry = *c.was;
        } else {
            entry.state = ENTRY_FAILED;
        }
        kept.insert(entry.ink);
        Report(ChangeState::Cancelled, entry.ink, {});
        return false;
    }
    return true;
}

void OutputUpdate::Convert(size_t i, const CStrokePage* page, const std::string& hash)
{
    const PlannedConversion& c = plan.convert[i];
    ManifestEntry& entry = plan.entries[c.entry];
    if (page == nullptr) {
        Fail(entry, ENTRY_INVALID);
        return;
    }
    const std::string pageFile = output.FileOf(entry.ink);
    const PageSummary summary = SummarizePage(*page);
    entry.title = summary.title;
    entry.text = summary.text;
    entry.pictures = summary.pictures;
    entry.firstPicture = summary.firstPicture;
    if (!hash.empty()) {
        entry.inkHash = hash;
    }
    folder.Replacing(c.was);
    const bool written = folder.MakeFoldersTo(pageFile) && WritePage(*page, entry, order->Of(c.entry));
    folder.Replacing(nullptr);
    if (!written) {
        folder.RemoveEmptyFolders(PictureFolderOf(entry.ink) + "/");
        folder.RemoveEmptyFolders(pageFile);
        Fail(entry, ENTRY_FAILED);
        return;
    }
    entry.state = ENTRY_CONVERTED;
    ++result.converted;
    Report(ChangeState::Converted, entry.ink, pageFile);
}

void OutputUpdate::StopAt(size_t i)
{
    // What is not converted stays as the manifest had it, for the next update.
    result.stopped = true;
    for (size_t j = i; j < plan.convert.size(); ++j) {
        const PlannedConversion& rest = plan.convert[j];
        if (rest.was != nullptr) {
            plan.entries[rest.entry] = *rest.was;
        } else {
            dropped[rest.entry] = true;
        }
    }
}

bool OutputUpdate::WritePage(const CStrokePage& page, ManifestEntry& entry, const PageNeighbours& neighbours)
{
    const std::string pageFile = output.FileOf(entry.ink);
    const std::string path = folder.PathOf(pageFile);
    MessagesAboutFile aboutPage(messages, path);
    const OutputPage out = output.PageOf(page, entry, neighbours, settings.pictures);
    const PageWriteResult written = WritePageFiles(page, path, ImageStemOf(entry.ink), aboutPage, settings.pictures,
                                                   out.ink, REPLACE_EXISTING, out.text, &folder);
    if (written != PAGE_WRITTEN) {
        return false;
    }
    // The hashes of the page and its pictures as the writer made them, not read back.
    const auto placed = [this](const std::string& relative) {
        const auto found = folder.Placed().find(relative);
        return found == folder.Placed().end() ? std::optional<std::string>() : found->second;
    };
    entry.pageHash = placed(pageFile).value_or(std::string());
    entry.headerHash = output.HasHeaders() ? HeaderHash(out.header) : std::string();
    entry.pictureFormat = settings.pictures;
    entry.pictureHashes.clear();
    for (int n = 1; n <= entry.pictures; ++n) {
        const std::optional<std::string> hash = placed(PictureFileOf(entry.ink, n, settings.pictures));
        if (!hash) {
            break;
        }
        entry.pictureHashes.push_back(*hash);
    }
    return true;
}

} // namespace softkey
