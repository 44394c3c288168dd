// One output folder's update (the site's, or the notes'), in the steps a notebook run
// drives: start (read the state, plan, remove what went), convert each planned file from a
// page read once for every output, finish (headers, index, manifest).
#pragma once

#include "notebook/Notebook.h"
#include "notebook/NotebookFolder.h"
#include "notebook/NotebookOutput.h"
#include "notebook/NotebookState.h"
#include "notebook/PageOrder.h"
#include "notebook/UpdatePlan.h"
#include "strokes/StrokePage.h"

#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace softkey {

class OutputUpdate final : private IUpdateProbe {
public:
    // folder is the output's folder (UTF-8); settings.siteFolder is the site's, whose
    // pages the output's are made beside.
    OutputUpdate(const NotebookSettings& settings, const INotebookOutput& output, const std::string& folder,
                 const CKeyLayout& layout, IMessages& messages, const NotebookHooks& hooks);

    // Lists the ink folder, reads the folder's state, plans, tells the files the plan
    // found wanting and removes the pages of ink files gone. False when the update ends
    // here (the result says why).
    bool Start();

    // The planned conversions, in the ink files' order.
    size_t Conversions() const { return plan.convert.size(); }
    const std::string& InkOf(size_t i) const { return plan.entries[plan.convert[i].entry].ink; }
    // The checks before conversion i reads its ink file: false when it ended without (the
    // name of the index, a page of the user's kept, a link on the way).
    bool Prepare(size_t i);
    // Conversion i from page, read from its ink file with hash of its bytes (null when it
    // could not be read: the reader told why).
    void Convert(size_t i, const CStrokePage* page, const std::string& hash);
    // Conversions i and later stay undone, as the manifest had them, for a later update.
    void StopAt(size_t i);

    // Sets the headers the pages' final order asks for, removes what an interrupted update
    // left, writes the index when anything changed and then the manifest.
    NotebookUpdate Finish();

    // Whether Finish lists the pages in the result.
    void ListPages(bool list) { listPages = list; }

    bool Stopped() const { return result.stopped || StopAsked(); }
    bool FolderMissing() const { return result.folderMissing; }

private:
    InkFileIdentity Identify(const std::string& relative, bool withHash) override;
    bool Disturbed(const ManifestEntry& entry) override { return folder.Disturbed(entry); }
    bool Settled(const FolderFile& file) override { return !hooks.settled || hooks.settled(file); }

    std::string InkPath(const std::string& relative) const;
    void Report(ChangeState what, const std::string& ink, const std::string& page);
    bool StopAsked() const { return hooks.stopRequested && hooks.stopRequested(); }
    std::string Settings(bool withTitle) const;
    void TellNotices();
    void RemoveGone();
    // Removes the page and pictures of entry; false when a file was kept.
    bool RemovePageOf(const ManifestEntry& entry);
    void Fail(ManifestEntry& entry, EntryState state);
    // Writes entry's page and pictures; sets its page's hash (and header's). False after
    // a message when it was not written.
    bool WritePage(const CStrokePage& page, ManifestEntry& entry, const PageNeighbours& neighbours);
    void SetHeader(ManifestEntry& entry, const std::string& header);
    void SetHeaders();
    bool IndexAsWritten() const;
    void WriteIndex();

    const NotebookSettings& settings;
    const INotebookOutput& output;
    const CKeyLayout& layout;
    IMessages& messages;
    const NotebookHooks& hooks;
    std::string folderPath; // UTF-8, as messages name it
    std::filesystem::path inkFolder;
    NotebookFolder folder;
    NotebookUpdate result;
    NotebookState state;
    Manifest next;
    UpdatePlan plan;
    bool again = false;             // the pages' settings changed: everything is converted
    std::set<std::string> kept;     // ink files whose edited pages this update left alone
    std::vector<bool> dropped;      // new entries a stop left unconverted
    std::optional<PageOrder> order; // of the pages, for their neighbours
    bool started = false;           // Start went through
    bool headersSet = false;
    bool listPages = false;
};

} // namespace softkey
