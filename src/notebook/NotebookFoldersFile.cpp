// Reading and writing the folders of the last notebook the window made.
#include "notebook/NotebookFoldersFile.h"

#include "platform/Files.h"
#include "platform/SettingsFile.h"
#include "platform/Texts.h"

#include <system_error>

namespace softkey {

namespace {

// Names must match exactly, with the case and spelling written here.
constexpr std::string_view INK_NAME = "ink-folder";
constexpr std::string_view SITE_NAME = "site-folder";
constexpr std::string_view MARKDOWN_NAME = "markdown-folder";
constexpr std::string_view PDF_NAME = "pdf-file";

std::string Line(std::string_view name, const std::string& folder)
{
    // A value holding a line break is written as empty, so it reads back as nothing instead of
    // splitting into a stray line.
    const bool breaks = folder.find_first_of("\r\n") != std::string::npos;
    return std::string(name) + "=" + (breaks ? std::string() : folder) + "\n";
}

} // namespace

NotebookFolders ParseNotebookFolders(std::string_view text)
{
    NotebookFolders folders;
    for (const std::string_view line : SplitLines(text)) {
        // Only the first '=' splits the line, so a value may itself contain '='. Lines without one
        // are skipped.
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        const std::string_view name = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        // When a name appears twice, the later line wins.
        if (name == INK_NAME) {
            folders.ink = value;
        } else if (name == SITE_NAME) {
            folders.site = value;
        } else if (name == MARKDOWN_NAME) {
            folders.markdown = value;
        } else if (name == PDF_NAME) {
            folders.pdf = value;
        }
    }
    return folders;
}

std::string NotebookFoldersText(const NotebookFolders& folders)
{
    // The ink and site lines are always written, even when empty.
    std::string text = Line(INK_NAME, folders.ink) + Line(SITE_NAME, folders.site);
    // An export's line only once there is one, so that a file without exports reads as before.
    if (!folders.markdown.empty()) {
        text += Line(MARKDOWN_NAME, folders.markdown);
    }
    if (!folders.pdf.empty()) {
        text += Line(PDF_NAME, folders.pdf);
    }
    return text;
}

NotebookFolders ReadNotebookFolders(const std::filesystem::path& file, IMessages& messages)
{
    const std::optional<std::string> text = ReadSettingsFile(file, texts::NOTEBOOK_FOLDERS_NOT_READ, messages);
    // A missing or unreadable file gives all folders empty.
    return text ? ParseNotebookFolders(*text) : NotebookFolders{};
}

bool WriteNotebookFolders(const std::filesystem::path& file, const NotebookFolders& folders)
{
    // Whether the file was written is all the caller learns; no message is shown here.
    return WriteSettingsFile(file, NotebookFoldersText(folders));
}

} // namespace softkey
