// Bringing a notebook's site up to date with its ink folder.
#include "notebook/Notebook.h"

#include "convert/BatchConversion.h"
#include "notebook/ContentHash.h"
#include "notebook/IndexPage.h"
#include "notebook/Manifest.h"
#include "notebook/MarkdownNotes.h"
#include "notebook/NotebookTexts.h"
#include "notebook/PageSummary.h"
#include "notebook/SiteMarkup.h"
#include "notebook/SitePaths.h"
#include "page/HtmlPageWriter.h"
#include "platform/AtomicFile.h"
#include "platform/FileMessages.h"
#include "platform/Files.h"
#include "platform/Texts.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <set>

namespace softkey {

namespace {

namespace fs = std::filesystem;

// The manifest, the index and the pages are small: far larger is no file of ours.
constexpr size_t MAX_SITE_FILE_BYTES = 256 * 1024 * 1024;

class Update {
public:
    Update(const NotebookSettings& notebook, const CKeyLayout& keys, IMessages& shown, const NotebookHooks& calls)
        : settings(notebook), layout(keys), messages(shown), hooks(calls), inkFolder(PathFromUtf8(notebook.inkFolder)),
          siteFolder(PathFromUtf8(notebook.siteFolder))
    {
    }

    NotebookUpdate Run();

private:
    const NotebookSettings& settings;
    const CKeyLayout& layout;
    IMessages& messages;
    const NotebookHooks& hooks;
    fs::path inkFolder;
    fs::path siteFolder;
    NotebookUpdate result;
    Manifest old;
    Manifest next;
    std::set<std::string> kept; // ink files whose edited pages this update left alone

    std::string InkPath(const std::string& relative) const
    {
        return PathToUtf8((inkFolder / PathFromUtf8(relative)).make_preferred());
    }
    std::string SitePath(const std::string& relative) const
    {
        return PathToUtf8((siteFolder / PathFromUtf8(relative)).make_preferred());
    }
    void Report(const char* state, const std::string& ink, const std::string& page)
    {
        if (hooks.changed) {
            hooks.changed({state, ink, page, settings.siteFolder});
        }
    }
    void Problem(const std::string& text, const std::string& path)
    {
        messages.ShowFileMessage(text, path, MessageIcon::Warning);
        result.ok = false;
    }
    bool StopAsked() const { return hooks.stopRequested && hooks.stopRequested(); }

    // Whether the page of entry is as the manifest says it was written; a message names it
    // when it is not.
    bool PageIsOurs(const ManifestEntry& entry, const char* whenNot);
    // Removes the page and pictures of entry; false when its page was kept.
    bool RemovePageOf(const ManifestEntry& entry);
    void RemoveEmptyFolders(std::string relative);
    void Convert(ManifestEntry& entry, const ManifestEntry* before, const PageNeighbours& neighbours);
    void SetHeader(ManifestEntry& entry, const std::string& header);
    std::string Settings() const;

    // The page (or note) of an ink file and the index, relative to the site folder.
    std::string FileOf(const std::string& ink) const
    {
        return settings.form == FORM_SITE ? PageFileOf(ink) : NoteFileOf(ink);
    }
    const char* IndexFile() const { return settings.form == FORM_SITE ? INDEX_FILE : MARKDOWN_INDEX_FILE; }
    // Writes the page (or note) of entry and its pictures; sets its page's hash (and
    // header's). False after a message when it was not written.
    bool WritePage(const CStrokePage& page, ManifestEntry& entry, const PageNeighbours& neighbours);
};

// The entries with pages in the index's order, where each page finds its neighbours: the
// pages before and after it. Entries are known by their place in the vector.
class PageOrder {
public:
    PageOrder(const std::vector<ManifestEntry>& entries, const std::vector<bool>& withPage) : all(entries)
    {
        place.assign(entries.size(), NONE);
        for (const ManifestEntry* entry : IndexOrder(entries)) {
            const size_t index = static_cast<size_t>(entry - entries.data());
            if (withPage[index]) {
                place[index] = pages.size();
                pages.push_back(index);
            }
        }
    }

