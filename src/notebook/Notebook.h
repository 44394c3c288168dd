// A notebook: every ink file of a folder as a modern page in a site folder, with an index,
// kept up to date by updates that convert only what changed since the manifest was written.
#pragma once

#include "keyboard/KeyLayout.h"
#include "notebook/NotebookFiles.h"
#include "picture/HandwritingPicture.h"
#include "platform/Messages.h"

#include <cstddef>
#include <functional>
#include <string>

namespace softkey {

// What a notebook keeps in its folder.
enum NotebookForm {
    FORM_SITE,     // modern pages with a header each, index.html
    FORM_MARKDOWN, // Markdown notes, index.md
};

struct NotebookSettings {
    std::string inkFolder;  // UTF-8, as messages name it
    std::string siteFolder; // made, with its parents, when missing
    PictureFormat pictures = PICTURE_SVG;
    std::string title;      // the index's title
    std::string layoutHash; // the content hash of the key layout's file
    NotebookForm form = FORM_SITE;
};

// What an update did with one ink file: a row state's text (texts::STATE_CONVERTED,
// STATE_INVALID, STATE_FAILED, STATE_CANCELLED for a page kept because it was edited,
// STATE_REMOVED for a page taken away with its ink file), the ink file and the page,
// relative to their folders (the page empty when there is none), and the page's folder.
struct NotebookChange {
    const char* state;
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
};

// Brings the site up to date with the ink folder. Each page starts from layout as it is
// (one page's corner taps do not move the keys of another, so that a page depends on its
// own ink file only). New and changed ink files are converted; the pages and pictures of
// ink files that are gone are removed; a page whose neighbours changed gets a new header;
// the index and the manifest are rewritten when anything changed, and everything is
// converted again when the layout or an option changed. A page whose bytes differ from
// those the manifest recorded, or that the notebook did not write, is never replaced nor
// removed. Every file goes through the checked, atomic write.
NotebookUpdate UpdateNotebook(const NotebookSettings& settings, const CKeyLayout& layout, IMessages& messages,
                              const NotebookHooks& hooks = {});

} // namespace softkey
