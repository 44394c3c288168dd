// Where softkey-convert puts its pages: into the output folder, in the command line's
// words.
#pragma once

#include "convert/OutputFolder.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace softkey {

// folder/<baseName>.html, replacing a file there only when overwriting was asked for;
// nobody is asked anything.
class ConsolePages : public FolderPages {
public:
    ConsolePages(IPlatform& platform, std::filesystem::path folder, bool overwrite);

protected:
    // Names the page as the command line named its folder.
    void TellUnresolvedFolder(const std::string& baseName, std::error_code why) override;
    void TellNameTaken(const std::string& path) override;
};

} // namespace softkey
