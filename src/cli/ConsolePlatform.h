// The platform of the command-line programs: messages on stderr, each naming the file it
// is about, and page paths chosen from the output folder without asking.
#pragma once

#include "platform/Platform.h"

#include <filesystem>
#include <functional>
#include <string>

namespace softkey {

class ConsolePlatform : public IPlatform {
public:
    // Messages start with "program: ".
    ConsolePlatform(std::string program, std::filesystem::path outputDir, bool overwrite);

    // The file the next messages are about ("program: file: text"); empty for none.
    void SetSubject(std::string file) { subject = std::move(file); }
    // Called before a message is written (to take a progress line off the terminal).
    void SetBeforeMessage(std::function<void()> action) { beforeMessage = std::move(action); }

    void ShowMessage(const std::string& text, MessageIcon icon) override;
    // "program: FILE: text", the way command-line tools name a file: the subject when one
    // is set (the same file as the command line named it), else path.
    void ShowFileMessage(const std::string& text, const std::string& path, MessageIcon icon) override;
    // outputDir/<baseName>.html, which becomes the subject of the messages that follow;
    // nothing (cancel, with a message) when that page exists and overwriting was not
    // asked for.
    std::optional<std::string> ChooseSaveFile(const std::string& baseName) override;
    bool OpenDocument(const std::string& path) override;

private:
    std::string program;
    std::filesystem::path outputDir;
    bool overwrite;
    std::string subject;
    std::function<void()> beforeMessage;
};

} // namespace softkey
