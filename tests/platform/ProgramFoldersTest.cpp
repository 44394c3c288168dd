// The choice of the key folder (current folder, else the settings folder filled from the
// defaults), the copies that never replace a file, the settings folder from the
// environment and the lookup of pictures and the help page.
#include "TestSupport.h"

#include "keyboard/EditableKeyLayout.h"
#include "platform/Files.h"
#include "platform/ProgramFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace softkey {
namespace {

namespace fs = std::filesystem;

// Each test works in a fresh temporary folder. Files are made by relative path ("here",
// "defaults"), while places names the same folders under dir.path(), so the two agree only with
// that folder as the working directory. dir is declared before places, so it exists when SetUp
// fills places.
class ProgramFoldersTest : public testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories("here");
        fs::create_directories("defaults");
        // skin.bmp sits among the defaults so that the settings-folder check below can show that
        // only KEY_FILES are copied, never a picture.
        test::WriteFile("defaults/softKB.skb", "default keys");
        test::WriteFile("defaults/keydef.skb", "default flags");
        test::WriteFile("defaults/skin.bmp", "default skin");
        // The current folder, the settings folder and the defaults. config/softkey is not made
        // here, so each case starts without a settings folder.
        places = {dir.path() / "here", dir.path() / "config" / "softkey", dir.path() / "defaults"};
    }

    ProgramFolders Choose(std::string* problem = nullptr) const { return ChooseKeyFolder(places, KEY_FILES, problem); }

    test::ScopedTempDir dir;
    FolderPlaces places;
};

TEST_F(ProgramFoldersTest, ChoiceOfTheKeyFolder)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> before; // files made first
        fs::path keys;
        KeyFolderOrigin origin;
        std::vector<std::pair<const char*, const char*>> after; // files then, exactly
    } cases[] = {
        {"the current folder wins and the settings folder is not made",
         {{"here/softKB.skb", "mine"}},
         dir.path() / "here",
         KEY_FOLDER_CURRENT,
         {{"here/softKB.skb", "mine"}}},
        {"a current folder with only keydef.skb does not count",
         {{"here/keydef.skb", "my flags"}},
         places.settings,
         KEY_FOLDER_SETTINGS,
         {{"here/keydef.skb", "my flags"},
          {"config/softkey/softKB.skb", "default keys"},
          {"config/softkey/keydef.skb", "default flags"}}},
        {"the settings folder is made with its parents and given the key files only",
         {},
         places.settings,
         KEY_FOLDER_SETTINGS,
         {{"config/softkey/softKB.skb", "default keys"}, {"config/softkey/keydef.skb", "default flags"}}},
        {"the user's files are never replaced; only what is missing is copied",
         {{"config/softkey/softKB.skb", "edited keys"}},
         places.settings,
         KEY_FOLDER_SETTINGS,
         {{"config/softkey/softKB.skb", "edited keys"}, {"config/softkey/keydef.skb", "default flags"}}},
        {"a settings folder that is a file: the defaults are read as they are",
         {{"config/softkey", "a file"}},
         dir.path() / "defaults",
         KEY_FOLDER_DEFAULTS,
         {{"config/softkey", "a file"}}},
    };
    // config and here are cleared for every case and here is made again empty, so no case sees
    // files an earlier one made or copied; defaults stays as SetUp wrote it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all("config");
        fs::remove_all("here");
        fs::create_directories("here");
        for (const auto& [path, content] : c.before) {
            // For "config/softkey" this makes only config, so the file then takes the settings
            // folder's own name and that folder cannot be made.
            fs::create_directories(fs::path(path).parent_path());
            test::WriteFile(path, content);
        }
        std::string problem;
        const ProgramFolders chosen = Choose(&problem);
        EXPECT_EQ(chosen.keys, c.keys);
        EXPECT_EQ(chosen.origin, c.origin);
        EXPECT_EQ(chosen.defaults, places.defaults);
        // A problem is reported exactly when the choice falls back to the defaults, as in the last
        // case; printing it shows its text on a failure.
        EXPECT_EQ(problem.empty(), c.origin != KEY_FOLDER_DEFAULTS) << problem;
        for (const auto& [path, content] : c.after) {
            EXPECT_EQ(test::ReadFile(path), content) << path;
        }
        // Each entry must be one of the two key files and there must be two of them, so both were
        // copied and skin.bmp was not.
        if (c.origin == KEY_FOLDER_SETTINGS) {
            // Nothing else: no pictures, no leftovers of the copying.
            size_t files = 0;
            for (const auto& entry : fs::directory_iterator(places.settings)) {
                EXPECT_TRUE(entry.path().filename() == "softKB.skb" || entry.path().filename() == "keydef.skb")
                    << entry.path();
                ++files;
            }
            EXPECT_EQ(files, 2u);
        }
        if (c.origin == KEY_FOLDER_CURRENT) {
            // config was removed at the top of the loop, so its absence shows that choosing the
            // current folder made nothing.
            EXPECT_FALSE(fs::exists("config"));
        }
    }
}

