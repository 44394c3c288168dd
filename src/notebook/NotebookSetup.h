// What every program that keeps a notebook decides the same way before an update: whether
// two folders can hold one, the picture formats a notebook writes, and the settings of an
// update (its title by default, the hash of the key layout's file).
#pragma once

#include "notebook/Notebook.h"
#include "notebook/NotebookRun.h"
#include "picture/HandwritingPicture.h"

#include <filesystem>
#include <string>

namespace softkey {

// Why an ink folder and a site folder cannot make a notebook.
enum NotebookFolderProblem {
    NOTEBOOK_FOLDERS_FINE,
    NOTEBOOK_INK_NOT_A_FOLDER,  // missing, or something else than a folder
    NOTEBOOK_SITE_NOT_A_FOLDER, // there, and something else than a folder (a missing one is made)
    NOTEBOOK_SITE_IS_INK,       // the same folder as the ink folder
};

// Whether two folders are one: the system says so by the files' identities, or their full
// paths, with dots, links and separators resolved (as far as they exist), are the same.
// Both are asked, since some systems cannot tell folders' identities apart (Wine gives
// two names of one folder different ones).
bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b);

// The folders are UTF-8 paths, as the programs were given them.
NotebookFolderProblem CheckNotebookFolders(const std::string& inkFolder, const std::string& siteFolder);

// Why an export cannot be written where it is asked for, or would destroy what it must
// not: an input, or another notebook's records.
enum NotebookExportProblem {
    NOTEBOOK_EXPORTS_FINE,
    NOTEBOOK_NOTES_NOT_A_FOLDER, // the Markdown folder is there, and something else than a folder
    NOTEBOOK_NOTES_ARE_INPUT,    // the Markdown folder is the ink folder or the site folder
    NOTEBOOK_PDF_IS_INK,         // the PDF's name is that of an ink file (one that starts with the ink header)
    NOTEBOOK_PDF_IS_STATE,       // ... of a notebook's state file (its name or its first line says so)
    NOTEBOOK_NOTES_HOLD_A_SITE,  // the Markdown folder holds the records of a site
};

// Whether the exports of the notebook of inkFolder and siteFolder (UTF-8) may be written;
// asked before anything is written.
NotebookExportProblem CheckNotebookExports(const std::string& inkFolder, const std::string& siteFolder,
                                           const NotebookExports& exports);

// Whether a notebook writes pictures of format: SVG and PNG, lossless and small, where
// the site's dark mode can show them.
bool IsNotebookPictureFormat(PictureFormat format);
// The format of a notebook's pictures when preferred is asked for: preferred when a
// notebook writes it and this build can, else SVG.
PictureFormat NotebookPictureFormat(PictureFormat preferred);

// The title an index has when none is given: the ink folder's own name.
std::string DefaultNotebookTitle(const std::string& inkFolder);

// The settings of an update of the site in siteFolder from inkFolder: the title empty
// gives DefaultNotebookTitle, and layoutFile (the file the key layout was read from) gives
// the layout's hash, so that another layout converts every page again.
NotebookSettings MakeNotebookSettings(const std::string& inkFolder, const std::string& siteFolder,
                                      PictureFormat pictures, const std::string& title,
                                      const std::filesystem::path& layoutFile);

} // namespace softkey
