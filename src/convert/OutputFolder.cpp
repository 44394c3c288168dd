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

FolderPages::FolderPages(IPlatform& platform, fs::path outputFolder, ExistingPages rule)
    : inner(platform), folder(std::move(outputFolder)), existing(rule)
{
}

std::optional<SaveTarget> FolderPages::ChooseSaveFile(const std::string& baseName)
{
    std::error_code ec;
    const std::optional<std::string> page = PageInFolder(folder, baseName, &ec);
    if (!page) {
        inner.ShowFileMessage(WithReason(texts::PAGE_OPEN_FAILED, ec), PathToUtf8(folder), MessageIcon::Warning);
        return std::nullopt;
    }
    // A page made earlier in this run is no page of before: the run reports it itself.
    const bool before = !chosen.contains(*page) && NameTaken(*page);
    chosen.insert(*page);
    if (before && existing == ExistingPages::Ask) {
        const Answer answer = inner.Ask(FillIn(texts::REPLACE_EVERY_PAGE_QUESTION, {*page}), Choices::YesNo);
        existing = answer == Answer::Yes ? ExistingPages::Replace : ExistingPages::Skip;
        answered = true;
    }
    if (before && existing == ExistingPages::Skip && answered) {
        kept.insert(*page);
    }
    return SaveTarget{*page, existing == ExistingPages::Replace ? REPLACE_EXISTING : KEEP_EXISTING};
}

void FolderPages::ShowNameTaken(const std::string& path)
{
    if (!kept.contains(path)) {
        inner.ShowNameTaken(path);
    }
}

} // namespace softkey