    PageNeighbours Of(size_t entry) const
    {
        PageNeighbours n;
        const size_t at = place[entry];
        if (at != NONE && at > 0) {
            n.previous = PageFileOf(all[pages[at - 1]].ink);
        }
        if (at != NONE && at + 1 < pages.size()) {
            n.next = PageFileOf(all[pages[at + 1]].ink);
        }
        return n;
    }

private:
    static constexpr size_t NONE = SIZE_MAX;
    const std::vector<ManifestEntry>& all;
    std::vector<size_t> pages; // entries in the index's order
    std::vector<size_t> place; // each entry's place in pages, or NONE
};

bool InkBefore(const ManifestEntry& a, const ManifestEntry& b)
{
    return a.ink < b.ink;
}

std::string Update::Settings() const
{
    const std::string form = settings.form == FORM_SITE ? "" : "\nmarkdown";
    return HashText(settings.layoutHash + "\n" + PictureFormatName(settings.pictures) + "\n" + settings.title + form);
}

bool Update::PageIsOurs(const ManifestEntry& entry, const char* whenNot)
{
    const std::string page = SitePath(FileOf(entry.ink));
    const std::optional<std::string> hash = HashFile(page);
    if (hash && !entry.pageHash.empty() && *hash == entry.pageHash) {
        return true;
    }
    Problem(entry.pageHash.empty() ? texts::NOTEBOOK_PAGE_NOT_OURS : whenNot, page);
    return false;
}

void Update::RemoveEmptyFolders(std::string relative)
{
    // Up from the folder of relative to the site folder, while each is empty.
    for (size_t slash = relative.rfind('/'); slash != std::string::npos; slash = relative.rfind('/')) {
        relative.resize(slash);
        std::error_code ec;
        const fs::path folder = PathFromUtf8(SitePath(relative));
        if (!fs::is_empty(folder, ec) || ec || !fs::remove(folder, ec)) {
            return;
        }
    }
}

bool Update::RemovePageOf(const ManifestEntry& entry)
{
    const std::string page = FileOf(entry.ink);
    if (entry.state == ENTRY_CONVERTED || !entry.pageHash.empty()) {
        if (NameTaken(SitePath(page)) && !PageIsOurs(entry, texts::NOTEBOOK_EDITED_PAGE_KEPT)) {
            return false; // its pictures stay with it
        }
        RemoveWrittenFile(SitePath(page));
    }
    // The pictures in any format: the page may have been written with another option.
    for (int n = 1; n <= entry.pictures; ++n) {
        for (const PictureFormat format : {PICTURE_JPEG, PICTURE_PNG, PICTURE_SVG}) {
            const std::string picture = SitePath(PictureFileOf(entry.ink, n, format));
            if (NameTaken(picture)) {
                RemoveWrittenFile(picture);
            }
        }
    }
    std::error_code ec;
    fs::remove(PathFromUtf8(SitePath(PictureFolderOf(entry.ink))), ec); // only when empty
    RemoveEmptyFolders(page);
    if (entry.state == ENTRY_CONVERTED) {
        ++result.removed;
    }
    return true;
}

void Update::Convert(ManifestEntry& entry, const ManifestEntry* before, const PageNeighbours& neighbours)
{
    const std::string pageFile = FileOf(entry.ink);
    const std::string page = SitePath(pageFile);
    const auto fail = [&](EntryState state) {
        entry.state = state;
        result.ok = false;
        Report(state == ENTRY_INVALID ? texts::STATE_INVALID : texts::STATE_FAILED, entry.ink, {});
    };
    if (pageFile == IndexFile()) {
        Problem(texts::NOTEBOOK_NAME_OF_INDEX, InkPath(entry.ink));
        fail(ENTRY_FAILED);
        return;
    }
    // A page already there is replaced only when it is the one the manifest says was
    // written; otherwise it stays, and so does what the index showed of it.
    if (NameTaken(page)) {
        const ManifestEntry& recorded = before != nullptr ? *before : entry;
        if (!PageIsOurs(recorded, texts::NOTEBOOK_PAGE_EDITED)) {
            if (before != nullptr) {
                entry = *before;
            } else {
                entry.state = ENTRY_FAILED;
            }
            kept.insert(entry.ink);
            Report(texts::STATE_CANCELLED, entry.ink, {});
            return;
        }
    }
    ReadPage read = ReadStrokePage(InkPath(entry.ink), layout, messages);
    if (!read.page) {
        fail(ENTRY_INVALID);
        return;
    }
    const PageSummary summary = SummarizePage(*read.page);
    entry.title = summary.title;
    entry.text = summary.text;
    entry.pictures = summary.pictures;
    entry.firstPicture = summary.firstPicture;
    std::error_code ec;
    fs::create_directories(PathFromUtf8(page).parent_path(), ec);
    if (!WritePage(*read.page, entry, neighbours)) {
        fail(ENTRY_FAILED);
        return;
    }
    if (summary.pictures == 0) {
        fs::remove(PathFromUtf8(SitePath(PictureFolderOf(entry.ink))), ec); // only when empty
    }
    entry.state = ENTRY_CONVERTED;
    ++result.converted;
    Report(texts::STATE_CONVERTED, entry.ink, pageFile);
}

bool Update::WritePage(const CStrokePage& page, ManifestEntry& entry, const PageNeighbours& neighbours)
{
    const std::string pageFile = FileOf(entry.ink);
    const std::string path = SitePath(pageFile);
    MessagesAboutFile aboutPage(messages, path);
    // The page's hash is taken as its bytes are made, not read back.
    std::string hash;
    const auto hashed = [&hash](IByteSink& out, const std::function<bool(IByteSink&)>& write) {
        HashingSink sink(out);
        const bool written = write(sink);
        hash = sink.Hash().Text();
        return written;
    };
    if (settings.form == FORM_MARKDOWN) {
        const NoteFacts facts{EntryTitle(entry), IsoTime(ToLocalTime(entry.mtime)), entry.ink};
        if (WritePageFiles(page, path, ImageStemOf(entry.ink), aboutPage, settings.pictures, SVG_BLACK_ON_WHITE,
                           REPLACE_EXISTING,
                           [&](const std::string& imageBase, IByteSink& out, std::vector<PagePicture>& pictures) {
                               return hashed(out, [&](IByteSink& sink) {
                                   return WriteMarkdownNote(page, facts, imageBase, settings.pictures, sink, pictures);
                               });
                           }) != PAGE_WRITTEN) {
            return false;
        }
        entry.pageHash = hash;
        return true;
    }
    PageFrame frame;
    frame.title = EntryTitle(entry);
    frame.style = SiteStyle();
    frame.header = PageHeader(pageFile, frame.title, ToLocalTime(entry.mtime), neighbours);
    frame.inkInTextColour = true;
    const PageOptions options{PAGE_MODERN, settings.pictures};
    if (WritePageFiles(page, path, ImageStemOf(entry.ink), aboutPage, settings.pictures, SVG_TEXT_COLOUR,
                       REPLACE_EXISTING,
                       [&](const std::string& imageBase, IByteSink& out, std::vector<PagePicture>& pictures) {
                           return hashed(out, [&](IByteSink& sink) {
                               return WritePageMarkup(page, imageBase, options, sink, pictures, &frame);
                           });
                       }) != PAGE_WRITTEN) {
        return false;
    }
    entry.pageHash = hash;
    entry.headerHash = HashText(frame.header);
    return true;
}

void Update::SetHeader(ManifestEntry& entry, const std::string& header)
{
    const std::string page = SitePath(PageFileOf(entry.ink));
    std::string content;
    if (!ReadWholeFile(page, content, MAX_SITE_FILE_BYTES) || HashText(content) != entry.pageHash) {
        if (NameTaken(page)) {
            PageIsOurs(entry, texts::NOTEBOOK_PAGE_EDITED);
        } else {
            // Gone: the next update writes it again.
            entry.state = ENTRY_FAILED;
            entry.pageHash.clear();
        }
        return;
    }
    const size_t start = content.find(PAGE_HEADER_START);
    const size_t end = start == std::string::npos ? start : content.find(PAGE_HEADER_END, start);
    if (end == std::string::npos) {
        Problem(texts::NOTEBOOK_PAGE_EDITED, page);
        return;
    }
    content.replace(start, end + std::string_view(PAGE_HEADER_END).size() - start, header);
    const std::error_code error =
        WriteFileAtomically(page, REPLACE_EXISTING, [&](IByteSink& out) { return out.Write(content); });
    if (error) {
        Problem(WithReason(texts::PAGE_WRITE_FAILED, error), page);
        return;
    }
    entry.pageHash = HashText(content);
    entry.headerHash = HashText(header);
}

NotebookUpdate Update::Run()
{
    std::error_code ec;
    if (!fs::is_directory(inkFolder, ec)) {
        result.folderMissing = true;
        Problem(WithReason(texts::INK_OPEN_FAILED, ec ? ec : std::make_error_code(std::errc::not_a_directory)),
                settings.inkFolder);
        return result;
    }
    const std::vector<FolderFile> files = ListFolderFiles(inkFolder, siteFolder, ec);
    if (ec) {
        result.folderMissing = true;
        Problem(WithReason(texts::INK_OPEN_FAILED, ec), settings.inkFolder);
        return result;
    }
    fs::create_directories(siteFolder, ec);
    if (!fs::is_directory(siteFolder, ec)) {
        Problem(WithReason(texts::PAGE_OPEN_FAILED, ec ? ec : std::make_error_code(std::errc::not_a_directory)),
                settings.siteFolder);
        return result;
    }

    const std::string manifestPath = SitePath(MANIFEST_FILE);
    if (std::ifstream manifestFile(PathFromUtf8(manifestPath), std::ios::binary); manifestFile) {
        old = ReadManifest(manifestFile).value_or(Manifest{});
    }
    next.settings = Settings();
    const bool again = old.settings != next.settings;
    // The old entries sorted by ink file (as written; a manifest edited by hand may be
    // otherwise), one for each, found by a binary search.
    std::stable_sort(old.entries.begin(), old.entries.end(), InkBefore);
    old.entries.erase(std::unique(old.entries.begin(), old.entries.end(),
                                  [](const ManifestEntry& a, const ManifestEntry& b) { return a.ink == b.ink; }),
                      old.entries.end());
    std::vector<bool> present(old.entries.size(), false); // the old entries whose ink files are still there
    const auto placeOf = [&](const ManifestEntry* entry) { return static_cast<size_t>(entry - old.entries.data()); };

    // What each file is now; the files to convert are known by their place in next.
    std::vector<std::pair<size_t, const ManifestEntry*>> toConvert;
    std::vector<const ManifestEntry*> gone; // entries whose pages go
    for (const FolderFile& file : files) {
        ManifestEntry key;
        key.ink = file.relative;
        const auto found = std::lower_bound(old.entries.begin(), old.entries.end(), key, InkBefore);
        const ManifestEntry* was = found != old.entries.end() && found->ink == file.relative ? &*found : nullptr;
        if (was != nullptr && !again && was->size == file.size && was->mtime == file.mtime &&
            was->state != ENTRY_FAILED) {
            next.entries.push_back(*was);
            present[placeOf(was)] = true;
            continue;
        }
        if (hooks.settled && !hooks.settled(file)) {
            ++result.waiting;
            if (was != nullptr) {
                next.entries.push_back(*was);
                present[placeOf(was)] = true;
            }
            continue;
        }
        const InkFileIdentity identity = IdentifyInkFile(InkPath(file.relative));
        if (identity.kind == KIND_NOT_INK && !NamedAsInkFile(file.relative)) {
            continue; // another kind of file: if it was an ink file, its page goes below
        }
        if (was != nullptr) {
            present[placeOf(was)] = true;
        }
        ManifestEntry entry;
        entry.ink = file.relative;
        entry.size = file.size;
        entry.mtime = file.mtime;
        if (identity.kind != KIND_INK) {
            if (was != nullptr && was->state == ENTRY_CONVERTED) {
                gone.push_back(was);
            }
            entry.state = ENTRY_INVALID;
            Problem(identity.kind == KIND_NOT_INK ? texts::INK_NOT_INK
                                                  : WithReason(texts::INK_OPEN_FAILED, identity.reason),
                    InkPath(file.relative));
            Report(texts::STATE_INVALID, file.relative, {});
            next.entries.push_back(std::move(entry));
            continue;
        }
        entry.inkHash = identity.hash;
        if (was != nullptr && !again && was->state == ENTRY_CONVERTED && was->inkHash == identity.hash &&
            settings.form == FORM_SITE) {
            // The same content with a new time: only the page's header changes (a note's
            // front matter holds the time, so a note is written again).
            ManifestEntry touched = *was;
            touched.size = file.size;
            touched.mtime = file.mtime;
            next.entries.push_back(std::move(touched));
            continue;
        }
        entry.state = ENTRY_FAILED; // until its page is written
        if (was != nullptr) {
            entry.pageHash = was->pageHash;
        }
        toConvert.emplace_back(next.entries.size(), was);
        next.entries.push_back(std::move(entry));
    }
    for (size_t i = 0; i < old.entries.size(); ++i) {
        if (!present[i]) {
            gone.push_back(&old.entries[i]);
        }
    }
    for (const ManifestEntry* entry : gone) {
        const bool removed = RemovePageOf(*entry);
        if (entry->state == ENTRY_CONVERTED && !present[placeOf(entry)]) {
            Report(removed ? texts::STATE_REMOVED : texts::STATE_CANCELLED, entry->ink, FileOf(entry->ink));
        }
    }

    // The neighbours the pages will have when every conversion succeeds; a page whose
    // neighbours turn out otherwise gets its header set again below.
    std::vector<bool> withPage(next.entries.size(), false);
    for (size_t i = 0; i < next.entries.size(); ++i) {
        withPage[i] = next.entries[i].state == ENTRY_CONVERTED;
    }
    for (const auto& [index, was] : toConvert) {
        withPage[index] = true;
    }
    std::optional<PageOrder> order(std::in_place, next.entries, withPage);
    std::vector<bool> dropped(next.entries.size(), false);
    for (size_t i = 0; i < toConvert.size(); ++i) {
        const auto& [index, was] = toConvert[i];
        if (hooks.converting) {
            hooks.converting(i, toConvert.size());
        }
        if (StopAsked()) {
            // What is not converted stays as the manifest had it, for the next update.
            result.stopped = true;
            for (size_t j = i; j < toConvert.size(); ++j) {
                const auto& [rest, restWas] = toConvert[j];
                if (restWas != nullptr) {
                    next.entries[rest] = *restWas;
                } else {
                    dropped[rest] = true;
                }
            }
            break;
        }
        ManifestEntry& entry = next.entries[index];
        Convert(entry, was, order->Of(index));
    }
    for (size_t i = next.entries.size(); i-- > 0;) {
        if (dropped[i]) {
            next.entries.erase(next.entries.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    // Every page's header as the final order has it (notes have none).
    withPage.assign(next.entries.size(), false);
    for (size_t i = 0; i < next.entries.size(); ++i) {
        withPage[i] = next.entries[i].state == ENTRY_CONVERTED;
    }
    order.emplace(next.entries, withPage);
    for (size_t i = 0; settings.form == FORM_SITE && i < next.entries.size(); ++i) {
        ManifestEntry& entry = next.entries[i];
        if (entry.state != ENTRY_CONVERTED || kept.contains(entry.ink)) {
            continue;
        }
        const std::string header =
            PageHeader(PageFileOf(entry.ink), EntryTitle(entry), ToLocalTime(entry.mtime), order->Of(i));
        if (HashText(header) != entry.headerHash) {
            SetHeader(entry, header);
        }
    }

    const std::string indexPath = SitePath(IndexFile());
    if (next == old && NameTaken(indexPath)) {
        return result;
    }
    const std::string title = settings.title;
    std::error_code error = WriteFileAtomically(indexPath, REPLACE_EXISTING, [&](IByteSink& out) {
        if (settings.form == FORM_MARKDOWN) {
            return WriteMarkdownIndex(title, IndexOrder(next.entries), NoteFileOf, out);
        }
        return WriteIndexPage(title, IndexOrder(next.entries), settings.pictures, out);
    });
    if (error) {
        Problem(WithReason(texts::PAGE_WRITE_FAILED, error), indexPath);
    } else {
        result.wroteIndex = true;
    }
    error =
        WriteFileAtomically(manifestPath, REPLACE_EXISTING, [&](IByteSink& out) { return WriteManifest(next, out); });
    if (error) {
        Problem(WithReason(texts::PAGE_WRITE_FAILED, error), manifestPath);
    }
    SyncFileSystem(settings.siteFolder);
    return result;
}

} // namespace

NotebookUpdate UpdateNotebook(const NotebookSettings& settings, const CKeyLayout& layout, IMessages& messages,
                              const NotebookHooks& hooks)
{
    Update update(settings, layout, messages, hooks);
    return update.Run();
}

} // namespace softkey
