// Reading a notebook folder's manifest and journal.
#include "notebook/NotebookState.h"

#include "notebook/NotebookJournal.h"
#include "notebook/NotebookTexts.h"
#include "notebook/SitePaths.h"
#include "platform/ContentHash.h"
#include "platform/Files.h"
#include "platform/Texts.h"

#include <fstream>

namespace softkey {

namespace {

namespace fs = std::filesystem;

// The manifest, the index and the pages are small: far larger is no file of ours.
constexpr size_t MAX_SITE_FILE_BYTES = 256 * 1024 * 1024;

bool PlainFile(const std::string& path)
{
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(PathFromUtf8(path), ec));
}

// A page of the first version is known by its old hash; it and the pictures beside it are
// then recorded by the hash of this version, to be written anew like every page after a
// change of version.
void TakeFirstVersion(ManifestEntry& entry, const NotebookFolder& folder, const INotebookOutput& output,
                      const std::function<bool()>& stop)
{
    std::string content;
    if (entry.pageHash.empty() ||
        !ReadWholeFile(folder.PathOf(output.FileOf(entry.ink)), content, MAX_SITE_FILE_BYTES) ||
        FirstVersionHash(content) != entry.pageHash) {
        return;
    }
    entry.pageHash = HashText(content);
    for (const PictureFormat format : {PICTURE_SVG, PICTURE_PNG, PICTURE_JPEG}) {
        if (!NameTaken(folder.PathOf(PictureFileOf(entry.ink, 1, format)))) {
            continue;
        }
        entry.pictureFormat = format;
        for (int n = 1; n <= entry.pictures && !(stop && stop()); ++n) {
            const std::optional<std::string> hash = HashFile(folder.PathOf(PictureFileOf(entry.ink, n, format)));
            if (!hash) {
                break;
            }
            entry.pictureHashes.push_back(*hash);
        }
        break;
    }
}

} // namespace

NotebookState ReadNotebookState(NotebookFolder& folder, const INotebookOutput& output, const fs::path& inkFolder,
                                IMessages& messages, const std::function<bool()>& stop)
{
    NotebookState state;
    state.manifest.kind = output.Kind(); // unless a manifest says otherwise
    const auto stopped = [&stop] { return stop && stop(); };
    // A damaged state file is told line by line, up to a few lines, then in a sum.
    constexpr size_t SHOWN_LINES = 10;
    size_t passedOver = 0;
    const auto warnAbout = [&](const std::string& path) {
        passedOver = 0;
        return [&, path](size_t line, std::string_view why) {
            state.damaged = true;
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
    const std::string manifestPath = folder.PathOf(MANIFEST_FILE);
    if (NameTaken(manifestPath)) {
        std::ifstream file;
        std::optional<Manifest> read;
        if (PlainFile(manifestPath)) {
            std::error_code ec;
            if (const fs::file_time_type time = fs::last_write_time(PathFromUtf8(manifestPath), ec); !ec) {
                state.manifestTime = time;
            }
            file.open(PathFromUtf8(manifestPath), std::ios::binary);
            read = ReadManifest(file, warnAbout(manifestPath), stopped);
            sumUp(manifestPath);
        }
        if (stopped()) {
            return state;
        }
        if (!read) {
            state.damaged = true;
            messages.ShowFileMessage(texts::MANIFEST_NOT_OURS, manifestPath, MessageIcon::Warning);
        } else {
            state.manifest = std::move(*read);
        }
    }
    std::optional<JournalRecords> journal;
    const std::string journalPath = folder.PathOf(JOURNAL_FILE);
    if (NameTaken(journalPath)) {
        std::ifstream file;
        if (PlainFile(journalPath)) {
            file.open(PathFromUtf8(journalPath), std::ios::binary);
            journal = ReadJournal(file, warnAbout(journalPath), stopped);
            sumUp(journalPath);
        }
        if (stopped()) {
            return state;
        }
        if (!journal) {
            messages.ShowFileMessage(texts::MANIFEST_NOT_OURS, journalPath, MessageIcon::Warning);
            journal.emplace(); // the journal is still removed at the end
        }
    }
    const bool interrupted = journal.has_value();
    folder.Recover(std::move(journal), state.manifest.folders);
    if (interrupted) {
        folder.RemoveLeftTemporaries(inkFolder);
    }
    if (state.manifest.firstVersion) {
        for (ManifestEntry& entry : state.manifest.entries) {
            if (stopped()) {
                break;
            }
            TakeFirstVersion(entry, folder, output, stop);
        }
    }
    return state;
}

} // namespace softkey
