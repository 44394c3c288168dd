// The platform of the command-line converter.
#include "cli/ConsolePlatform.h"

#include "cli/Console.h"
#include "platform/Files.h"

namespace softkey {

ConsolePlatform::ConsolePlatform(std::string name, std::filesystem::path dir, bool replace)
    : program(std::move(name)), outputDir(std::move(dir)), overwrite(replace)
{
}

void ConsolePlatform::ShowMessage(const std::string& text, MessageIcon /*icon*/)
{
    std::string line = text;
    while (!line.empty() && line.back() == '\n') {
        line.pop_back();
    }
    if (beforeMessage) {
        beforeMessage();
    }
    WriteText(stderr, program + ": " + (subject.empty() ? "" : subject + ": ") + line + "\n");
}

void ConsolePlatform::ShowFileMessage(const std::string& text, const std::string& path, MessageIcon /*icon*/)
{
    std::string line = text;
    while (!line.empty() && line.back() == '\n') {
        line.pop_back();
    }
    if (beforeMessage) {
        beforeMessage();
    }
    // The file as the command line named it, when the program said which one it works on.
    WriteText(stderr, program + ": " + (subject.empty() ? path : subject) + ": " + line + "\n");
}

std::optional<std::string> ConsolePlatform::ChooseSaveFile(const std::string& baseName)
{
    std::error_code ec;
    const std::filesystem::path page =
        std::filesystem::absolute(outputDir / PathFromUtf8(baseName + ".html"), ec).lexically_normal();
    // Messages name the page as the command line named its folder.
    SetSubject(PathToUtf8((outputDir / PathFromUtf8(baseName + ".html")).lexically_normal()));
    if (ec) {
        ShowMessage("cannot resolve the output folder: " + ec.message(), MessageIcon::Warning);
        return std::nullopt;
    }
    if (!overwrite && std::filesystem::exists(std::filesystem::symlink_status(page, ec))) {
        ShowMessage("already exists; pass --overwrite to replace it", MessageIcon::Warning);
        return std::nullopt;
    }
    return PathToUtf8(page);
}

bool ConsolePlatform::OpenDocument(const std::string& /*path*/)
{
    return false; // the command line opens nothing
}

} // namespace softkey