TEST_F(ProgramFoldersTest, WithoutASettingsFolderOrDefaults)
{
    // An empty settings folder sends the choice to the defaults, and the reason must name HOME;
    // the origin is not checked here.
    places.settings.clear();
    std::string problem;
    EXPECT_EQ(Choose(&problem).keys, places.defaults);
    EXPECT_NE(problem.find("HOME"), std::string::npos) << problem;

    // Nothing installed: the settings folder is still made, and the key layout is
    // then missing there (which the programs report by its path).
    places.settings = dir.path() / "config" / "softkey";
    // problem is neither cleared before this call nor checked after it; only the folder chosen and
    // its creation are checked.
    places.defaults.clear();
    const ProgramFolders chosen = Choose(&problem);
    EXPECT_EQ(chosen.keys, places.settings);
    EXPECT_EQ(chosen.origin, KEY_FOLDER_SETTINGS);
    EXPECT_TRUE(fs::is_directory(places.settings));
}

TEST_F(ProgramFoldersTest, CopiesNeverReplaceAFile)
{
    // keydef.skb already exists in the target with other content, so the copy must leave it and
    // add only softKB.skb.
    fs::create_directories("to");
    test::WriteFile("to/keydef.skb", "mine");
    std::string error;
    EXPECT_TRUE(CopyMissingFiles("defaults", "to", KEY_FILES, &error)) << error;
    EXPECT_EQ(test::ReadFile("to/keydef.skb"), "mine");
    EXPECT_EQ(test::ReadFile("to/softKB.skb"), "default keys");

    // A copy that cannot be made is reported with the file's path.
    fs::remove("to/softKB.skb");
    // Skipped where a folder without write permission still takes new files. Permissions are given
    // back before the checks so the temporary folder can be emptied afterwards.
    if (test::ReadOnlyFoldersRefuseNewFiles()) {
        fs::permissions("to", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(CopyMissingFiles("defaults", "to", KEY_FILES, &error));
        fs::permissions("to", fs::perms::owner_all);
        EXPECT_NE(error.find("softKB.skb"), std::string::npos) << error;
        EXPECT_FALSE(fs::exists("to/softKB.skb"));
    }
}

TEST_F(ProgramFoldersTest, PicturesAndHelpComeFromTheKeyFolderElseTheDefaults)
{
    test::WriteFile("here/help.html", "my help");
    // Find looks in the key folder first, then in the defaults. A file found in neither gets the
    // key folder's path, which does not exist.
    const ProgramFolders folders{dir.path() / "here", dir.path() / "defaults", KEY_FOLDER_CURRENT};
    EXPECT_EQ(folders.Find("help.html"), dir.path() / "here" / "help.html");
    EXPECT_EQ(folders.Find("skin.bmp"), dir.path() / "defaults" / "skin.bmp");
    EXPECT_EQ(folders.Find("skinsetup.bmp"), dir.path() / "here" / "skinsetup.bmp"); // nowhere
    // With no defaults folder, the key folder's path is returned even for a file that only the
    // defaults hold.
    const ProgramFolders alone{dir.path() / "here", {}, KEY_FOLDER_CURRENT};
    EXPECT_EQ(alone.Find("skin.bmp"), dir.path() / "here" / "skin.bmp");
}

#ifndef _WIN32
// Sets an environment variable (or unsets it, for nothing) for one scope.
class ScopedVariable {
public:
    // The prior value is kept, or nullopt if the variable was unset, so the destructor can put
    // back either state; a variable set to an empty string comes back empty, not unset. key keeps
    // the pointer, so the name must outlive the object.
    ScopedVariable(const char* name, std::optional<std::string> value) : key(name)
    {
        if (const char* old = std::getenv(name)) {
            previous = old;
        }
        Set(value);
    }
    ~ScopedVariable() { Set(previous); }

private:
    void Set(const std::optional<std::string>& value)
    {
        if (value) {
            setenv(key, value->c_str(), 1);
        } else {
            unsetenv(key);
        }
    }
    const char* key;
    std::optional<std::string> previous;
};

TEST(UserSettingsFolder, FollowsTheXdgRules)
{
    struct Case {
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::string folder;
    } cases[] = {
        {"/x/config", "/home/u", "/x/config/softkey"},
        {std::nullopt, "/home/u", "/home/u/.config/softkey"},
        {"", "/home/u", "/home/u/.config/softkey"},
        {"relative/config", "/home/u", "/home/u/.config/softkey"}, // not absolute: ignored
        {std::nullopt, std::nullopt, ""},
    };
    // Two scoped variables per case are destroyed at the end of each pass, so every case starts
    // from the environment the test found.
    for (const Case& c : cases) {
        ScopedVariable xdg("XDG_CONFIG_HOME", c.xdg);
        ScopedVariable home("HOME", c.home);
        EXPECT_EQ(UserSettingsFolder().string(), c.folder) << c.xdg.value_or("(unset)");
    }
}
#endif

TEST(DefaultFilesFolder, FindsTheDataOfThisBuild)
{
    // The tests run from the build tree: the source tree's data/ holds the defaults.
    const fs::path found = DefaultFilesFolder(KEY_FILE_NAME);
    ASSERT_FALSE(found.empty());
    EXPECT_TRUE(fs::is_regular_file(found / KEY_FILE_NAME));
    EXPECT_TRUE(DefaultFilesFolder("no-such-file.txt").empty());
}

} // namespace
} // namespace softkey
