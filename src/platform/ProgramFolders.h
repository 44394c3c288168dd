// Where the programs find their files: the folder of the key files (the current folder,
// or the user's settings folder filled from the defaults) and the folder of the
// installed default files.
#pragma once

#include <filesystem>
#include <span>
#include <string>

namespace softkey {

// How the folder of the key files was chosen.
enum KeyFolderOrigin {
    KEY_FOLDER_CURRENT,  // the current folder holds the key layout
    KEY_FOLDER_SETTINGS, // the user's settings folder
    KEY_FOLDER_DEFAULTS, // the installed defaults, read as they are: no settings folder could be made
};

struct ProgramFolders {
    std::filesystem::path keys;     // softKB.skb and keydef.skb; a save goes back here
    std::filesystem::path defaults; // the installed default files; empty when none were found
    KeyFolderOrigin origin = KEY_FOLDER_CURRENT;

    // The key files in the current folder, pictures and help page from there too (the
    // way a program run in a working folder of its own has always read them).
    static ProgramFolders InCurrentFolder();

    // The file name of the key folder when it is there, else that of the defaults when
    // it is there, else the key folder's (which is missing): the pictures and the help
    // page, which a user may keep beside the key files.
    std::filesystem::path Find(const std::string& name) const;
};

// The places the key folder is chosen among.
struct FolderPlaces {
    std::filesystem::path current;
    std::filesystem::path settings; // empty when the system names none
    std::filesystem::path defaults; // empty when none were found
};

// $XDG_CONFIG_HOME/softkey, or $HOME/.config/softkey when that variable is unset, empty
// or not absolute (as the XDG base directory rules say); %APPDATA%\softkey on Windows.
// Empty when the variables it needs are not set.
std::filesystem::path UserSettingsFolder();

// The folder of the installed default files, the first that holds marker of: on
// Windows the program's own folder (the zip holds the files beside it); share/softkey
// beside the program's bin folder (so a moved install still finds its own); data/ of
// the source tree, for a program run from its build tree (named by a file the build
// writes beside the programs, never installed); the share/softkey of the prefix it was
// built for. Empty when none does.
std::filesystem::path DefaultFilesFolder(const std::string& marker);

// The current folder, UserSettingsFolder() and DefaultFilesFolder(marker).
FolderPlaces StandardPlaces(const std::string& marker);

// Chooses the key folder: places.current when it holds keyFiles[0] (the key layout);
// otherwise places.settings, created with its parents when missing and given a copy
// of each of keyFiles that the defaults hold and it lacks, never replacing a file that
// is there. When the settings folder cannot be made or filled (or there is none), the
// defaults are read as they are and problem, when given, says why.
ProgramFolders ChooseKeyFolder(const FolderPlaces& places, std::span<const char* const> keyFiles,
                               std::string* problem = nullptr);

// Copies each of names that from holds and to lacks into to, which must exist. A copy
// appears under its name only once complete, and a file already at that name is never
// replaced, even one that appears while the copy is made. False, with error set, at
// the first copy that fails.
bool CopyMissingFiles(const std::filesystem::path& from, const std::filesystem::path& to,
                      std::span<const char* const> names, std::string* error);

} // namespace softkey
