// A notebook's output folder (its site, or its notes) as an update touches it: a file is
// replaced or removed only when the notebook can prove it its own (by the hash recorded
// for it, in the manifest or in the journal of an interrupted update), no folder on the
// way may be a link, every file and folder is told to the journal before it is placed or
// made, and only folders the notebook made are removed, once empty.
#pragma once

#include "notebook/Manifest.h"
#include "notebook/NotebookJournal.h"
#include "notebook/NotebookOutput.h"
#include "page/HtmlPageWriter.h"
#include "platform/AtomicFile.h"
#include "platform/Messages.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

namespace softkey {

class NotebookFolder final : public IPageFileKeeper {
public:
    // folder is UTF-8; problems are shown through messages, each one counted by Ok().
    NotebookFolder(const std::string& folder, const INotebookOutput& output, IMessages& messages,
                   std::function<bool()> stopAsked);

    // The path of relative in the folder, as messages name it, and back.
    std::string PathOf(const std::string& relative) const;
    std::string RelativeOf(const std::string& path) const;

    // False once a problem was shown.
    bool Ok() const { return ok; }
    void Problem(const std::string& text, const std::string& path);

    // What an interrupted update left: its journal's records and the folders the notebook
    // made (the manifest's and the journal's).
    void Recover(std::optional<JournalRecords> records, const std::vector<std::string>& folders);
    const std::optional<JournalRecords>& Recovered() const { return recovered; }
    // The folders the notebook made that are there, sorted, for the manifest.
    std::vector<std::string> MadeFolders() const;

    // Whether the file at relative is the notebook's own: a regular file whose bytes have
    // the hash recorded for it, in entry (when given) or in the journal.
    bool Owns(const std::string& relative, const ManifestEntry* entry) const;
    // Whether every folder on the way to relative is a plain folder (or missing); a
    // message names the first that is not.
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
    // Ends the journal once the manifest records everything it did.
    void CloseJournal();
    // Puts a complete file in place at relative (replacing the notebook's own), told to the
    // journal first; false after a message.
    bool PlaceFile(PendingFile& file, const std::string& relative, const std::string& hash);

    // Removes the temporaries of the atomic write an interrupted update left, in the
    // folder's own subfolders (links are not followed, skip is passed over).
    void RemoveLeftTemporaries(const std::filesystem::path& skip);
    // Whether an interrupted update changed a file of entry, so that its files are not
    // those the manifest recorded.
    bool Disturbed(const ManifestEntry& entry) const;
    // Removes the files the journal proves the notebook placed that no entry has now.
    void RemoveLeftFiles(const std::vector<ManifestEntry>& entries);

    // While an entry's page is written: its record before, whose files may be replaced;
    // the hashes of the files placed for it, by relative path.
    void Replacing(const ManifestEntry* entry)
    {
        replacing = entry;
        placed.clear();
    }
    const std::map<std::string, std::string>& Placed() const { return placed; }

    // What the page writer asks.
    bool MayReplace(const std::string& path) override;
    bool Placing(const std::vector<PlacedFile>& files) override;
    bool MakeFolder(const std::string& path, bool& made) override;

private:
    void JournalProblem();
    bool StopAsked() const { return stopAsked && stopAsked(); }

    std::filesystem::path folder;
    std::string prefix; // the folder's path and a separator, as PathOf starts
    const INotebookOutput& output;
    IMessages& messages;
    std::function<bool()> stopAsked;
    bool ok = true;
    JournalWriter journal;
    bool journalFailed = false;
    std::optional<JournalRecords> recovered;
    std::set<std::string> madeFolders; // relative
    const ManifestEntry* replacing = nullptr;
    std::map<std::string, std::string> placed;
};

} // namespace softkey
