// Where a notebook's files lie in its site folder: the index, the manifest, and the page
// and pictures of each ink file, in the ink file's own relative folder and named after its
// whole file name (notes.mon.ink gives notes.mon.ink.html, with its pictures in
// notes.mon.ink.files/), so that no two ink files share a page.
#pragma once

#include "picture/HandwritingPicture.h"

#include <string>

namespace softkey {

inline constexpr const char* INDEX_FILE = "index.html";
inline constexpr const char* MANIFEST_FILE = ".notebook-manifest";
// What runs lock to update the folder one at a time (notebook/NotebookLock.h); in the
// notes' folder too.
inline constexpr const char* LOCK_FILE = ".notebook-lock";

// Paths relative to the site folder, names joined by '/', from the ink file's path
// relative to the ink folder.
std::string PageFileOf(const std::string& inkRelative);
// The same for a Markdown note: notes.mon.ink gives notes.mon.ink.md.
std::string NoteFileOf(const std::string& inkRelative);
// What the page's pictures are named after: the ink file's name.
std::string ImageStemOf(const std::string& inkRelative);
std::string PictureFileOf(const std::string& inkRelative, int number, PictureFormat format);
// The folder the pictures lie in.
std::string PictureFolderOf(const std::string& inkRelative);

// The link from the page at fromFile to the file at toFile (both relative to the site
// folder), percent-encoded for an href or src.
std::string LinkBetween(const std::string& fromFile, const std::string& toFile);

} // namespace softkey
