// The window's ノートを作成…: a folder of ink files made into a notebook, as softkey-notebook
// makes it, with the folders asked for and remembered, a progress dialog that can stop it,
// and one message at the end for whatever went wrong.
#pragma once

#include "keyboard/KeyLayout.h"
#include "page/PageDocument.h"
#include "picture/HandwritingPicture.h"

#include <filesystem>

class QWidget;

namespace softkey {

class IPlatform;

// What the window makes of the notebook: its site, or the site and an export.
enum NotebookOutput {
    NOTEBOOK_SITE,
    NOTEBOOK_PDF,      // the whole notebook as one PDF (where this build writes PDF)
    NOTEBOOK_MARKDOWN, // Markdown notes
};

struct NotebookRequest {
    const CKeyLayout& layout;
    std::filesystem::path layoutFile;  // the file layout was read from, whose hash the site records
    PictureFormat pictures;            // the window's choice; JPEG gives the notebook's SVG
    std::filesystem::path foldersFile; // where the folders are remembered; empty: nowhere
    NotebookOutput output = NOTEBOOK_SITE;
    PageDocumentMaker document; // draws the PDF; none where the build has no drawing
};

// Asks for the ink folder and then the site folder (proposing those of the last notebook),
// and for an export where the PDF goes or the folder of the notes, remembers them, brings
// the site (and the export) up to date under a progress dialog over parent whose cancel
// stops it between files, and opens the index (the PDF, the notes' index). Everything the update reports, a
// folder that cannot be used, an index that cannot be opened, is told in one message at
// the end; nothing is said to be made that was not written. While another run updates the
// same folders, the dialog says so and waits, the window's events running; a cancelled
// folder question, and a stop while it waits, end it without a word.
void MakeNotebook(const NotebookRequest& request, IPlatform& platform, QWidget* parent);

} // namespace softkey
