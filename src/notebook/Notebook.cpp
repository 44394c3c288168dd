// Bringing a notebook's site up to date with its ink folder.
#include "notebook/Notebook.h"

#include "convert/BatchConversion.h"
#include "notebook/IndexPage.h"
#include "notebook/Manifest.h"
#include "notebook/MarkdownNotes.h"
#include "notebook/NotebookJournal.h"
#include "notebook/NotebookTexts.h"
#include "notebook/PageSummary.h"
#include "notebook/SiteMarkup.h"
#include "notebook/SitePaths.h"
#include "page/HtmlPageWriter.h"
#include "platform/AtomicFile.h"
#include "platform/ContentHash.h"
#include "platform/FileMessages.h"
#include "platform/FileOperations.h"
#include "platform/Files.h"
#include "platform/Texts.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <set>

namespace softkey {

namespace {

namespace fs = std::filesystem;

// The manifest, the index and the pages are small: far larger is no file of ours.
constexpr size_t MAX_SITE_FILE_BYTES = 256 * 1024 * 1024;

class Update final : private IPageFileKeeper {
public:
    Update(const NotebookSettings& notebook, const CKeyLayout& keys, IMessages& shown, const NotebookHooks& calls)
        : settings(notebook), layout(keys), messages(shown), hooks(calls), inkFolder(PathFromUtf8(notebook.inkFolder)),
          siteFolder(PathFromUtf8(notebook.siteFolder)), sitePrefix(PathToUtf8((siteFolder / "x").make_preferred()))
    {
        sitePrefix.pop_back();
    }

    NotebookUpdate Run();

private:
    const NotebookSettings& settings;
    const CKeyLayout& layout;
    IMessages& messages;
    const NotebookHooks& hooks;
    fs::path inkFolder;
    fs::path siteFolder;
    std::string sitePrefix; // the site folder's path and a separator, as SitePath starts
    NotebookUpdate result;
    Manifest old;
    Manifest next;
    std::set<std::string> kept; // ink files whose edited pages this update left alone

    // The journal of this update, opened when the first file is about to be placed, and
    // what one left by an interrupted update says.
    JournalWriter journal;
    bool journalFailed = false;
    std::optional<JournalRecords> recovered;
    std::set<std::string> madeFolders;              // relative: the folders the notebook made
    bool stateDamaged = false;                      // a state file had lines passed over: it is written anew
    std::optional<fs::file_time_type> manifestTime; // when the manifest read was written
    // While an entry is converted: its record before, whose files may be replaced, and
    // the hashes of the files placed for it.
    const ManifestEntry* replacing = nullptr;
    std::map<std::string, std::string> placed;

