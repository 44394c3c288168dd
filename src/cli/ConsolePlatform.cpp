// The platform of the command-line converter.
#include "cli/ConsolePlatform.h"

#include "cli/Console.h"
#include "platform/Files.h"

namespace softkey {

ConsolePlatform::ConsolePlatform(std::filesystem::path dir, bool replace)
    : outputDir(std::move(dir)), overwrite(replace)
{
}

void ConsolePlatform::ShowMessage(const std::string& text, MessageIcon /*icon*/)
{
    std::string line = text;
    while (!line.empty() && line.back() == '\n') {
        line.pop_back();
    }
    WriteText(stderr, "softkey-convert: " + line + "\n");
}

void ConsolePlatform::ShowFileMessage(const std::string& text, const std::string& path, MessageIcon icon)
{
    ShowMessage(path + ": " + text, icon);
}

std::optional<std::string> ConsolePlatform::ChooseSaveFile(const std::string& baseName)
{
    std::error_code ec;
    const std::filesystem::path page =
        std::filesystem::absolute(outputDir / PathFromUtf8(baseName + ".html"), ec).lexically_normal();
    if (ec) {
        ShowMessage("cannot resolve the output folder: " + ec.message(), MessageIcon::Warning);
        return std::nullopt;
    }
    if (!overwrite && std::filesystem::exists(std::filesystem::symlink_status(page, ec))) {
        ShowMessage(PathToUtf8(page) + " already exists; pass --overwrite to replace it", MessageIcon::Warning);
        return std::nullopt;
    }
    return PathToUtf8(page);
}

bool ConsolePlatform::OpenDocument(const std::string& /*path*/)
{
    return false; // the command line opens nothing
}

} // namespace softkey
