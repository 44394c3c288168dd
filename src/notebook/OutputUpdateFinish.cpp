// The end of a notebook output's update: the pages' headers as their final order has
// them, what an interrupted update left, the index and the manifest.
#include "notebook/OutputUpdate.h"

#include "notebook/IndexPage.h"
#include "notebook/NotebookTexts.h"
#include "notebook/SitePaths.h"
#include "platform/ContentHash.h"
#include "platform/Files.h"
#include "platform/Texts.h"

#include <cstdint>

namespace softkey {

namespace {

namespace fs = std::filesystem;

// The index and the pages are small: far larger is no file of ours.
constexpr size_t MAX_SITE_FILE_BYTES = 256 * 1024 * 1024;

} // namespace

void OutputUpdate::SetHeader(ManifestEntry& entry, const std::string& header)
{
    const std::string pageFile = output.FileOf(entry.ink);
    const std::string page = folder.PathOf(pageFile);
    std::string content;
    if (!folder.PlainFoldersTo(pageFile)) {
        return;
    }
    if (!ReadWholeFile(page, content, MAX_SITE_FILE_BYTES) || HashText(content) != entry.pageHash) {
        if (NameTaken(page)) {
            folder.Problem(texts::NOTEBOOK_PAGE_EDITED, page);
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
        folder.Problem(texts::NOTEBOOK_PAGE_EDITED, page);
        return;
    }
    content.replace(start, end + std::string_view(PAGE_HEADER_END).size() - start, header);
    // The journal is there before the temporary is, so that a stop leaves nothing unknown.
    if (!folder.OpenJournal()) {
        return;
    }
    PendingFile file;
    if (!file.Create(page) || !file.Sink().Write(content) || !file.Finish()) {
        folder.Problem(WithReason(texts::PAGE_WRITE_FAILED, file.Error()), page);
        return;
    }
    const std::string hash = HashText(content);
    if (!folder.PlaceFile(file, pageFile, hash)) {
        return;
    }
    entry.pageHash = hash;
    entry.headerHash = HeaderHash(header);
}

void OutputUpdate::SetHeaders()
{
    // Every page's header as the final order has it.
    order.emplace(plan.entries);
    for (size_t i = 0; i < plan.entries.size() && !StopAsked(); ++i) {
        ManifestEntry& entry = plan.entries[i];
        if (entry.state != ENTRY_CONVERTED || kept.contains(entry.ink)) {
            continue;
        }
        const std::string header =
            PageHeader(output.FileOf(entry.ink), EntryTitle(entry), ToLocalTime(entry.mtime), order->Of(i));
        if (HeaderHash(header) != entry.headerHash) {
            SetHeader(entry, header);
            headersSet = true;
        }
    }
}

bool OutputUpdate::IndexAsWritten() const
{
    if (next.indexHash.empty()) {
        return false;
    }
    // An index of the size written and no newer than the manifest written after it is
    // taken as written (as an ink file is known by its size and time); any other is hashed.
    const std::string indexPath = folder.PathOf(output.IndexFile());
    std::error_code looked;
    const fs::path index = PathFromUtf8(indexPath);
    const uint64_t size = fs::file_size(index, looked);
    if (!looked && size == next.indexSize && state.manifestTime &&
        fs::last_write_time(index, looked) <= *state.manifestTime && !looked &&
        fs::is_regular_file(fs::symlink_status(index, looked))) {
        return true;
    }
    return HashFile(indexPath) == next.indexHash;
}

void OutputUpdate::WriteIndex()
{
    const std::string indexPath = folder.PathOf(output.IndexFile());
    folder.OpenJournal();
    next.indexHash.clear();
    next.indexSize = 0;
    PendingFile index;
    std::string hash;
    uint64_t size = 0;
    bool written = index.Create(indexPath);
    if (written) {
        HashingSink out(index.Sink());
        written = output.WriteIndex(settings.title, IndexOrder(next.entries), settings.pictures, out);
        hash = out.Text();
        size = out.Size();
    }
    if (!written || !index.Finish() || !index.Commit(REPLACE_EXISTING)) {
        folder.Problem(WithReason(texts::PAGE_WRITE_FAILED,
                                  index.Error() ? index.Error() : std::make_error_code(std::errc::io_error)),
                       indexPath);
        return;
    }
    next.indexHash = hash;
    next.indexSize = size;
    result.wroteIndex = true;
}

NotebookUpdate OutputUpdate::Finish()
{
    if (!started) {
        result.ok = result.ok && folder.Ok();
        return result;
    }
    for (size_t i = plan.entries.size(); i-- > 0;) {
        if (i < dropped.size() && dropped[i]) {
            plan.entries.erase(plan.entries.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (output.HasHeaders()) {
        SetHeaders();
    }
    if (folder.Recovered() && !StopAsked()) {
        folder.RemoveLeftFiles(plan.entries);
    }
    result.stopped = result.stopped || StopAsked();
    next.entries = std::move(plan.entries);
    next.folders = folder.MadeFolders();
    for (const ManifestEntry* entry : listPages ? IndexOrder(next.entries) : std::vector<const ManifestEntry*>()) {
        if (entry->state == ENTRY_CONVERTED) {
            result.pages.push_back({entry->ink, EntryTitle(*entry), entry->mtime});
        }
    }
    result.listed = true;

    // The index is written again when anything changed, or when it is not the one written.
    const Manifest& old = state.manifest;
    const bool indexAsWritten = IndexAsWritten();
    // Nothing changed when every entry was taken as it was, no header was set and the
    // settings and folders are those read.
    const bool unchanged = plan.taken == old.entries.size() && plan.taken == next.entries.size() && !headersSet &&
                           next.settings == old.settings && next.kind == old.kind && next.folders == old.folders;
    if (unchanged && indexAsWritten && !folder.Recovered() && !state.damaged) {
        result.ok = result.ok && folder.Ok();
        return result;
    }
    if (!(unchanged && indexAsWritten)) {
        WriteIndex();
    }
    const std::string manifestPath = folder.PathOf(MANIFEST_FILE);
    const std::error_code error =
        WriteFileAtomically(manifestPath, REPLACE_EXISTING, [&](IByteSink& out) { return WriteManifest(next, out); });
    SyncFileSystem(folderPath);
    if (error) {
        // The journal stays: the next update knows from it what this one placed.
        folder.Problem(WithReason(texts::NOTEBOOK_MANIFEST_FAILED, error), manifestPath);
    } else {
        // Everything placed is in the manifest now: the journal has done its work.
        folder.CloseJournal();
    }
    result.ok = result.ok && folder.Ok();
    return result;
}

} // namespace softkey