    std::string InkPath(const std::string& relative) const
    {
        return PathToUtf8((inkFolder / PathFromUtf8(relative)).make_preferred());
    }
    std::string SitePath(const std::string& relative) const
    {
        return PathToUtf8((siteFolder / PathFromUtf8(relative)).make_preferred());
    }
    // The path under the site folder of a path SitePath gave.
    std::string RelativeOf(const std::string& path) const
    {
        std::string relative =
            path.compare(0, sitePrefix.size(), sitePrefix) == 0 ? path.substr(sitePrefix.size()) : path;
#ifdef _WIN32
        std::replace(relative.begin(), relative.end(), '\\', '/');
#endif
        return relative;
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
    bool StopAsked() const
    {
        return hooks.stopRequested && hooks.stopRequested();
    }

    // The page (or note) of an ink file and the index, relative to the site folder.
    std::string FileOf(const std::string& ink) const
    {
        return settings.form == FORM_SITE ? PageFileOf(ink) : NoteFileOf(ink);
    }
    const char* IndexFile() const
    {
        return settings.form == FORM_SITE ? INDEX_FILE : MARKDOWN_INDEX_FILE;
    }
    ManifestKind Kind() const
    {
        return settings.form == FORM_SITE ? MANIFEST_SITE : MANIFEST_NOTES;
    }

    // Whether the file at relative is the notebook's own: a regular file whose bytes have
    // the hash recorded for it, in entry (when given) or in the journal of an update that
    // was interrupted.
    bool Owns(const std::string& relative, const ManifestEntry* entry) const;
    // Whether every folder on the way from the site folder to relative is a plain folder
    // (or missing); a message names the first that is not.
    bool PlainFoldersTo(const std::string& relative);
    // Makes the folders on the way to relative that are missing, each told to the journal
    // first. False after a message when one is no plain folder or cannot be made.
    bool MakeFoldersTo(const std::string& relative);
    // Removes the file at relative when it is the notebook's own (known by entry); false
    // after a message when a file of the user's has the name.
    bool RemoveOwnFile(const std::string& relative, const ManifestEntry* entry);
    // Removes the folders the notebook made on the way to relative, from the deepest up,
    // while each is empty.
    void RemoveEmptyFolders(std::string relative);
    // Opens the journal when it is not yet; false (said once) when it cannot be.
    bool OpenJournal();
    void JournalProblem();
    void RemoveLeftTemporaries();
    void ReadState();
    void TakeFirstVersion(ManifestEntry& entry);
    // Whether an interrupted update changed a file of entry, so that its files are not
    // those the manifest recorded.
    bool Disturbed(const ManifestEntry& entry) const;
    void RemoveLeftFiles();

    // Removes the page and pictures of entry; false when a file was kept.
    bool RemovePageOf(const ManifestEntry& entry);
    void Convert(ManifestEntry& entry, const ManifestEntry* before, const PageNeighbours& neighbours);
    void SetHeader(ManifestEntry& entry, const std::string& header);
    std::string Settings() const;
    // Writes the page (or note) of entry and its pictures; sets its page's hash (and
    // header's). False after a message when it was not written.
    bool WritePage(const CStrokePage& page, ManifestEntry& entry, const PageNeighbours& neighbours);
    // Puts a complete file in place at relative (replacing the notebook's own), told to the
    // journal first; false after a message.
    bool PlaceFile(PendingFile& file, const std::string& relative, const std::string& hash);

    // What the page writer asks.
    bool MayReplace(const std::string& path) override;
    bool Placing(const std::vector<PlacedFile>& files) override;
    bool MakeFolder(const std::string& path, bool& made) override;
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

bool Update::Owns(const std::string& relative, const ManifestEntry* entry) const
{
    const std::optional<std::string> hash = HashFile(SitePath(relative));
    if (!hash) {
        return false;
    }
    if (entry != nullptr) {
        if (*hash == entry->pageHash && relative == FileOf(entry->ink)) {
            return true;
        }
        for (size_t i = 0; i < entry->pictureHashes.size(); ++i) {
            if (*hash == entry->pictureHashes[i] &&
                relative == PictureFileOf(entry->ink, static_cast<int>(i + 1), entry->pictureFormat)) {
                return true;
            }
        }
    }
    if (recovered) {
        const auto found = recovered->files.find(relative);
        return found != recovered->files.end() && found->second.contains(*hash);
    }
    return false;
}

bool Update::PlainFoldersTo(const std::string& relative)
{
    for (size_t slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', slash + 1)) {
        const std::string folder = SitePath(relative.substr(0, slash));
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(PathFromUtf8(folder), ec);
        if (!fs::exists(status)) {
            return true;
        }
        if (!fs::is_directory(status)) {
            Problem(texts::NOTEBOOK_FOLDER_NOT_PLAIN, folder);
            return false;
        }
    }
    return true;
}

bool Update::MakeFoldersTo(const std::string& relative)
{
    for (size_t slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', slash + 1)) {
        const std::string folder = relative.substr(0, slash);
        const std::string path = SitePath(folder);
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(PathFromUtf8(path), ec);
        if (fs::is_directory(status)) {
            continue;
        }
        if (fs::exists(status)) {
            Problem(texts::NOTEBOOK_FOLDER_NOT_PLAIN, path);
            return false;
        }
        if (!OpenJournal() || !journal.Folder(folder)) {
            if (journal.IsOpen()) {
                JournalProblem(); // a failed open was said already
            }
            return false;
        }
        madeFolders.insert(folder);
        if (!fs::create_directory(PathFromUtf8(path), ec) && !fs::is_directory(PathFromUtf8(path), ec)) {
            Problem(WithReason(texts::PICTURE_FOLDER_FAILED, ec), path);
            return false;
        }
        FileOperationDone();
    }
    return true;
}

bool Update::RemoveOwnFile(const std::string& relative, const ManifestEntry* entry)
{
    const std::string path = SitePath(relative);
    if (!NameTaken(path)) {
        return true;
    }
    if (!PlainFoldersTo(relative)) {
        return false;
    }
    if (!Owns(relative, entry)) {
        Problem(texts::NOTEBOOK_FILE_NOT_OURS_KEPT, path);
        return false;
    }
    RemoveWrittenFile(path);
    return true;
}

void Update::RemoveEmptyFolders(std::string relative)
{
    // Up from the folder of relative to the site folder, while each is empty and was made
    // by the notebook.
    for (size_t slash = relative.rfind('/'); slash != std::string::npos; slash = relative.rfind('/')) {
        relative.resize(slash);
        if (!madeFolders.contains(relative)) {
            return;
        }
        std::error_code ec;
        const fs::path folder = PathFromUtf8(SitePath(relative));
        if (fs::is_symlink(folder, ec) || !fs::is_empty(folder, ec) || ec || !fs::remove(folder, ec)) {
            return;
        }
        madeFolders.erase(relative);
        FileOperationDone();
    }
}

bool Update::OpenJournal()
{
    if (journal.IsOpen()) {
        return true;
    }
    if (!journalFailed && !journal.Open(SitePath(JOURNAL_FILE))) {
        journalFailed = true;
        JournalProblem();
    }
    return !journalFailed;
}

void Update::JournalProblem()
{
    Problem(WithReason(texts::NOTEBOOK_JOURNAL_FAILED, journal.Error()), SitePath(JOURNAL_FILE));
}

bool Update::PlaceFile(PendingFile& file, const std::string& relative, const std::string& hash)
{
    if (!OpenJournal() || !journal.File(relative, hash)) {
        if (journal.IsOpen()) {
            JournalProblem(); // a failed open was said already
        }
        return false;
    }
    if (!file.Commit(REPLACE_EXISTING)) {
        Problem(WithReason(texts::PAGE_WRITE_FAILED, file.Error()), SitePath(relative));
        return false;
    }
    return true;
}

bool Update::MayReplace(const std::string& path)
{
    const std::string relative = RelativeOf(path);
    if (PlainFoldersTo(relative) && Owns(relative, replacing)) {
        return true;
    }
    Problem(texts::NOTEBOOK_PAGE_NOT_OURS, path);
    return false;
}

bool Update::Placing(const std::vector<PlacedFile>& files)
{
    std::vector<std::pair<std::string, std::string>> records;
    for (const PlacedFile& file : files) {
        records.emplace_back(RelativeOf(file.path), file.hash);
    }
    if (!OpenJournal() || !journal.Files(records)) {
        if (journal.IsOpen()) {
            JournalProblem(); // a failed open was said already
        }
        return false;
    }
    for (auto& [relative, hash] : records) {
        placed[std::move(relative)] = std::move(hash);
    }
    return true;
}

bool Update::MakeFolder(const std::string& path, bool& made)
{
    const size_t before = madeFolders.size();
    if (!MakeFoldersTo(RelativeOf(path) + "/")) {
        return false;
    }
    made = madeFolders.size() > before;
    return true;
}

void Update::RemoveLeftTemporaries()
{
    // Only the temporaries of the atomic write, in the site's own folders (links are not
    // followed, and the ink folder, when it lies inside, is passed over).
    std::error_code ec;
    const fs::file_status inkStatus = fs::status(inkFolder, ec);
    std::vector<fs::path> left;
    fs::recursive_directory_iterator it(siteFolder, fs::directory_options::skip_permission_denied, ec);
    for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        if (StopAsked()) {
            return;
        }
        std::error_code statusError;
        const fs::file_status status = it->symlink_status(statusError);
        if (fs::is_directory(status) && fs::exists(inkStatus) && fs::equivalent(it->path(), inkFolder, statusError)) {
            it.disable_recursion_pending();
        } else if (fs::is_regular_file(status) && IsTemporaryName(PathToUtf8(it->path().filename()))) {
            left.push_back(it->path());
        }
    }
    for (const fs::path& path : left) {
        RemoveWrittenFile(PathToUtf8(path));
    }
}

void Update::TakeFirstVersion(ManifestEntry& entry)
{
    // A page of the first version is known by its old hash; it and the pictures beside it
    // are then recorded by the hash of this version, to be written anew like every page
    // after a change of version.
    std::string content;
    if (entry.pageHash.empty() || !ReadWholeFile(SitePath(FileOf(entry.ink)), content, MAX_SITE_FILE_BYTES) ||
        FirstVersionHash(content) != entry.pageHash) {
        return;
    }
    entry.pageHash = HashText(content);
    for (const PictureFormat format : {PICTURE_SVG, PICTURE_PNG, PICTURE_JPEG}) {
        if (!NameTaken(SitePath(PictureFileOf(entry.ink, 1, format)))) {
            continue;
        }
        entry.pictureFormat = format;
        for (int n = 1; n <= entry.pictures && !StopAsked(); ++n) {
            const std::optional<std::string> hash = HashFile(SitePath(PictureFileOf(entry.ink, n, format)));
            if (!hash) {
                break;
            }
            entry.pictureHashes.push_back(*hash);
        }
        break;
    }
}

void Update::ReadState()
{
    // A damaged state file is told line by line, up to a few lines, then in a sum.
    constexpr size_t SHOWN_LINES = 10;
    size_t passedOver = 0;
    const auto warnAbout = [this, &passedOver](const std::string& path) {
        passedOver = 0;
        return [this, path, &passedOver](size_t line, std::string_view why) {
            stateDamaged = true;
            if (++passedOver <= SHOWN_LINES) {
                messages.ShowFileMessage(FillIn(texts::MANIFEST_LINE_PASSED_OVER, {std::to_string(line), why}), path,
                                         MessageIcon::Warning);
            }
        };
    };
    const auto sumUp = [&](const std::string& path) {
        if (passedOver > SHOWN_LINES) {
            messages.ShowFileMessage(FillIn(texts::MANIFEST_LINES_PASSED_OVER, {std::to_string(passedOver)}), path,
                                     MessageIcon::Warning);
        }
    };
    const auto plainFile = [](const std::string& path) {
        std::error_code ec;
        return fs::is_regular_file(fs::symlink_status(PathFromUtf8(path), ec));
    };
    const std::string manifestPath = SitePath(MANIFEST_FILE);
    if (NameTaken(manifestPath)) {
        std::ifstream file;
        std::optional<Manifest> read;
        if (plainFile(manifestPath)) {
            std::error_code ec;
            if (const fs::file_time_type time = fs::last_write_time(PathFromUtf8(manifestPath), ec); !ec) {
                manifestTime = time;
            }
            file.open(PathFromUtf8(manifestPath), std::ios::binary);
            read = ReadManifest(file, warnAbout(manifestPath), [this] { return StopAsked(); });
            sumUp(manifestPath);
        }
        if (StopAsked()) {
            return;
        }
        if (!read) {
            stateDamaged = true;
            messages.ShowFileMessage(texts::MANIFEST_NOT_OURS, manifestPath, MessageIcon::Warning);
        } else {
            old = std::move(*read);
        }
    }
    const std::string journalPath = SitePath(JOURNAL_FILE);
    if (NameTaken(journalPath)) {
        std::ifstream file;
        if (plainFile(journalPath)) {
            file.open(PathFromUtf8(journalPath), std::ios::binary);
            recovered = ReadJournal(file, warnAbout(journalPath), [this] { return StopAsked(); });
            sumUp(journalPath);
        }
        if (StopAsked()) {
            return;
        }
        if (!recovered) {
            messages.ShowFileMessage(texts::MANIFEST_NOT_OURS, journalPath, MessageIcon::Warning);
            recovered.emplace(); // the journal is still removed at the end
        }
        RemoveLeftTemporaries();
    }
    madeFolders.insert(old.folders.begin(), old.folders.end());
    if (recovered) {
        madeFolders.insert(recovered->folders.begin(), recovered->folders.end());
    }
    if (old.firstVersion) {
        for (ManifestEntry& entry : old.entries) {
            if (StopAsked()) {
                break;
            }
            TakeFirstVersion(entry);
        }
    }
}

bool Update::Disturbed(const ManifestEntry& entry) const
{
    if (!recovered || recovered->files.empty()) {
        return false;
    }
    const auto differs = [&](const std::string& relative, std::string_view hash) {
        if (!recovered->files.contains(relative)) {
            return false;
        }
        return HashFile(SitePath(relative)).value_or(std::string()) != hash;
    };
    if (differs(FileOf(entry.ink), entry.pageHash)) {
        return true;
    }
    for (size_t i = 0; i < entry.pictureHashes.size(); ++i) {
        if (differs(PictureFileOf(entry.ink, static_cast<int>(i + 1), entry.pictureFormat), entry.pictureHashes[i])) {
            return true;
        }
    }
    return false;
}

void Update::RemoveLeftFiles()
{
    // The files an interrupted update placed that no entry has now: its own, as the journal
    // proves, and gone from a clean build's site.
    std::set<std::string> live;
    for (const ManifestEntry& entry : next.entries) {
        if (!entry.pageHash.empty()) {
            live.insert(FileOf(entry.ink) + "\t" + entry.pageHash);
        }
        for (size_t i = 0; i < entry.pictureHashes.size(); ++i) {
            live.insert(PictureFileOf(entry.ink, static_cast<int>(i + 1), entry.pictureFormat) + "\t" +
                        std::string(entry.pictureHashes[i]));
        }
    }
    for (const auto& [relative, hashes] : recovered->files) {
        if (StopAsked()) {
            return;
        }
        const std::optional<std::string> hash = HashFile(SitePath(relative));
        if (hash && hashes.contains(*hash) && !live.contains(relative + "\t" + *hash) && PlainFoldersTo(relative)) {
            RemoveWrittenFile(SitePath(relative));
            RemoveEmptyFolders(relative);
        }
    }
    // And the folders it made that stayed empty, the deepest first.
    for (auto folder = recovered->folders.rbegin(); folder != recovered->folders.rend(); ++folder) {
        RemoveEmptyFolders(*folder + "/");
    }
}

bool Update::RemovePageOf(const ManifestEntry& entry)
{
    const std::string page = FileOf(entry.ink);
    if ((entry.state == ENTRY_CONVERTED || !entry.pageHash.empty()) && NameTaken(SitePath(page))) {
        if (!PlainFoldersTo(page)) {
            return false;
        }
        if (!Owns(page, &entry)) {
            Problem(entry.pageHash.empty() ? texts::NOTEBOOK_PAGE_NOT_OURS : texts::NOTEBOOK_EDITED_PAGE_KEPT,
                    SitePath(page));
            return false; // its pictures stay with it
        }
        RemoveWrittenFile(SitePath(page));
    }
    // The pictures recorded for it, each only when it is as written.
    bool removed = true;
    for (size_t i = 0; i < entry.pictureHashes.size() && !StopAsked(); ++i) {
        removed =
            RemoveOwnFile(PictureFileOf(entry.ink, static_cast<int>(i + 1), entry.pictureFormat), &entry) && removed;
    }
    RemoveEmptyFolders(PictureFolderOf(entry.ink) + "/");
    RemoveEmptyFolders(page);
    if (entry.state == ENTRY_CONVERTED) {
        ++result.removed;
    }
    return removed;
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
    // A page already there is replaced only when it is the notebook's own; otherwise it
    // stays, and so does what the index showed of it.
    if (!PlainFoldersTo(pageFile)) {
        fail(ENTRY_FAILED);
        return;
    }
    if (NameTaken(page) && !Owns(pageFile, before)) {
        const bool edited = before != nullptr && !before->pageHash.empty();
        Problem(edited ? texts::NOTEBOOK_PAGE_EDITED : texts::NOTEBOOK_PAGE_NOT_OURS, page);
        if (before != nullptr) {
            entry = *before;
        } else {
            entry.state = ENTRY_FAILED;
        }
        kept.insert(entry.ink);
        Report(texts::STATE_CANCELLED, entry.ink, {});
        return;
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
    if (!MakeFoldersTo(pageFile) || !WritePage(*read.page, entry, neighbours)) {
        RemoveEmptyFolders(PictureFolderOf(entry.ink) + "/");
        RemoveEmptyFolders(pageFile);
        fail(ENTRY_FAILED);
        return;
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
    PageFrame frame;
    PageTextWriter text;
    SvgInk ink = SVG_BLACK_ON_WHITE;
    if (settings.form == FORM_MARKDOWN) {
        const NoteFacts facts{EntryTitle(entry), IsoTime(ToLocalTime(entry.mtime)), entry.ink};
        text = [&, facts](const std::string& imageBase, IByteSink& out, std::vector<PagePicture>& pictures) {
            return WriteMarkdownNote(page, facts, imageBase, settings.pictures, out, pictures);
        };
    } else {
        frame.title = EntryTitle(entry);
        frame.style = SiteStyle();
        frame.header = PageHeader(pageFile, frame.title, ToLocalTime(entry.mtime), neighbours);
        frame.inkInTextColour = true;
        ink = SVG_TEXT_COLOUR;
        text = [&](const std::string& imageBase, IByteSink& out, std::vector<PagePicture>& pictures) {
            return WritePageMarkup(page, imageBase, PageOptions{PAGE_MODERN, settings.pictures}, out, pictures, &frame);
        };
    }
    placed.clear();
    const PageWriteResult written = WritePageFiles(page, path, ImageStemOf(entry.ink), aboutPage, settings.pictures,
                                                   ink, REPLACE_EXISTING, text, this);
    if (written != PAGE_WRITTEN) {
        return false;
    }
    // The hashes of the page and its pictures as the writer made them, not read back.
    entry.pageHash = placed[pageFile];
    entry.headerHash = settings.form == FORM_SITE ? HeaderHash(frame.header) : std::string();
    entry.pictureFormat = settings.pictures;
    entry.pictureHashes.clear();
    for (int n = 1; n <= entry.pictures; ++n) {
        const auto found = placed.find(PictureFileOf(entry.ink, n, settings.pictures));
        if (found == placed.end()) {
            break;
        }
        entry.pictureHashes.push_back(found->second);
    }
    return true;
}

void Update::SetHeader(ManifestEntry& entry, const std::string& header)
{
    const std::string pageFile = PageFileOf(entry.ink);
    const std::string page = SitePath(pageFile);
    std::string content;
    if (!PlainFoldersTo(pageFile)) {
        return;
    }
    if (!ReadWholeFile(page, content, MAX_SITE_FILE_BYTES) || HashText(content) != entry.pageHash) {
        if (NameTaken(page)) {
            Problem(texts::NOTEBOOK_PAGE_EDITED, page);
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
    // The journal is there before the temporary is, so that a stop leaves nothing unknown.
    if (!OpenJournal()) {
        return;
    }
    PendingFile file;
    if (!file.Create(page) || !file.Sink().Write(content) || !file.Finish()) {
        Problem(WithReason(texts::PAGE_WRITE_FAILED, file.Error()), page);
        return;
    }
    const std::string hash = HashText(content);
    if (!PlaceFile(file, pageFile, hash)) {
        return;
    }
    entry.pageHash = hash;
    entry.headerHash = HeaderHash(header);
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

    old.kind = Kind(); // unless a manifest says otherwise
    ReadState();
    if (StopAsked()) {
        result.stopped = true;
        return result;
    }
    if (old.firstVersion) {
        // The first version did not say whose it was; its index tells.
        const bool notes = NameTaken(SitePath(MARKDOWN_INDEX_FILE)) && !NameTaken(SitePath(INDEX_FILE));
        old.kind = notes ? MANIFEST_NOTES : MANIFEST_SITE;
    }
    if (old.kind != Kind()) {
        // The other kind of folder (a site where notes should go): nothing is touched.
        Problem(texts::NOTEBOOK_OTHER_KIND, SitePath(MANIFEST_FILE));
        return result;
    }
    if (StopAsked()) {
        result.stopped = true;
        return result;
    }
    next.kind = Kind();
    next.settings = Settings();
    next.indexHash = old.indexHash;
    next.indexSize = old.indexSize;
    const bool again = old.settings != next.settings;
    // The old entries sorted by ink file (as written; a manifest edited by hand may be
    // otherwise), one for each, found by a binary search.
    bool headersSet = false;
    if (!std::is_sorted(old.entries.begin(), old.entries.end(), InkBefore)) {
        std::stable_sort(old.entries.begin(), old.entries.end(), InkBefore);
    }
    std::vector<bool> present(old.entries.size(), false); // the old entries whose ink files are still there
    const auto placeOf = [&](const ManifestEntry* entry) { return static_cast<size_t>(entry - old.entries.data()); };

    // What each file is now; the files to convert are known by their place in next.
    next.entries.reserve(files.size());
    size_t searchFrom = 0; // where the old entries not yet taken start
    size_t taken = 0;      // the old entries taken as they were
    std::vector<std::pair<size_t, const ManifestEntry*>> toConvert;
    std::vector<const ManifestEntry*> gone; // entries whose pages go
    for (const FolderFile& file : files) {
        if (!IsSafeRelativePath(file.relative)) {
            // A name no record can hold safely: told each time, never converted.
            if (file.error) {
                Problem(WithReason(texts::INK_OPEN_FAILED, file.error), InkPath(file.relative));
            } else if (NamedAsInkFile(file.relative) || IdentifyInkFile(InkPath(file.relative)).kind != KIND_NOT_INK) {
                Problem(texts::NOTEBOOK_NAME_REFUSED, InkPath(file.relative));
            } else {
                continue;
            }
            Report(texts::STATE_INVALID, file.relative, {});
            continue;
        }
        // The files come in the old entries' order: each is looked for after the last found,
        // among entries not yet taken.
        const auto found = std::lower_bound(
            old.entries.begin() + static_cast<std::ptrdiff_t>(searchFrom), old.entries.end(), file.relative,
            [](const ManifestEntry& entry, const std::string& ink) { return entry.ink < ink; });
        searchFrom = static_cast<size_t>(found - old.entries.begin());
        ManifestEntry* was = found != old.entries.end() && found->ink == file.relative ? &*found : nullptr;
        if (was != nullptr) {
            ++searchFrom;
        }
        // An entry that stays as it was moves to the new manifest whole.
        const auto keep = [&] {
            present[placeOf(was)] = true;
            next.entries.push_back(std::move(*was));
            ++taken;
        };
        if (was != nullptr && !again && was->size == file.size && was->mtime == file.mtime &&
            was->state != ENTRY_FAILED && !Disturbed(*was)) {
            keep();
            continue;
        }
        if (file.error) {
            // Told as the converter tells a file it cannot open, and listed as not converted.
            if (was != nullptr) {
                present[placeOf(was)] = true;
                if (was->state == ENTRY_CONVERTED || !was->pictureHashes.empty()) {
                    gone.push_back(was);
                }
            }
            ManifestEntry entry;
            entry.ink = file.relative;
            Problem(WithReason(texts::INK_OPEN_FAILED, file.error), InkPath(file.relative));
            Report(texts::STATE_INVALID, file.relative, {});
            next.entries.push_back(std::move(entry));
            continue;
        }
        if (hooks.settled && !hooks.settled(file)) {
            ++result.waiting;
            if (was != nullptr) {
                keep();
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
            if (was != nullptr && (was->state == ENTRY_CONVERTED || !was->pictureHashes.empty())) {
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
            settings.form == FORM_SITE && !Disturbed(*was)) {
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
            // Until then its files are those written before.
            entry.pageHash = was->pageHash;
            entry.pictureFormat = was->pictureFormat;
            entry.pictureHashes = was->pictureHashes;
        }
        toConvert.emplace_back(next.entries.size(), was);
        next.entries.push_back(std::move(entry));
    }
    for (size_t i = 0; i < old.entries.size(); ++i) {
        if (!present[i]) {
            gone.push_back(&old.entries[i]);
        }
    }
    // The journal is there before anything is changed, so that an update stopped at any
    // moment leaves it, and with it what the next update needs to finish the work.
    if (!gone.empty() || !toConvert.empty()) {
        OpenJournal();
    }
    for (size_t g = 0; g < gone.size(); ++g) {
        const ManifestEntry* entry = gone[g];
        if (StopAsked()) {
            // Those not removed stay recorded, so that a later update removes them.
            for (; g < gone.size(); ++g) {
                if (!present[placeOf(gone[g])]) {
                    next.entries.push_back(*gone[g]);
                }
            }
            break;
        }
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
        replacing = was;
        Convert(entry, was, order->Of(index));
        replacing = nullptr;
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
    for (size_t i = 0; settings.form == FORM_SITE && i < next.entries.size() && !StopAsked(); ++i) {
        ManifestEntry& entry = next.entries[i];
        if (entry.state != ENTRY_CONVERTED || kept.contains(entry.ink)) {
            continue;
        }
        const std::string header =
            PageHeader(PageFileOf(entry.ink), EntryTitle(entry), ToLocalTime(entry.mtime), order->Of(i));
        if (HeaderHash(header) != entry.headerHash) {
            SetHeader(entry, header);
            headersSet = true;
        }
    }
    if (recovered && !StopAsked()) {
        RemoveLeftFiles();
    }
    result.stopped = result.stopped || StopAsked();

    // The folders the notebook made (those an interrupted update meant to make, when they
    // are there).
    for (const std::string& folder : madeFolders) {
        std::error_code statusError;
        if (!recovered || fs::is_directory(fs::symlink_status(PathFromUtf8(SitePath(folder)), statusError))) {
            next.folders.push_back(folder);
        }
    }

    // The index is written again when anything changed, or when it is not the one written.
    const std::string indexPath = SitePath(IndexFile());
    // An index of the size written and no newer than the manifest written after it is taken
    // as written (as an ink file is known by its size and time); any other is hashed.
    const auto indexAsRecorded = [&] {
        std::error_code looked;
        const fs::path index = PathFromUtf8(indexPath);
        const uint64_t size = fs::file_size(index, looked);
        if (!looked && size == next.indexSize && manifestTime && fs::last_write_time(index, looked) <= *manifestTime &&
            !looked && fs::is_regular_file(fs::symlink_status(index, looked))) {
            return true;
        }
        return HashFile(indexPath) == next.indexHash;
    };
    const bool indexAsWritten = !next.indexHash.empty() && indexAsRecorded();
    // Nothing changed when every entry was taken as it was, no header was set and the
    // settings and folders are those read.
    const bool unchanged = taken == old.entries.size() && taken == next.entries.size() && !headersSet &&
                           next.settings == old.settings && next.kind == old.kind && next.folders == old.folders;
    if (unchanged && indexAsWritten && !recovered && !stateDamaged) {
        return result;
    }
    if (!(unchanged && indexAsWritten)) {
        OpenJournal();
        next.indexHash.clear();
        next.indexSize = 0;
        PendingFile index;
        std::string hash;
        uint64_t size = 0;
        bool written = index.Create(indexPath);
        if (written) {
            HashingSink out(index.Sink());
            written = settings.form == FORM_MARKDOWN
                          ? WriteMarkdownIndex(settings.title, IndexOrder(next.entries), NoteFileOf, out)
                          : WriteIndexPage(settings.title, IndexOrder(next.entries), settings.pictures, out);
            hash = out.Text();
            size = out.Size();
        }
        if (!written || !index.Finish() || !index.Commit(REPLACE_EXISTING)) {
            Problem(WithReason(texts::PAGE_WRITE_FAILED,
                               index.Error() ? index.Error() : std::make_error_code(std::errc::io_error)),
                    indexPath);
        } else {
            next.indexHash = hash;
            next.indexSize = size;
            result.wroteIndex = true;
        }
    }
    const std::string manifestPath = SitePath(MANIFEST_FILE);
    const std::error_code error =
        WriteFileAtomically(manifestPath, REPLACE_EXISTING, [&](IByteSink& out) { return WriteManifest(next, out); });
    SyncFileSystem(settings.siteFolder);
    if (error) {
        // The journal stays: the next update knows from it what this one placed.
        Problem(WithReason(texts::NOTEBOOK_MANIFEST_FAILED, error), manifestPath);
        return result;
    }
    // Everything placed is in the manifest now: the journal has done its work.
    if (journal.IsOpen() || recovered) {
        journal.Close();
        RemoveWrittenFile(SitePath(JOURNAL_FILE));
    }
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
