// The notebook's own files in its output folder.
#include "notebook/NotebookFolder.h"

#include "notebook/NotebookTexts.h"
#include "notebook/SitePaths.h"
#include "platform/ContentHash.h"
#include "platform/FileMessages.h"
#include "platform/FileOperations.h"
#include "platform/Files.h"
#include "platform/Texts.h"

#include <algorithm>

namespace softkey {

namespace fs = std::filesystem;

// prefix is built from a path joined with "x" and made preferred, so it ends in the platform's own
// separator. For folder "/site" it becomes "/site/x".
NotebookFolder::NotebookFolder(const std::string& utf8Folder, const INotebookOutput& kind, IMessages& shown,
                               std::function<bool()> stop)
    : folder(PathFromUtf8(utf8Folder)), prefix(PathToUtf8((folder / "x").make_preferred())), output(kind),
      messages(shown), stopAsked(std::move(stop))
{
    // Dropping the "x" leaves "/site/", which RelativeOf strips.
    prefix.pop_back();
}

std::string NotebookFolder::PathOf(const std::string& relative) const
{
    // make_preferred turns the '/' of relative into the platform separator, so the result starts
    // with prefix.
    return PathToUtf8((folder / PathFromUtf8(relative)).make_preferred());
}

std::string NotebookFolder::RelativeOf(const std::string& path) const
{
    // A path outside the folder comes back whole. "/site/a/b.html" gives "a/b.html".
    std::string relative = path.compare(0, prefix.size(), prefix) == 0 ? path.substr(prefix.size()) : path;
#ifdef _WIN32
    std::replace(relative.begin(), relative.end(), '\\', '/');
#endif
    return relative;
}

void NotebookFolder::Problem(const std::string& text, const std::string& path)
{
    messages.ShowFileMessage(text, path, MessageIcon::Warning);
    // ok never turns true again, so one problem makes the whole update fail.
    ok = false;
}

void NotebookFolder::Recover(std::optional<JournalRecords> records, const std::vector<std::string>& folders)
{
    recovered = std::move(records);
    // The given folders and those the journal recorded are merged into one set.
    madeFolders.insert(folders.begin(), folders.end());
    if (recovered) {
        madeFolders.insert(recovered->folders.begin(), recovered->folders.end());
    }
}

std::vector<std::string> NotebookFolder::MadeFolders() const
{
    // Those an interrupted update meant to make count when they are there.
    std::vector<std::string> made;
    for (const std::string& relative : madeFolders) {
        std::error_code ec;
        // Without a recovered journal every recorded folder counts. After a recovery only those
        // that really are folders count, and symlink_status keeps a link from counting. The set
        // keeps the result sorted.
        if (!recovered || fs::is_directory(fs::symlink_status(PathFromUtf8(PathOf(relative)), ec))) {
            made.push_back(relative);
        }
    }
    return made;
}

bool NotebookFolder::Owns(const std::string& relative, const ManifestEntry* entry) const
{
    // A file that is missing or cannot be hashed is never owned.
    const std::optional<std::string> hash = HashFile(PathOf(relative));
    if (!hash) {
        return false;
    }
    if (entry != nullptr) {
        // The page matches only when both its hash and its name agree with the entry.
        if (*hash == entry->pageHash && relative == output.FileOf(entry->ink)) {
            return true;
        }
        for (size_t i = 0; i < entry->pictureHashes.size(); ++i) {
            // Pictures are numbered from 1, so index i names picture i + 1.
            if (*hash == entry->pictureHashes[i] &&
                relative == PictureFileOf(entry->ink, static_cast<int>(i + 1), entry->pictureFormat)) {
                return true;
            }
        }
    }
    if (recovered) {
        const auto found = recovered->files.find(relative);
        // The journal may hold several hashes for one path; any of them proves ownership.
        return found != recovered->files.end() && found->second.contains(*hash);
    }
    return false;
}

bool NotebookFolder::PlainFoldersTo(const std::string& relative)
{
    // Each prefix that ends at a slash is checked: "a/b/c.png" checks "a", then "a/b". A missing
    // folder ends the walk with true, since nothing deeper can exist.
    for (size_t slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', slash + 1)) {
        const std::string path = PathOf(relative.substr(0, slash));
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(PathFromUtf8(path), ec);
        if (!fs::exists(status)) {
            return true;
        }
        // symlink_status does not follow links, so a link to a folder counts as not plain.
        if (!fs::is_directory(status)) {
            Problem(texts::NOTEBOOK_FOLDER_NOT_PLAIN, path);
            return false;
        }
    }
    return true;
}

bool NotebookFolder::MakeFoldersTo(const std::string& relative)
{
    // Only the parts before a slash are made, so a caller wanting the last part made adds a
    // trailing '/'.
    for (size_t slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', slash + 1)) {
        const std::string made = relative.substr(0, slash);
        const std::string path = PathOf(made);
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(PathFromUtf8(path), ec);
        if (fs::is_directory(status)) {
            continue;
        }
        if (fs::exists(status)) {
            Problem(texts::NOTEBOOK_FOLDER_NOT_PLAIN, path);
            return false;
        }
        // The folder is told to the journal before it is made. An interrupted update can then
        // prove the folder its own.
        if (!OpenJournal() || !journal.Folder(made)) {
            if (journal.IsOpen()) {
                JournalProblem(); // a failed open was said already
            }
            return false;
        }
        // It is recorded as made as soon as the journal holds it, to match the journal.
        madeFolders.insert(made);
        // create_directory returns false when the folder exists. The is_directory check accepts
        // one that appeared meanwhile.
        if (!fs::create_directory(PathFromUtf8(path), ec) && !fs::is_directory(PathFromUtf8(path), ec)) {
            Problem(WithReason(texts::PICTURE_FOLDER_FAILED, ec), path);
            return false;
        }
        FileOperationDone();
    }
    return true;
}

bool NotebookFolder::RemoveOwnFile(const std::string& relative, const ManifestEntry* entry)
{
    const std::string path = PathOf(relative);
    // Nothing under the name means nothing to remove, which counts as success.
    if (!NameTaken(path)) {
        return true;
    }
    if (!PlainFoldersTo(relative)) {
        return false;
    }
    // A file that cannot be proved the notebook's own is kept, and the call reports false.
    if (!Owns(relative, entry)) {
        Problem(texts::NOTEBOOK_FILE_NOT_OURS_KEPT, path);
        return false;
    }
    RemoveWrittenFile(path);
    return true;
}

void NotebookFolder::RemoveEmptyFolders(std::string relative)
{
    // Up from the folder of relative to the output folder, while each is empty and was
    // made by the notebook.
    for (size_t slash = relative.rfind('/'); slash != std::string::npos; slash = relative.rfind('/')) {
        relative.resize(slash);
        if (!madeFolders.contains(relative)) {
            return;
        }
        std::error_code ec;
        const fs::path path = PathFromUtf8(PathOf(relative));
        // The walk stops at a link, at a folder that is not empty, or on any error.
        if (fs::is_symlink(path, ec) || !fs::is_empty(path, ec) || ec || !fs::remove(path, ec)) {
            return;
        }
        // Once removed, the folder no longer appears in MadeFolders.
        madeFolders.erase(relative);
        FileOperationDone();
    }
}

bool NotebookFolder::OpenJournal()
{
    if (journal.IsOpen()) {
        return true;
    }
    // journalFailed keeps a failed open from being tried and reported again; later calls just
    // return false.
    if (!journalFailed && !journal.Open(PathOf(JOURNAL_FILE))) {
        journalFailed = true;
        JournalProblem();
    }
    return !journalFailed;
}

void NotebookFolder::CloseJournal()
{
    // The journal file is also removed after a recovery, so one left by an interrupted update goes
    // even when this run never opened a journal.
    if (journal.IsOpen() || recovered) {
        journal.Close();
        RemoveWrittenFile(PathOf(JOURNAL_FILE));
    }
}

void NotebookFolder::JournalProblem()
{
    Problem(WithReason(texts::NOTEBOOK_JOURNAL_FAILED, journal.Error()), PathOf(JOURNAL_FILE));
}

bool NotebookFolder::PlaceFile(PendingFile& file, const std::string& relative, const std::string& hash)
{
    // The record comes before the commit. If the update stops right after the file is placed, the
    // journal still proves it the notebook's own.
    if (!OpenJournal() || !journal.File(relative, hash)) {
        if (journal.IsOpen()) {
            JournalProblem(); // a failed open was said already
        }
        return false;
    }
    if (!file.Commit(REPLACE_EXISTING)) {
        Problem(WithReason(texts::PAGE_WRITE_FAILED, file.Error()), PathOf(relative));
        return false;
    }
    return true;
}

bool NotebookFolder::MayReplace(const std::string& path)
{
    const std::string relative = RelativeOf(path);
    // A file may be replaced when the entry set by Replacing, or the journal, proves it the
    // notebook's own.
    if (PlainFoldersTo(relative) && Owns(relative, replacing)) {
        return true;
    }
    Problem(texts::NOTEBOOK_PAGE_NOT_OURS, path);
    return false;
}

bool NotebookFolder::Placing(const std::vector<PlacedFile>& files)
{
    std::vector<std::pair<std::string, std::string>> records;
    for (const PlacedFile& file : files) {
        records.emplace_back(RelativeOf(file.path), file.hash);
    }
    // All records are written in one call before any file is placed. placed changes only when that
    // call succeeds.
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

bool NotebookFolder::MakeFolder(const std::string& path, bool& made)
{
    const size_t before = madeFolders.size();
    // The trailing "/" makes MakeFoldersTo make the last folder too, so "pics" becomes "pics/".
    if (!MakeFoldersTo(RelativeOf(path) + "/")) {
        return false;
    }
    // made is true only when at least one new folder was added to madeFolders.
    made = madeFolders.size() > before;
    return true;
}

void NotebookFolder::RemoveLeftTemporaries(const fs::path& skip)
{
    // Only the temporaries of the atomic write, in the folder's own subfolders (links are
    // not followed, and the ink folder, when it lies inside, is passed over).
    std::error_code ec;
    // When skip does not exist, the equivalence check below is never made.
    const fs::file_status skipStatus = fs::status(skip, ec);
    std::vector<fs::path> left;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        if (StopAsked()) {
            return;
        }
        std::error_code statusError;
        const fs::file_status status = it->symlink_status(statusError);
        // disable_recursion_pending keeps the walk out of the ink folder.
        if (fs::is_directory(status) && fs::exists(skipStatus) && fs::equivalent(it->path(), skip, statusError)) {
            it.disable_recursion_pending();
        } else if (fs::is_regular_file(status) && IsTemporaryName(PathToUtf8(it->path().filename()))) {
            left.push_back(it->path());
        }
    }
    // Files are removed only after the walk, so the iterator is never disturbed by removals.
    for (const fs::path& path : left) {
        RemoveWrittenFile(PathToUtf8(path));
    }
}

bool NotebookFolder::Disturbed(const ManifestEntry& entry) const
{
    // Without recovered file records, no entry can be disturbed.
    if (!recovered || recovered->files.empty()) {
        return false;
    }
    const auto differs = [&](const std::string& relative, std::string_view hash) {
        // Only paths the journal recorded count. For those, a missing file hashes to an empty
        // string and so counts as changed.
        if (!recovered->files.contains(relative)) {
            return false;
        }
        return HashFile(PathOf(relative)).value_or(std::string()) != hash;
    };
    if (differs(output.FileOf(entry.ink), entry.pageHash)) {
        return true;
    }
    for (size_t i = 0; i < entry.pictureHashes.size(); ++i) {
        if (differs(PictureFileOf(entry.ink, static_cast<int>(i + 1), entry.pictureFormat), entry.pictureHashes[i])) {
            return true;
        }
    }
    return false;
}

void NotebookFolder::RemoveLeftFiles(const std::vector<ManifestEntry>& entries)
{
    // The files an interrupted update placed that no entry has now: its own, as the journal
    // proves, and gone from a clean build's folder.
    std::set<std::string> live;
    for (const ManifestEntry& entry : entries) {
        if (!entry.pageHash.empty()) {
            // Keys join path and hash with a tab, so a file counts as live only when both match an
            // entry.
            live.insert(output.FileOf(entry.ink) + "\t" + entry.pageHash);
        }
        for (size_t i = 0; i < entry.pictureHashes.size(); ++i) {
            live.insert(PictureFileOf(entry.ink, static_cast<int>(i + 1), entry.pictureFormat) + "\t" +
                        std::string(entry.pictureHashes[i]));
        }
    }
    // This dereferences recovered, so it may only be called after Recover was given records.
    for (const auto& [relative, hashes] : recovered->files) {
        if (StopAsked()) {
            return;
        }
        const std::optional<std::string> hash = HashFile(PathOf(relative));
        // A file is removed only when its current bytes match a hash the journal recorded and no
        // entry now claims that path with that hash.
        if (hash && hashes.contains(*hash) && !live.contains(relative + "\t" + *hash) && PlainFoldersTo(relative)) {
            RemoveWrittenFile(PathOf(relative));
            RemoveEmptyFolders(relative);
        }
    }
    // And the folders it made that stayed empty, the deepest first.
    for (auto made = recovered->folders.rbegin(); made != recovered->folders.rend(); ++made) {
        // The added "/" makes RemoveEmptyFolders' first cut strip only the slash, so it starts at
        // the folder itself.
        RemoveEmptyFolders(*made + "/");
    }
}

} // namespace softkey
