// The platform of the command-line programs: messages on the error stream, each naming
// the file it is about, and questions answered as the options said.
#pragma once

#include "platform/Platform.h"

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>

namespace softkey {

class ConsolePlatform : public IPlatform {
public:
    // Messages go to err, each a line starting with "program: ". outputDir is the folder
    // the program writes into, as the command line named it.
    ConsolePlatform(std::string program, std::filesystem::path outputDir, std::ostream& err);

    // Messages about the file at path name it as shown: as the command line named it,
    // where the conversion knows it by its full path. Both are kept by reference (a run
    // names thousands of files): they must outlive the platform's messages.
    void NameFile(std::string_view path, std::string_view shown) { names[path] = shown; }
    // The name messages give the file at path: as NameFile gave it; for a file in the
    // output folder (a page, an overlay), as the command line named that folder; else path.
    std::string ShownName(const std::string& path) const;
    // Called before a message is written (to take a progress line off the terminal).
    void SetBeforeMessage(std::function<void()> action) { beforeMessage = std::move(action); }

    void ShowMessage(const std::string& text, MessageIcon icon) override;
    // The command line does what its options said without asking anybody: Yes, and
    // nothing is printed.
    Answer Ask(const std::string& question, Choices choices) override;
    // "program: FILE: text", the way command-line tools name a file: FILE as NameFile
    // gave it, else path, escaped as the lines on stdout escape names, so that a name
    // neither breaks the message's line nor reaches the terminal as its commands.
    void ShowFileMessage(const std::string& text, const std::string& path, MessageIcon icon) override;
    // A name inside a message's text, escaped in the same way.
    std::string NameInText(const std::string& path) const override;
    bool OpenDocument(const std::string& path) override;

private:
    std::string program;
    std::filesystem::path outputDir;
    std::ostream& err;
    std::unordered_map<std::string_view, std::string_view> names; // full path to the name messages give
    std::filesystem::path fullOutputDir;                          // the output folder as its pages' full paths begin
    std::function<void()> beforeMessage;

    void Write(const std::string& prefix, const std::string& text);
};

} // namespace softkey
