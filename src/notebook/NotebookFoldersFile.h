// The folders of the last notebook the window made, remembered in the user's settings
// folder as a small text file of "name=value" lines ("ink-folder=/home/me/ink",
// "site-folder=/home/me/notes", and for its exports "markdown-folder=..." and
// "pdf-file=..."), so that the next one proposes them again.
#pragma once

#include "platform/Messages.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace softkey {

inline constexpr const char* NOTEBOOK_FOLDERS_FILE_NAME = "notebook-folders.conf";

// UTF-8 paths; empty when none is remembered.
struct NotebookFolders {
    std::string ink;
    std::string site;
    std::string markdown; // where the notes were exported last
    std::string pdf;      // the PDF written last
    bool operator==(const NotebookFolders&) const = default;
};

// The folders a file's text names; lines it does not know are passed over.
NotebookFolders ParseNotebookFolders(std::string_view text);
// A folder whose name holds a line break is left out: the file could not give it back.
std::string NotebookFoldersText(const NotebookFolders& folders);

// The folders of the file, none when it is missing or unreadable. A file that is there
// but refused (no regular file, more than MAX_SETTINGS_FILE_BYTES) is also told through
// messages, with a warning; a missing file is the usual case and says nothing.
NotebookFolders ReadNotebookFolders(const std::filesystem::path& file, IMessages& messages);
// Writes the file (its folder made when missing) through a temporary name, so that it
// is always whole. False when it cannot be written.
bool WriteNotebookFolders(const std::filesystem::path& file, const NotebookFolders& folders);

} // namespace softkey
