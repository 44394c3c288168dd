// The platform of the command-line converter: messages on stderr, page paths chosen
// from the output folder without asking.
#pragma once

#include "platform/Platform.h"

#include <filesystem>
#include <string>

namespace softkey {

class ConsolePlatform : public IPlatform {
public:
    ConsolePlatform(std::filesystem::path outputDir, bool overwrite);

    void ShowMessage(const std::string& text, MessageIcon icon) override;
    // "softkey-convert: PATH: text", the way command-line tools name a file.
    void ShowFileMessage(const std::string& text, const std::string& path, MessageIcon icon) override;
    // outputDir/<baseName>.html; nothing (cancel, with a message) when that page exists
    // and overwriting was not asked for.
    std::optional<std::string> ChooseSaveFile(const std::string& baseName) override;
    bool OpenDocument(const std::string& path) override;

private:
    std::filesystem::path outputDir;
    bool overwrite;
};

} // namespace softkey
