// Pages written into one output folder, as the command line and the window's conversion
// into a chosen folder both write them: the folder is made when missing, each page is
// named after its ink file, and a page already there is replaced or kept by one rule for
// the whole run.
#pragma once

#include "platform/Platform.h"

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <system_error>

namespace softkey {

// Makes folder, with its parents, when it is missing. No error once it is a folder;
// std::errc::not_a_directory when something else has its name.
std::error_code MakeOutputFolder(const std::filesystem::path& folder);

// The page of an ink file whose page is proposed as baseName: folder/<baseName>.html, as
// a full path. Nothing when the full path cannot be worked out (*error says why).
std::optional<std::string> PageInFolder(const std::filesystem::path& folder, const std::string& baseName,
                                        std::error_code* error = nullptr);

// What becomes of a page that is already in the folder.
enum class ExistingPages {
    Ask,     // the first such page asks the user once whether to replace them all
    Replace, // every one is replaced
    Skip,    // every one stays, and its ink file is not converted
};

// A platform that answers the save question of each page from the output folder without
// asking, and passes everything else to the platform it wraps.
class FolderPages : public IPlatform {
public:
    FolderPages(IPlatform& inner, std::filesystem::path folder, ExistingPages existing);

    // folder/<baseName>.html. Under ExistingPages::Ask, the first page already there (and
    // not made in this run) asks whether to replace every such page or keep them all.
    std::optional<SaveTarget> ChooseSaveFile(const std::string& baseName) override;
    // Pages the user chose to keep when asked are kept without a word.
    void ShowNameTaken(const std::string& path) override;

    void ShowMessage(const std::string& text, MessageIcon icon) override { inner.ShowMessage(text, icon); }
    void ShowFileMessage(const std::string& text, const std::string& path, MessageIcon icon) override
    {
        inner.ShowFileMessage(text, path, icon);
    }
    std::string NameInText(const std::string& path) const override { return inner.NameInText(path); }
    Answer Ask(const std::string& question, Choices choices) override { return inner.Ask(question, choices); }
    void SetConvertedFile(const std::string& inkPath) override { inner.SetConvertedFile(inkPath); }
    void PageWritten(const std::string& path) override { inner.PageWritten(path); }
    std::optional<std::string> ChooseFileToWrite(const std::string& proposedName, const std::string& filter,
                                                 const std::string& suffix) override
    {
        return inner.ChooseFileToWrite(proposedName, filter, suffix);
    }
    std::optional<std::string> ChooseFolder(const std::string& title, const std::string& proposed) override
    {
        return inner.ChooseFolder(title, proposed);
    }
    bool OpenDocument(const std::string& path) override { return inner.OpenDocument(path); }

private:
    IPlatform& inner;
    std::filesystem::path folder;
    ExistingPages existing;
    bool answered = false;        // whether existing is the user's answer
    std::set<std::string> chosen; // every page this run was given
    std::set<std::string> kept;   // pages already there that the user chose to keep
};

} // namespace softkey
