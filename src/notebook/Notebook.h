// A notebook: every ink file of a folder as a modern page in a site folder, with an index,
// kept up to date by updates that convert only what changed since the manifest was written.
#pragma once

#include "keyboard/KeyLayout.h"
#include "notebook/NotebookFiles.h"
#include "notebook/NotebookOutput.h"
#include "notebook/NotebookTexts.h"
#include "picture/HandwritingPicture.h"
#include "platform/EnumTable.h"
#include "platform/Messages.h"
#include "platform/Texts.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace softkey {

struct NotebookSettings {
    std::string inkFolder;  // UTF-8, as messages name it
    std::string siteFolder; // made, with its parents, when missing
    PictureFormat pictures = PICTURE_SVG;
    std::string title;      // the index's title
    std::string layoutHash; // the content hash of the key layout's file
};

// What an update did with one ink file, as the programs list it.
enum class ChangeState {
    Converted,
    Invalid,   // no ink file, or one that cannot be read
    Failed,    // its page could not be written
    Cancelled, // its page was kept, as it was edited or is not the notebook's
    Removed,   // its page went with its ink file
};

struct ChangeStateEntry {
    ChangeState state;
    const char* label; // as the lists and the command lines show it
};

inline constexpr std::array<ChangeStateEntry, 5> CHANGE_STATES{{
    {ChangeState::Converted, texts::STATE_CONVERTED},
    {ChangeState::Invalid, texts::STATE_INVALID},
    {ChangeState::Failed, texts::STATE_FAILED},
    {ChangeState::Cancelled, texts::STATE_CANCELLED},
    {ChangeState::Removed, texts::STATE_REMOVED},
}};
static_assert(ListsInOrder(CHANGE_STATES, &ChangeStateEntry::state));

constexpr const char* ChangeStateLabel(ChangeState state)
{
    return CHANGE_STATES[static_cast<size_t>(state)].label;
}

// What an update did with one ink file: the ink file and the page, relative to their
// folders (the page empty when there is none), and the page's folder.
struct NotebookChange {
    ChangeState state;
    std::string ink;
    std::string page;
    std::string folder; // UTF-8: the folder page lies in (the site's, or the notes')
};

struct NotebookHooks {
    std::function<void(const NotebookChange&)> changed;
    // Told before each new or changed ink file is converted (and stopRequested asked):
    // how many of them this update converted so far, and how many it has to convert.
    std::function<void(size_t done, size_t total)> converting;
    // Asked between files: true ends the update early, with the manifest and the index
    // saying what was done.
    std::function<bool()> stopRequested;
    // Whether a new or changed file may be converted now (not while it is still being
    // written); a file that may not waits for a later update. Null: every file may.
    std::function<bool(const FolderFile&)> settled;
};

// A page as the index lists it, for what is made of the whole notebook (its PDF).
struct NotebookPage {
    std::string ink; // relative to the ink folder
    std::string title;
    FileTime mtime;
};

struct NotebookUpdate {
    // False when this update met a file it could not convert, kept a page that was edited
    // by hand, or could not write a file; each after a message.
    bool ok = true;
    bool folderMissing = false; // the ink folder could not be read: nothing was done
    bool wroteIndex = false;
    size_t converted = 0;
    size_t removed = 0;
    size_t waiting = 0; // changed files left for a later update
    bool stopped = false;
    // Whether the update got as far as its index, and then, when they were asked for, the
    // pages the index lists, in its order (newest first).
    bool listed = false;
    std::vector<NotebookPage> pages;

    // Whether the folder changed: a page converted or removed, or the index written.
    bool Changed() const { return wroteIndex || converted > 0 || removed > 0; }
};

// Brings the site up to date with the ink folder. Each page starts from layout as it is
// (one page's corner taps do not move the keys of another, so that a page depends on its
// own ink file only). New and changed ink files are converted; the pages and pictures of
// ink files that are gone are removed; a page whose neighbours changed gets a new header;
// the index and the manifest are rewritten when anything changed, and everything is
// converted again when the layout or the pictures' format changed (a new title rewrites
// the index only). A page whose bytes differ from those the manifest recorded, or that the
// notebook did not write, is never replaced nor removed. Every file goes through the
// checked, atomic write. The result lists the index's pages.
NotebookUpdate UpdateNotebook(const NotebookSettings& settings, const CKeyLayout& layout, IMessages& messages,
                              const NotebookHooks& hooks = {});

// An output of the notebook, its folder (UTF-8), and whether its update lists its pages
// (for what is made of the whole notebook, its PDF).
struct UpdateTarget {
    const INotebookOutput& output;
    std::string folder;
    bool listPages = false;
};

// Brings several outputs up to date in one pass over the ink folder: each new or changed
// ink file is read once for every output that converts it. Each output's messages and
// changes come together, the first output's first, as though they were updated one after
// another; when the first cannot read the ink folder or is stopped before it begins, the
// others do not begin. The results are in the outputs' order.
std::vector<NotebookUpdate> UpdateOutputs(const NotebookSettings& settings, const std::vector<UpdateTarget>& outputs,
                                          const CKeyLayout& layout, IMessages& messages, const NotebookHooks& hooks);

// The same for the notebook's Markdown notes in notesFolder (UTF-8): a note for each page,
// index.md, and their own manifest. A note has no header: one whose ink file has a new
// time is written again.
NotebookUpdate UpdateNotes(const NotebookSettings& settings, const std::string& notesFolder, const CKeyLayout& layout,
                           IMessages& messages, const NotebookHooks& hooks = {});

} // namespace softkey
