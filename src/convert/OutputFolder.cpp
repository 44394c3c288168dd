// Pages written into one output folder.
#include "convert/OutputFolder.h"

#include "platform/Files.h"
#include "platform/Texts.h"

namespace softkey {

namespace fs = std::filesystem;

std::error_code MakeOutputFolder(const fs::path& folder)
{
    std::error_code ec;
    if (fs::is_directory(folder, ec)) {
        return {};
    }
    std::error_code made;
    fs::create_directories(folder, made);
    if (fs::is_directory(folder, ec)) {
        return {};
    }
    // A file, or a link to nothing, where the folder should be.
    if (fs::exists(fs::symlink_status(folder, ec))) {
        return std::make_error_code(std::errc::not_a_directory);
    }
    return made ? made : std::make_error_code(std::errc::no_such_file_or_directory);
}

std::optional<std::string> PageInFolder(const fs::path& folder, const std::string& baseName, std::error_code* error)
{
    std::error_code ec;
    const fs::path page = fs::absolute(folder / PathFromUtf8(baseName + ".html"), ec);
    if (error) {
        *error = ec;
    }
    if (ec) {
        return std::nullopt;
    }
    return PathToUtf8(page.lexically_normal());
}

FolderPages::FolderPages(IPlatform& messages, fs::path outputFolder, ExistingPages rule)
    : platform(messages), folder(std::move(outputFolder)), existing(rule)
{
}

std::optional<SaveTarget> FolderPages::ChoosePage(const std::string& baseName)
{
    std::error_code ec;
    const std::optional<std::string> page = PageInFolder(folder, baseName, &ec);
    if (!page) {
        TellUnresolvedFolder(baseName, ec);
        return std::nullopt;
    }
    // Only while the user may be asked, or has answered, do the pages of before matter; a
    // rule given up front needs no list of a long run's pages. A page made earlier in this
    // run is no page of before: the run reports it itself.
    if (existing == ExistingPages::Ask || answered) {
        const bool before = !chosen.contains(*page) && NameTaken(*page);
        chosen.insert(*page);
        if (before && existing == ExistingPages::Ask) {
            const Answer answer = platform.Ask(FillIn(texts::REPLACE_EVERY_PAGE_QUESTION, {*page}), Choices::YesNo);
            existing = answer == Answer::Yes ? ExistingPages::Replace : ExistingPages::Skip;
            answered = true;
        }
        if (before && existing == ExistingPages::Skip) {
            kept.insert(*page);
        }
    }
    return SaveTarget{*page, existing == ExistingPages::Replace ? REPLACE_EXISTING : KEEP_EXISTING};
}

void FolderPages::ShowNameTaken(const std::string& path)
{
    if (!kept.contains(path)) {
        TellNameTaken(path);
    }
}

void FolderPages::TellUnresolvedFolder(const std::string& /*baseName*/, std::error_code why)
{
    platform.ShowFileMessage(WithReason(texts::PAGE_OPEN_FAILED, why), PathToUtf8(folder), MessageIcon::Warning);
}

void FolderPages::TellNameTaken(const std::string& path)
{
    platform.ShowFileMessage(texts::PAGE_NAME_TAKEN, path, MessageIcon::Warning);
}

} // namespace softkey
