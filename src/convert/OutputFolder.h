// Pages written into one output folder, as the command line and the window's conversion
// into a chosen folder both write them: the folder is made when missing, each page is
// named after its ink file, and a page already there is replaced or kept by one rule for
// the whole run.
#pragma once

#include "convert/PageDestination.h"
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

// Pages placed in one output folder without asking where: a person is asked at most one
// question, whether to replace the pages already there, and only under ExistingPages::Ask.
class FolderPages : public IPageDestination {
public:
    // Messages and the question go to platform.
    FolderPages(IPlatform& platform, std::filesystem::path folder, ExistingPages existing);

    // folder/<baseName>.html. Under ExistingPages::Ask, the first page already there (and
    // not made in this run) asks whether to replace every such page or keep them all.
    std::optional<SaveTarget> ChoosePage(const std::string& baseName) override;
    // Pages the user chose to keep when asked are kept without a word.
    void ShowNameTaken(const std::string& path) override;

protected:
    // The messages, in the window's words; the command line has its own. That the full
    // path of the folder, and so of the page proposed as baseName, could not be worked
    // out, and why; that the page at path was not written as its name is taken.
    virtual void TellUnresolvedFolder(const std::string& baseName, std::error_code why);
    virtual void TellNameTaken(const std::string& path);

    IPlatform& platform;
    const std::filesystem::path folder;

private:
    ExistingPages existing;
    bool answered = false;        // whether existing is the user's answer
    std::set<std::string> chosen; // every page this run was given while the user may be asked
    std::set<std::string> kept;   // pages already there that the user chose to keep
};

} // namespace softkey
