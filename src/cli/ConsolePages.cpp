// Where softkey-convert puts its pages.
#include "cli/ConsolePages.h"

#include "platform/Files.h"

namespace softkey {

// overwrite becomes ExistingPages::Replace and no overwrite becomes Skip; FolderPages then decides
// what happens to a page already in the folder.
ConsolePages::ConsolePages(IPlatform& messages, std::filesystem::path outputDir, bool overwrite)
    : FolderPages(messages, std::move(outputDir), overwrite ? ExistingPages::Replace : ExistingPages::Skip)
{
}

void ConsolePages::TellUnresolvedFolder(const std::string& baseName, std::error_code why)
{
    // The page's name joins the folder as the command line gave it, normalized lexically, so a
    // folder given as out/. and the base name page1 are named out/page1.html.
    const std::string shown = PathToUtf8((folder / PathFromUtf8(baseName + ".html")).lexically_normal());
    platform.ShowFileMessage("cannot resolve the output folder: " + why.message(), shown, MessageIcon::Warning);
}

void ConsolePages::TellNameTaken(const std::string& path)
{
    // The path is passed through unchanged, and the text tells which option would have replaced
    // the page.
    platform.ShowFileMessage("already exists; pass --overwrite to replace it", path, MessageIcon::Warning);
}

} // namespace softkey
