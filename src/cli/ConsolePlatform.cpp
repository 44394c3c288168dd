// The platform of the command-line converter.
#include "cli/ConsolePlatform.h"

#include "cli/Console.h"
#include "convert/OutputFolder.h"
#include "platform/Files.h"

namespace softkey {

ConsolePlatform::ConsolePlatform(std::string name, std::filesystem::path dir, std::ostream& messages)
    : program(std::move(name)), outputDir(std::move(dir)), err(messages)
{
    // PageInFolder resolves a page in the output folder. Its parent is the prefix that full paths
    // of pages there begin with. When it yields nothing, fullOutputDir stays empty, and ShownName
    // never takes the output-folder case.
    if (const std::optional<std::string> page = PageInFolder(outputDir, "page")) {
        fullOutputDir = PathFromUtf8(*page).parent_path();
    }
}

std::string ConsolePlatform::ShownName(const std::string& path) const
{
    // Names given by NameFile win over the output-folder rule below.
    if (const auto named = names.find(path); named != names.end()) {
        return std::string(named->second);
    }
    const std::filesystem::path full = PathFromUtf8(path);
    // A file directly in the output folder is renamed under the folder as given. For example, with
    // fullOutputDir /home/u/out and outputDir out, the path /home/u/out/a.html is shown as
    // out/a.html.
    if (!fullOutputDir.empty() && full.parent_path() == fullOutputDir) {
        return PathToUtf8((outputDir / full.filename()).lexically_normal());
    }
    return path;
}

void ConsolePlatform::Write(const std::string& prefix, const std::string& text)
{
    std::string line = text;
    // Trailing newlines are dropped so each message ends in exactly one, so "done\n\n" prints as
    // "done" and a newline.
    while (!line.empty() && line.back() == '\n') {
        line.pop_back();
    }
    // beforeMessage runs first, so a progress line is taken off before the message lands on it.
    if (beforeMessage) {
        beforeMessage();
    }
    // The message is written as one string and flushed at once, so it goes out before anything
    // printed after it.
    err << prefix + line + "\n";
    err.flush();
}

void ConsolePlatform::ShowMessage(const std::string& text, MessageIcon /*icon*/)
{
    Write(program + ": ", text);
}

Answer ConsolePlatform::Ask(const std::string& /*question*/, Choices /*choices*/)
{
    return Answer::Yes;
}

void ConsolePlatform::ShowFileMessage(const std::string& text, const std::string& path, MessageIcon /*icon*/)
{
    // The file is named by ShownName first and then escaped, so a name holding a newline cannot
    // split the message line.
    Write(program + ": " + EscapeRecordField(ShownName(path)) + ": ", text);
}

std::string ConsolePlatform::NameInText(const std::string& path) const
{
    return EscapeRecordField(path);
}

bool ConsolePlatform::OpenDocument(const std::string& /*path*/)
{
    return false; // the command line opens nothing
}

} // namespace softkey
